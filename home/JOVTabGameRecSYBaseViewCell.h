#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <array>
#include <memory>

namespace platform::ui {
class ImageView;
class Label;
} // namespace platform::ui
struct JOVRecGameListsModel;

// A card of the recommended mobile games: name, genre-and-server line and features on a grey panel,
// three numbered tag chips, and a big icon over the panel's top edge; the first card wears the
// ribbon. A record without id or name shows the card "暂无推荐". It only shows: the feed opens the
// game on a tap.
class JOVTabGameRecSYBaseViewCell : public platform::ui::CollectionViewCell {
public:
    static constexpr char emptyText[] = "暂无推荐";
    static constexpr std::size_t typeLineLimit = 28;
    // A tag longer than this many units shows its first five and "...".
    static constexpr std::size_t tagLimit = 6;

    JOVTabGameRecSYBaseViewCell();

    std::string className() const override { return "JOVTabGameRecSYBaseViewCell"; }

    void setTabGameRecSYViewCellWithModel(const JOVRecGameListsModel& model, long indx);

    const platform::ui::Label& emptyLab() const { return *m_emptyLab; }
    const platform::ui::View& baseView() const { return *m_baseView; }
    const platform::ui::ImageView& iconImgView() const { return *m_iconImgView; }
    const platform::ui::Label& game_nameLab() const { return *m_gameNameLab; }
    const platform::ui::Label& game_type_nameLab() const { return *m_gameTypeNameLab; }
    const platform::ui::Label& featuresLab() const { return *m_featuresLab; }
    // tagImgView1 ... tagImgView3, num1Lab ..., tag_name1Lab ...
    const platform::ui::ImageView& tagImgView(std::size_t index) const { return *m_chips.at(index).image; }
    const platform::ui::Label& numLab(std::size_t index) const { return *m_chips.at(index).number; }
    const platform::ui::Label& tagNameLab(std::size_t index) const { return *m_chips.at(index).text; }
    const platform::ui::ImageView& baseTopImgView() const { return *m_baseTopImgView; }

private:
    struct Chip {
        std::shared_ptr<platform::ui::ImageView> image;
        std::shared_ptr<platform::ui::Label> number;
        std::shared_ptr<platform::ui::Label> text;
    };

    void setMainView();
    void setChipsHidden(bool hidden);

    std::shared_ptr<platform::ui::Label> m_emptyLab;
    std::shared_ptr<platform::ui::View> m_baseView;
    std::shared_ptr<platform::ui::ImageView> m_iconImgView;
    std::shared_ptr<platform::ui::Label> m_gameNameLab;
    std::shared_ptr<platform::ui::Label> m_gameTypeNameLab;
    std::shared_ptr<platform::ui::Label> m_featuresLab;
    std::array<Chip, 3> m_chips;
    std::shared_ptr<platform::ui::ImageView> m_baseTopImgView;
};
