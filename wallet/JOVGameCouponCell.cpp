/*
 * Draws either one coupon or the empty list's message in a reusable row. Accessors make the
 * subviews on demand, and those placed relative to a sibling make that sibling first. Every coupon
 * part hangs inside the picture, so hiding the picture hides the coupon, while the message sits
 * beside it in the content view. showCoupon stores the coupon's id and claim action, which the
 * button reads at the moment of a tap; showEmpty drops both.
 */
#include "wallet/JOVGameCouponCell.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/FormatText.h"
#include "foundation/ui/RowParts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "wallet/JOVGameCouponModel.h"

using namespace platform::ui;
using namespace design;

JOVGameCouponCell::JOVGameCouponCell()
    : JOVBaseCell(reuseIdentifier)
{
    setSelectionStyle(TableViewCellSelectionStyle::none);
}

ImageView& JOVGameCouponCell::baseImgView()
{
    if (!m_baseImgView) {
        m_baseImgView = View::make<ImageView>();
        m_baseImgView->setImage(platform::graphics::Image::named(backgroundImageName));
        m_baseImgView->setContentMode(platform::graphics::ContentMode::scaleToFill);
        // The claim button inside it takes taps.
        m_baseImgView->setUserInteractionEnabled(true);
        contentView().addSubview(m_baseImgView);
        // In the coupon page's rows of 340 the centred height of 328 leaves 6 above and 6 below.
        m_baseImgView->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).centerY(parent().centerY()).height(h(328));
    }
    return *m_baseImgView;
}

Label& JOVGameCouponCell::leftTopLab()
{
    if (!m_leftTopLab) {
        m_leftTopLab = RowParts::addLabel(baseImgView(), "#ffffff", 36);
        m_leftTopLab->setText("¥");
        m_leftTopLab->anchors().left(parent().left(), w(50)).top(parent().top(), h(56)).width(w(22)).height(h(28));
    }
    return *m_leftTopLab;
}

Label& JOVGameCouponCell::moneyLab()
{
    if (!m_moneyLab) {
        m_moneyLab = RowParts::addLabel(baseImgView(), "#ffffff", 90);
        m_moneyLab->anchors().left(parent().left(), w(80)).top(parent().top(), h(60)).width(w(300)).height(h(74));
    }
    return *m_moneyLab;
}

Label& JOVGameCouponCell::limit_moneyLab()
{
    if (!m_limit_moneyLab) {
        // Called for their effect: the anchors below use m_leftTopLab and m_moneyLab directly, and
        // both are null until their accessors have run.
        leftTopLab();
        moneyLab();
        m_limit_moneyLab = RowParts::addLabel(baseImgView(), "#ffffff", 32);
        m_limit_moneyLab->anchors().left(of(m_leftTopLab).left()).right(of(m_moneyLab).right()).top(of(m_moneyLab).bottom(), h(20)).height(h(38));
    }
    return *m_limit_moneyLab;
}

Button& JOVGameCouponCell::receiveBtn()
{
    if (!m_receiveBtn) {
        m_receiveBtn = View::make<Button>();
        buttonTitle(*m_receiveBtn, "领取", fontPt(36), hex("#FF8F18"));
        buttonRadiusPT(*m_receiveBtn, whole(w(40)));
        m_receiveBtn->setBackgroundColor(hex("#ffffff"));
        // Added once, when the button is made, and reads the members at tap time. Adding an action
        // at each fill would pile up claims for earlier coupons on a reused button. The cell owns
        // the button, so an owning pointer to the cell here would form a cycle.
        m_receiveBtn->addAction([this] {
            // showEmpty leaves m_claim empty, and calling an empty std::function throws.
            if (m_claim)
                m_claim(m_couponId);
        });
        baseImgView().addSubview(m_receiveBtn);
        m_receiveBtn->anchors().top(parent().top(), h(82)).right(parent().right(), -w(60)).width(w(216)).height(h(80));
    }
    return *m_receiveBtn;
}

Label& JOVGameCouponCell::coupon_nameLab()
{
    if (!m_coupon_nameLab) {
        // The name has no width of its own: it takes what is left between the face value, which
        // ends at 80 + 300 = 380, and the button, so both must exist first.
        moneyLab();
        receiveBtn();
        m_coupon_nameLab = RowParts::addLabel(baseImgView(), "#ffffff", 42);
        m_coupon_nameLab->anchors().left(of(m_moneyLab).right()).right(of(m_receiveBtn).left()).centerY(of(m_moneyLab).centerY()).height(h(50));
    }
    return *m_coupon_nameLab;
}

Label& JOVGameCouponCell::timeLab()
{
    if (!m_timeLab) {
        // One call is enough, as coupon_nameLab makes its own neighbours.
        coupon_nameLab();
        m_timeLab = RowParts::addLabel(baseImgView(), "#FFEBD5", 32);
        m_timeLab->anchors().left(of(m_coupon_nameLab).left()).right(of(m_coupon_nameLab).right()).top(of(m_coupon_nameLab).bottom(), h(20)).height(h(35));
    }
    return *m_timeLab;
}

Label& JOVGameCouponCell::limit_numLab()
{
    if (!m_limit_numLab) {
        receiveBtn();
        m_limit_numLab = RowParts::addLabel(baseImgView(), "#ffffff", 32);
        m_limit_numLab->setTextAlignment(platform::graphics::TextAlignment::center);
        m_limit_numLab->anchors().top(of(m_receiveBtn).bottom()).centerX(of(m_receiveBtn).centerX()).width(w(300)).height(h(60));
    }
    return *m_limit_numLab;
}

Label& JOVGameCouponCell::coupon_gameLab()
{
    if (!m_coupon_gameLab) {
        m_coupon_gameLab = RowParts::addLabel(baseImgView(), "#999999", 32);
        m_coupon_gameLab->anchors().left(parent().left(), w(60)).right(parent().right(), -w(30)).bottom(parent().bottom(), -h(30)).height(h(70));
    }
    return *m_coupon_gameLab;
}

Label& JOVGameCouponCell::emptyLab()
{
    if (!m_emptyLab) {
        // Added to the content view and not to the picture, or showEmpty would hide it along with
        // the coupon.
        m_emptyLab = RowParts::addLabel(contentView(), "#D2D2D2", 42);
        m_emptyLab->setText(emptyText);
        m_emptyLab->setTextAlignment(platform::graphics::TextAlignment::center);
        m_emptyLab->setBackgroundColor(hex("#ffffff"));
        m_emptyLab->anchors().left(parent().left()).right(parent().right()).top(parent().top()).height(h(400));
    }
    return *m_emptyLab;
}

void JOVGameCouponCell::showCoupon(const JOVGameCouponModel& coupon, int row, ClaimAction claim)
{
    baseImgView().setHidden(false);
    // The sign's text never changes, so it is only made and shown here, not filled.
    leftTopLab().setHidden(false);
    emptyLab().setHidden(true);

    moneyLab().setText(coupon.money.str());
    coupon_nameLab().setText(coupon.coupon_name.str());
    // A limit of "0" reads "无门槛"; "100" reads "满100元可用".
    limit_moneyLab().setText(coupon.limit_money == Text("0") ? std::string("无门槛") : FormatText::fill("满%@元可用", { coupon.limit_money.str() }));
    timeLab().setText(FormatText::fill("%@-%@", { coupon.start_time.str(), coupon.end_time.str() }));
    // With mold "0" an empty coupon_game reads "适用于全部游戏" and a filled one is shown as sent. With
    // another mold the text goes between title marks.
    if (coupon.mold == Text("0"))
        coupon_gameLab().setText(FormatText::fill("适用于%@", { coupon.coupon_game.isEmpty() ? std::string("全部游戏") : coupon.coupon_game.str() }));
    else
        coupon_gameLab().setText(FormatText::fill("适用于《%@》", { coupon.coupon_game.str() }));

    auto& button = receiveBtn();
    // The id is taken now, with the row's texts: a tap claims the coupon this row shows.
    m_couponId = coupon.coupon_id;
    m_claim = std::move(claim);
    button.setTag(row);
    // Only the exact text "1" closes the button; a status the reply left out keeps it open.
    // Enabling, title and opacity all follow this one flag, so they cannot disagree.
    const bool claimed = coupon.receive_status == Text("1");
    button.setEnabled(!claimed);
    button.setTitle(claimed ? "已领取" : "领取");
    button.setBackgroundColor(JOVToolClass::getColorWithHexString("#ffffff", claimed ? 0.6 : 1));

    auto& left = limit_numLab();
    // The count is hidden at "0" and shown otherwise: "3" reads "剩余3次". Setting the flag both ways
    // brings the label back on a row that last hid it.
    left.setHidden(coupon.limit_num == Text("0"));
    left.setText(FormatText::fill("剩余%@次", { coupon.limit_num.str() }));
}

void JOVGameCouponCell::showEmpty()
{
    baseImgView().setHidden(true);
    // Letting go of the action also frees what it captured; the button stays in place under the
    // hidden picture.
    m_claim = nullptr;
    m_couponId = Text();
    emptyLab().setHidden(false);
}
