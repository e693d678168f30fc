/*
 * Makes a row's subviews on demand and fills them for one of three kinds of row. Each accessor
 * creates its view once and, where its anchors refer to a sibling or its parent is the bar, calls
 * that view's accessor first, so the order in which callers ask does not matter. The fills build
 * on each other: a claimed or expired row goes through showGift, which hides everything and sets
 * the shared part, and then reveals its own views. Anything revealed before showGift would be
 * hidden again.
 */
#include "gift/JOVMyGiftListsCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVEmptyListLabel.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "gift/JOVMyGiftListsModel.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/WebImage.h"

using namespace platform::ui;
using namespace design;

namespace {

// Scales a design size to the screen and makes it whole, as the styling helpers below are given
// it.
int cellFontSize(int px)
{
    return whole(JOVToolClass::sizeWithPX(px));
}

} // namespace

JOVMyGiftListsCell::JOVMyGiftListsCell()
    : JOVBaseCell(reuseIdentifier)
{
    setSelectionStyle(TableViewCellSelectionStyle::none);
}

ImageView& JOVMyGiftListsCell::iconImgView()
{
    // Styling, adding and anchoring happen only in this branch, so later calls return the same
    // view without adding it or its constraints twice.
    if (!m_iconImgView) {
        m_iconImgView = View::make<ImageView>();
        m_iconImgView->setBackgroundColor(hex("#F1F1F1"));
        imageViewRadiusPT(*m_iconImgView, whole(h(28)));
        contentView().addSubview(m_iconImgView);
        m_iconImgView->anchors().left(parent().left(), w(30)).top(parent().top(), h(24)).width(w(122)).height(w(122));
    }
    return *m_iconImgView;
}

Label& JOVMyGiftListsCell::game_nameLab()
{
    if (!m_game_nameLab) {
        // The anchors below use m_iconImgView directly, which is null until its accessor has run.
        iconImgView();
        m_game_nameLab = View::make<Label>();
        labelText(*m_game_nameLab, "", hex("#222222"), cellFontSize(46));
        contentView().addSubview(m_game_nameLab);
        m_game_nameLab->anchors()
            .left(of(m_iconImgView).right(), w(28))
            .top(of(m_iconImgView).top(), h(10))
            .right(parent().right())
            .height(h(50));
    }
    return *m_game_nameLab;
}

Label& JOVMyGiftListsCell::timeLab()
{
    if (!m_timeLab) {
        // Makes the title first, and through it the icon, since this label takes its left, right
        // and top edges from the title.
        game_nameLab();
        m_timeLab = View::make<Label>();
        labelText(*m_timeLab, "", hex("#999999"), cellFontSize(30));
        contentView().addSubview(m_timeLab);
        m_timeLab->anchors()
            .left(of(m_game_nameLab).left())
            .right(of(m_game_nameLab).right())
            .top(of(m_game_nameLab).bottom(), h(10))
            .height(h(42));
    }
    return *m_timeLab;
}

View& JOVMyGiftListsCell::baseView()
{
    if (!m_baseView) {
        // The bar hangs below the icon, so the icon has to be there before the anchors are set.
        iconImgView();
        m_baseView = View::make();
        viewRadiusPT(*m_baseView, whole(h(10)), hex("#EDEEEF"));
        contentView().addSubview(m_baseView);
        m_baseView->anchors()
            .left(parent().left(), w(30))
            .right(parent().right(), -w(30))
            .top(of(m_iconImgView).bottom(), h(10))
            .height(h(60));
    }
    return *m_baseView;
}

Button& JOVMyGiftListsCell::copyyBtn()
{
    if (!m_copyyBtn) {
        m_copyyBtn = View::make<Button>();
        buttonTitle(*m_copyyBtn, "复制", cellFontSize(36), hex("#FEFEFE"));
        m_copyyBtn->setBackgroundColor(hex("#2089FE"));
        // Goes into the bar and not the content view, so it is visible only while the bar is shown
        // too.
        baseView().addSubview(m_copyyBtn);
        m_copyyBtn->anchors().right(parent().right()).top(parent().top()).bottom(parent().bottom()).width(w(184));
    }
    return *m_copyyBtn;
}

Label& JOVMyGiftListsCell::noviceLab()
{
    if (!m_noviceLab) {
        // Its right edge is set by the copy button, which must come first in the bar.
        copyyBtn();
        m_noviceLab = View::make<Label>();
        labelText(*m_noviceLab, "", hex("#999999"), cellFontSize(36));
        baseView().addSubview(m_noviceLab);
        m_noviceLab->anchors()
            .left(parent().left(), w(20))
            .top(parent().top())
            .bottom(parent().bottom())
            .right(of(m_copyyBtn).left(), -w(100));
    }
    return *m_noviceLab;
}

Button& JOVMyGiftListsCell::deleteBtn()
{
    if (!m_deleteBtn) {
        // Needed for the vertical centring on the icon below.
        iconImgView();
        m_deleteBtn = View::make<Button>();
        buttonTitle(*m_deleteBtn, "删除", cellFontSize(36), hex("#EF0000"));
        // A radius of h(33) is half the button's height of h(66), which rounds its ends into half
        // circles.
        buttonRadiusPT(*m_deleteBtn, whole(h(33)), hex("#EF0000"), whole(w(3)));
        contentView().addSubview(m_deleteBtn);
        m_deleteBtn->anchors().centerY(of(m_iconImgView).centerY()).right(parent().right(), -w(30)).width(w(134)).height(h(66));
    }
    return *m_deleteBtn;
}

Label& JOVMyGiftListsCell::emptyLab()
{
    // The helper is handed the content view and places the label itself, so no anchors are set
    // here.
    if (!m_emptyLab)
        m_emptyLab = JOVEmptyListLabel::addTo(contentView(), emptyText);
    return *m_emptyLab;
}

void JOVMyGiftListsCell::hideAll()
{
    // Goes through the accessors and not the fields, so missing views are made and no pointer is
    // null; after the first fill all eight exist. The list's type is spelt out because the
    // elements are of different view classes.
    for (View* each : std::initializer_list<View*> { &iconImgView(), &game_nameLab(), &timeLab(), &baseView(), &noviceLab(),
             &copyyBtn(), &deleteBtn(), &emptyLab() })
        each->setHidden(true);
}

void JOVMyGiftListsCell::showEmpty()
{
    hideAll();
    emptyLab().setHidden(false);
}

void JOVMyGiftListsCell::showGift(const JOVMyGiftListsModel& gift)
{
    hideAll();
    iconImgView().setHidden(false);
    game_nameLab().setHidden(false);
    timeLab().setHidden(false);

    // A reused row starts from the plain grey square: no earlier row's picture, no earlier failure.
    auto& icon = iconImgView();
    icon.setImage(nullptr);
    icon.setBackgroundColor(hex("#F1F1F1"));
    // The load may end after the row is gone, hence the weak pointer. Code 0 leaves the square as
    // it is; any other code darkens it to mark the failure.
    WebImage::setImage(icon, gift.icon.str(), [weak = icon.weak_from_this()](const auto&, int errorCode) {
        if (auto shown = weak.lock(); shown && errorCode != 0)
            shown->setBackgroundColor(hex("#E2E2E2"));
    });
    game_nameLab().setText(gift.game_name.str() + gift.gift_name.str());
    timeLab().setText("有效期：" + gift.start_time.str() + "至" + gift.end_time.str());
}

void JOVMyGiftListsCell::showReceived(const JOVMyGiftListsModel& gift, int row)
{
    // Must come first, as it hides every view, including those shown below.
    showGift(gift);
    baseView().setHidden(false);
    noviceLab().setHidden(false);
    noviceLab().setText("激活码：" + gift.novice.str());
    copyyBtn().setHidden(false);
    // Set on every fill, since a reused cell moves to another row and its old tag would point at
    // the wrong gift.
    copyyBtn().setTag(row);
}

void JOVMyGiftListsCell::showOverdue(const JOVMyGiftListsModel& gift, int row)
{
    showGift(gift);
    // Shown as on the phone, yet unseen: its bar stays hidden.
    noviceLab().setHidden(false);
    deleteBtn().setHidden(false);
    // Renewed with each fill for the same reason as the copy button's tag.
    deleteBtn().setTag(row);
}
