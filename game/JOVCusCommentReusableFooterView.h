#pragma once

#include "game/JOVCusCommentListModel.h"
#include "platform/ui/CollectionReusableView.h"

#include <functional>
#include <memory>

namespace platform::ui {
class Button;
class ImageView;
class Label;
} // namespace platform::ui

// The foot of one comment in the comment sheet: when it was written on the left; on the right the
// like count with its thumb and the reply count with its bubble, each as wide as its number needs,
// so a long like count pushes the reply count further left. The thumb and the count of each pair
// are one button, reported through one handler: YES for the like, NO for the reply.
class JOVCusCommentReusableFooterView : public platform::ui::CollectionReusableView {
public:
    using Block = std::function<void(bool isFollow)>;

    JOVCusCommentReusableFooterView();
    std::string className() const override { return "JOVCusCommentReusableFooterView"; }

    void setCusCommentReusableFooterViewWithData(const JOVCusCommentListModel& model);

    const Block& block() const { return m_block; }
    void setBlock(Block block) { m_block = std::move(block); }
    // Each calls the handler, when one is set.
    void clickFollowBtn(platform::ui::Button& sender);
    void clickCommentBtn();

    std::shared_ptr<platform::ui::Label> timeLab;
    std::shared_ptr<platform::ui::Label> followLab;
    std::shared_ptr<platform::ui::ImageView> followImgView;
    std::shared_ptr<platform::ui::Label> commentLab;

private:
    void setMainView();
    // A count label's width for its text: the text on one line, and 20 px to spare.
    static double countWidth(const platform::ui::Label& label);

    Block m_block;
};
