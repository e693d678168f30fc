/*
 * Lays the row out once, from the constructor, as a chain running left from the right edge: like
 * count, thumb, reply count, bubble. A fill writes the model's texts and then sets the two count
 * widths; as each piece is pinned to the left side of the one before it, those two widths are
 * enough to move the rest. Taps go the other way, from the button over a pair to a click method
 * and on to the stored handler.
 */
#include "game/JOVCusCommentReusableFooterView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;
using platform::graphics::Image;

namespace {

constexpr char likedIcon[] = "sp_comment_btn_dzs";
constexpr char notLikedIcon[] = "sp_comment_btn_dzn";

// Right-aligned, so the 20 px that `countWidth` adds fall between the icon and the first digit,
// while the last digit stays at the label's right edge.
std::shared_ptr<Label> makeCountLabel()
{
    auto label = View::make<Label>();
    labelText(*label, "", hex("#4D4D4D"), whole(w(32)), "PingFang-SC-Medium");
    label->setTextAlignment(platform::graphics::TextAlignment::right);
    return label;
}

std::shared_ptr<ImageView> makeCountIcon(const char* imageName)
{
    auto icon = View::make<ImageView>();
    icon->setImage(Image::named(imageName));
    icon->setContentMode(platform::graphics::ContentMode::scaleAspectFit);
    return icon;
}

// A plain button over an icon and its count, so that either answers a tap.
std::shared_ptr<Button> addButtonOver(View& content, const std::shared_ptr<ImageView>& icon, const std::shared_ptr<Label>& count)
{
    auto button = View::make<Button>();
    content.addSubview(button);
    // The edges are tied to the icon and the label, so the button grows with the count. Its height
    // is the label's, 80 px, and not the icon's 40, which makes the pair easier to hit.
    button->anchors().left(of(icon).left()).right(of(count).right()).centerY(of(count).centerY()).height(of(count).height());
    return button;
}

} // namespace

JOVCusCommentReusableFooterView::JOVCusCommentReusableFooterView()
{
    setMainView();
}

void JOVCusCommentReusableFooterView::setMainView()
{
    setBackgroundColor(hex("#ffffff").withAlpha(0.7));
    View& content = contentView();

    timeLab = View::make<Label>();
    labelText(*timeLab, "", hex("#999999"), whole(w(32)), "PingFang-SC-Medium");
    content.addSubview(timeLab);
    timeLab->anchors().left(parent().left(), w(150)).top(parent().top()).width(w(300)).height(h(80));

    followLab = makeCountLabel();
    content.addSubview(followLab);
    // The 74 px are only a starting width; each fill replaces them with the measured one.
    followLab->anchors().right(parent().right(), -w(30)).centerY(of(timeLab).centerY()).height(of(timeLab).height()).width(w(74));

    followImgView = makeCountIcon(notLikedIcon);
    content.addSubview(followImgView);
    followImgView->anchors().right(of(followLab).left()).centerY(of(timeLab).centerY()).width(w(40)).height(h(40));

    auto followBtn = addButtonOver(content, followImgView, followLab);
    // The button goes in as a raw pointer, because a shared one held by the button's own action
    // would keep the button alive for good.
    followBtn->addAction([this, button = followBtn.get()] { clickFollowBtn(*button); });

    commentLab = makeCountLabel();
    content.addSubview(commentLab);
    commentLab->anchors()
        .right(of(followImgView).left(), -w(20))
        .centerY(of(followLab).centerY())
        .height(of(followLab).height())
        .width(w(74));

    auto commentImgView = makeCountIcon("sp_comment_btn__pl");
    content.addSubview(commentImgView);
    commentImgView->anchors().right(of(commentLab).left()).centerY(of(timeLab).centerY()).width(w(40)).height(h(40));

    addButtonOver(content, commentImgView, commentLab)->addAction([this] { clickCommentBtn(); });
}

double JOVCusCommentReusableFooterView::countWidth(const Label& label)
{
    // Reads the label's current text and font, so the new text has to be set before this is
    // called.
    return JOVToolClass::sizeWithString(label.text(), label.font(), {}).width + w(20);
}

void JOVCusCommentReusableFooterView::setCusCommentReusableFooterViewWithData(const JOVCusCommentListModel& model)
{
    timeLab->setText(model.create_time.str());
    followLab->setText(model.follow_num.str());
    // Only "1" counts as liked; an empty or other status gives the plain thumb. Both cases set an
    // image, since a reused foot still carries the one of its previous comment.
    followImgView->setImage(Image::named(model.follow_status == Text("1") ? likedIcon : notLikedIcon));
    followLab->anchors().width(countWidth(*followLab));
    commentLab->setText(model.comment_count.str());
    commentLab->anchors().width(countWidth(*commentLab));
    contentView().setNeedsLayout();
}

void JOVCusCommentReusableFooterView::clickFollowBtn(Button&)
{
    // Called through a copy, so the function stays alive while it runs even if it sets another
    // handler or lets this view go.
    if (auto block = m_block)
        block(true);
}

void JOVCusCommentReusableFooterView::clickCommentBtn()
{
    if (auto block = m_block)
        block(false);
}
