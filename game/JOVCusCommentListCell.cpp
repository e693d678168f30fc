/*
 * Shows one reply as a single piece of coloured text. The label is made once in the constructor
 * and each fill replaces its whole text, so a reused cell carries nothing over from its last
 * reply. replyLineWithModel builds that text and needs no cell.
 */
#include "game/JOVCusCommentListCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/Utf16Text.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;
using platform::graphics::AttributedString;
using platform::graphics::TextAttributes;

JOVCusCommentListCell::JOVCusCommentListCell()
{
    setMainView();
}

void JOVCusCommentListCell::setMainView()
{
    setBackgroundColor(Color::clear());
    View& content = contentView();

    baseView = View::make();
    baseView->setBackgroundColor(hex("#F7F7F7"));
    content.addSubview(baseView);
    baseView->anchors().left(parent().left()).right(parent().right()).top(parent().top(), -h(3)).bottom(parent().bottom(), h(3));

    contentLab = View::make<Label>();
    labelText(*contentLab, "", hex("#333333"), whole(w(36)));
    // No line limit: a long reply wraps within the height its row was given.
    contentLab->setNumberOfLines(0);
    baseView->addSubview(contentLab);
    contentLab->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).top(parent().top()).bottom(parent().bottom());
}

AttributedString JOVCusCommentListCell::replyLineWithModel(const CommentModel& model)
{
    const std::string& writer = model.user_account.str();
    // An answer to the top-level comment itself names nobody after the writer.
    const bool answersComment = model.comment_id == model.top_id && model.comment_level == Text("2");
    // A reply without a comment_account takes the same short form, as an empty target leaves out
    // "回复" and the second name.
    const std::string target = answersComment ? std::string() : model.comment_account.str();
    const std::string line = target.empty() ? writer + "：" + model.content.str()
                                            : writer + "回复" + target + "：" + model.content.str();

    TextAttributes base;
    base.color = hex("#333333");
    AttributedString text(line, base);
    TextAttributes name;
    name.color = hex("#618FC2");
    // The ranges are counted in UTF-16 units, not searched for in the line. For "amy回复bob：好玩" the
    // writer is at 0 with length 3, and the target at 3 + 2 = 5 with length 3.
    const std::size_t writerUnits = Utf16Text::length(writer);
    text.addAttributes({ 0, writerUnits }, name);
    if (!target.empty())
        text.addAttributes({ writerUnits + Utf16Text::length("回复"), Utf16Text::length(target) }, name);
    return text;
}

void JOVCusCommentListCell::setCusCommentListCellWithModel(const CommentModel& model)
{
    contentLab->setAttributedText(replyLineWithModel(model));
}
