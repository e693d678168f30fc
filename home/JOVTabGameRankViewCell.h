#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <memory>
#include <string>

namespace platform::ui {
class ImageView;
class Label;
class View;
} // namespace platform::ui
struct JOVRecGameListsModel;

// A ranked row below the podium: icon, bold name, the type line (type | count | size), the
// features, and at the right edge the rank tag "NO.n" with its left end rounded.
class JOVTabGameRankViewCell : public platform::ui::CollectionViewCell {
public:
    JOVTabGameRankViewCell();

    std::string className() const override { return "JOVTabGameRankViewCell"; }

    // `rank` is the number the tag shows.
    void setTabGameRankViewCellWithModel(const JOVRecGameListsModel& model, long rank);

    // The type line's text: the parts that are there, joined by " | ".
    static std::string typeLine(const JOVRecGameListsModel& model);
    // Rounds only the view's two left corners.
    static void changeLabelStyle(platform::ui::View& view);

    const platform::ui::ImageView& iconView() const { return *m_iconView; }
    const platform::ui::Label& game_nameLab() const { return *m_gameNameLab; }
    const platform::ui::Label& typeLab() const { return *m_typeLab; }
    const platform::ui::Label& featuresLab() const { return *m_featuresLab; }
    const platform::ui::Label& numLab() const { return *m_numLab; }

private:
    std::shared_ptr<platform::ui::ImageView> m_iconView;
    std::shared_ptr<platform::ui::Label> m_gameNameLab;
    std::shared_ptr<platform::ui::Label> m_typeLab;
    std::shared_ptr<platform::ui::Label> m_featuresLab;
    std::shared_ptr<platform::ui::Label> m_numLab;
};
