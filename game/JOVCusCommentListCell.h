#pragma once

#include "game/CommentModel.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/CollectionViewCell.h"

#include <memory>

namespace platform::ui {
class Label;
} // namespace platform::ui

// One reply under a comment in the comment sheet: a line naming the writer and whom the reply
// answers, then its text, on a grey back that reaches 3 px past the row at top and bottom, so that
// the replies of one comment run together into one grey block.
class JOVCusCommentListCell : public platform::ui::CollectionViewCell {
public:
    JOVCusCommentListCell();
    std::string className() const override { return "JOVCusCommentListCell"; }

    void setCusCommentListCellWithModel(const CommentModel& model);

    // "amy回复bob：好玩", or "amy：好玩" for an answer to the comment itself, with each name in blue
    // at its own place (the same name twice is coloured twice).
    static platform::graphics::AttributedString replyLineWithModel(const CommentModel& model);

    std::shared_ptr<platform::ui::View> baseView;
    std::shared_ptr<platform::ui::Label> contentLab;

private:
    void setMainView();
};
