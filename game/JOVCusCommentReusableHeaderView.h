#pragma once

#include "game/JOVCusCommentListModel.h"
#include "platform/ui/CollectionReusableView.h"

#include <memory>

namespace platform::ui {
class ImageView;
class Label;
} // namespace platform::ui

// The head of one comment in the comment sheet: the author's round avatar, name and number of
// comments, and the comment's text in as many lines as it needs. Built once; filling it again for
// another comment changes only the texts and the avatar.
class JOVCusCommentReusableHeaderView : public platform::ui::CollectionReusableView {
public:
    JOVCusCommentReusableHeaderView();
    std::string className() const override { return "JOVCusCommentReusableHeaderView"; }

    // Starts loading the avatar; one that cannot be loaded leaves a grey round.
    void setCusCommentReusableHeaderViewWithData(const JOVCusCommentListModel& model);

    std::shared_ptr<platform::ui::ImageView> iconImgView;
    std::shared_ptr<platform::ui::Label> accountLab;
    std::shared_ptr<platform::ui::Label> total_numLab;
    std::shared_ptr<platform::ui::Label> contentLab;

private:
    void setMainView();
};
