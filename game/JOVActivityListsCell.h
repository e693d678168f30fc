#pragma once

#include "foundation/ui/JOVBaseCell.h"

#include <memory>

namespace platform::ui {
class ImageView;
class Label;
class View;
} // namespace platform::ui
struct JOVInfomationListModel;

// A card of the activities' timeline: a circle on the blue line that joins the rows, the publication
// time beside it, the picture and the title under it, and a band between cards. The line reaches up
// from every circle but the first and down from every circle but the last. Each part is made on first
// use; an empty list shows the empty text alone.
class JOVActivityListsCell : public JOVBaseCell {
public:
    static constexpr char reuseIdentifier[] = "JOVActivityListsCell";

    explicit JOVActivityListsCell(std::string identifier = reuseIdentifier);
    std::string className() const override { return "JOVActivityListsCell"; }

    void setActivityWithModel(const JOVInfomationListModel& model, bool isFirst, bool isLast);
    void showEmpty();

    platform::ui::Label& emptyLab();
    platform::ui::ImageView& leftCircleImgView();
    platform::ui::Label& timeLab();
    platform::ui::ImageView& iconImgView();
    platform::ui::Label& titleLab();
    platform::ui::View& horLineView();
    platform::ui::View& verLine1View();
    platform::ui::View& verLine2View();

private:
    std::shared_ptr<platform::ui::Label> m_emptyLab;
    std::shared_ptr<platform::ui::ImageView> m_leftCircleImgView;
    std::shared_ptr<platform::ui::Label> m_timeLab;
    std::shared_ptr<platform::ui::ImageView> m_iconImgView;
    std::shared_ptr<platform::ui::Label> m_titleLab;
    std::shared_ptr<platform::ui::View> m_horLineView;
    std::shared_ptr<platform::ui::View> m_verLine1View;
    std::shared_ptr<platform::ui::View> m_verLine2View;
};
