#pragma once

#include "foundation/ui/JOVBaseCell.h"

#include <memory>

namespace platform::ui {
class ImageView;
class Label;
} // namespace platform::ui
struct JOVInfomationListModel;

// A row of notices, news or guides: the cover at the left, the title beside it and the publication
// time under the title. Each part is made on first use; an empty list shows the empty text alone.
class JOVArticleListsCell : public JOVBaseCell {
public:
    static constexpr char reuseIdentifier[] = "JOVArticleListsCell";

    explicit JOVArticleListsCell(std::string identifier = reuseIdentifier);
    std::string className() const override { return "JOVArticleListsCell"; }

    void setArticleWithModel(const JOVInfomationListModel& model);
    void showEmpty();

    platform::ui::Label& emptyLab();
    platform::ui::ImageView& iconImgView();
    platform::ui::Label& titleLab();
    platform::ui::Label& timeLab();

private:
    std::shared_ptr<platform::ui::Label> m_emptyLab;
    std::shared_ptr<platform::ui::ImageView> m_iconImgView;
    std::shared_ptr<platform::ui::Label> m_titleLab;
    std::shared_ptr<platform::ui::Label> m_timeLab;
};
