/*
 * Draws the overlay in which a user asks for the account to be closed, as up to three centred
 * cards of which one shows at a time. The confirm card is built with the view; its first request
 * either succeeds at once and leads to the success card, or names a number and leads to the code
 * card, whose submission leads to the same success card. The type and number from the first reply
 * are kept in members because the second request sends them back. Failed replies of both requests
 * go through showFailure, which can still end on the success card.
 */
#include "mine/KZCloseAccountView.h"

#include "foundation/net/LostProfileChange.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/store/Text.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UITextFieldAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "mine/AccountMasks.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <cstdio>

using namespace platform::ui;
using namespace design;

namespace {

constexpr const char* kClosureTitleColor = "#222222";
constexpr const char* kClosureBodyColor = "#999999";
constexpr const char* kClosureAccent = "#21B1EB";
constexpr const char* kClosureBoldFont = "PingFang-SC-Bold";
constexpr const char* kClosureMediumFont = "PingFang-SC-Medium";
// Both the caption of the confirm button and the value clickBottomBtn compares against, so the two
// must keep sharing this constant.
constexpr const char* kClosureConfirmTitle = "确认注销";
// Widths and heights here are design units that go through w() or h() at the point of use, never
// raw points.
constexpr int kClosureCardWidthPx = 880;
constexpr int kClosureButtonWidthPx = 300;
constexpr int kClosureButtonHeightPx = 100;

// Centres the card on the overlay with one shared width, so the cards replace each other in place
// and differ only in height. The caller keeps the returned card to hide it or show it again.
std::shared_ptr<View> addClosureCard(View& overlay, int heightPx)
{
    auto card = View::make();
    viewRadiusPT(*card, whole(w(20)), hex("#ffffff"));
    overlay.addSubview(card);
    card->anchors().center(parent()).width(w(kClosureCardWidthPx)).height(h(heightPx));
    return card;
}

// Sets no anchors: the title hangs below the icon on the confirm card but from the card's top edge
// on the other two, so each caller has to place it.
std::shared_ptr<Label> addClosureTitle(View& card, const std::string& text)
{
    auto label = View::make<Label>();
    labelText(*label, text, hex(kClosureTitleColor), fontPt(48), kClosureBoldFont);
    label->setTextAlignment(platform::graphics::TextAlignment::center);
    card.addSubview(label);
    return label;
}

// Unlike the title, this label places itself, 40 units under the given view and inset equally on
// both sides. That view must already be in the card. The height is fixed at 120 units, so a longer
// text does not push down what is anchored beneath it.
std::shared_ptr<Label> addClosureBody(View& card, const std::string& text, const std::shared_ptr<View>& below, int insetPx)
{
    auto label = View::make<Label>();
    labelText(*label, text, hex(kClosureBodyColor), fontPt(40), kClosureMediumFont);
    label->setTextAlignment(platform::graphics::TextAlignment::center);
    // The success text carries its own line break, so the label cannot be held to a single line.
    label->setNumberOfLines(0);
    card.addSubview(label);
    label->anchors().left(parent().left(), w(insetPx)).right(parent().right(), -w(insetPx)).top(of(below).bottom(), h(40)).height(h(120));
    return label;
}

// The accent-filled button with its white title and round ends; placed by the caller.
std::shared_ptr<Button> addClosureFilledButton(View& card, const std::string& title)
{
    auto button = View::make<Button>();
    buttonTitle(*button, title, fontPt(40), hex("#ffffff"), kClosureMediumFont);
    button->setBackgroundColor(hex(kClosureAccent));
    buttonRadiusPT(*button, whole(h(50)));
    card.addSubview(button);
    return button;
}

std::string closureCodeMessage(const std::string& shownNumber)
{
    return "已向" + shownNumber + "发送验证码，请注意查收";
}

} // namespace

KZCloseAccountView::KZCloseAccountView(Rect frame)
    : JOVBaseView(frame)
{
    setBackgroundColor(platform::graphics::Color { 0.3, 0.3, 0.3, 0.3 });
    // Runs inside the constructor, where shared_from_this() is not usable yet; the button actions
    // set up there therefore capture plain this.
    setConfirmBaseMainView();
}

KZCloseAccountView::~KZCloseAccountView() = default;

void KZCloseAccountView::setConfirmBaseMainView()
{
    confirmBaseView = addClosureCard(*this, 750);
    auto& card = *confirmBaseView;

    auto icon = View::make<ImageView>();
    icon->setImage(platform::graphics::Image::named("home_logout_btn"));
    icon->setContentMode(platform::graphics::ContentMode::scaleAspectFit);
    card.addSubview(icon);
    icon->anchors().centerX(parent().centerX()).top(parent().top(), h(46)).width(w(196)).height(h(196));

    auto title = addClosureTitle(card, "确认注销账号？");
    title->anchors().left(parent().left()).right(parent().right()).top(of(icon).bottom(), h(30)).height(h(50));
    auto warning = addClosureBody(card, "注销后账号数据、账户余额等将全部清空作废，请确认无误后再注销！", title, 80);

    const int gapPx = 60;
    // Centres the pair of buttons with their gap: (880 - 60 - 2 * 300) / 2 = 110 units. The first
    // button then spans 110 to 410 and the second 470 to 770, which leaves 110 units on the right
    // as well.
    const double firstLeft = (w(kClosureCardWidthPx) - w(gapPx) - 2 * w(kClosureButtonWidthPx)) / 2;
    const char* titles[] = { kClosureConfirmTitle, "我再想想" };
    for (int index = 0; index < 2; ++index) {
        auto button = View::make<Button>();
        if (index == 0) {
            buttonTitle(*button, titles[index], fontPt(40), hex("#333333"), kClosureMediumFont);
            buttonRadiusPT(*button, whole(h(50)), hex("#DDDDDD"), whole(w(3)));
        } else {
            buttonTitle(*button, titles[index], fontPt(40), hex("#ffffff"), kClosureMediumFont);
            button->setBackgroundColor(hex(kClosureAccent));
            buttonRadiusPT(*button, whole(h(50)));
        }
        // The button owns its action, so a strong pointer to the button inside that action would
        // form a cycle and neither would ever be freed.
        std::weak_ptr<Button> weakButton = button;
        button->addAction([this, weakButton] {
            if (auto tapped = weakButton.lock())
                clickBottomBtn(*tapped);
        });
        card.addSubview(button);
        button->anchors()
            .left(parent().left(), firstLeft + index * (w(kClosureButtonWidthPx) + w(gapPx)))
            .top(of(warning).bottom(), h(56))
            .width(w(kClosureButtonWidthPx))
            .height(h(kClosureButtonHeightPx));
    }

    // Built hidden and without a caption; setProtocolNameBtn shows it once there is a name. Its
    // place at the card's foot is reserved either way, so the other views do not move when it
    // appears.
    protocolBtn = View::make<Button>();
    buttonTitle(*protocolBtn, "", fontPt(36), hex(kClosureAccent), kClosureMediumFont);
    protocolBtn->setHidden(true);
    protocolBtn->addAction([this] { clickProtocolBtn(); });
    card.addSubview(protocolBtn);
    protocolBtn->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom(), -h(30)).height(h(40));
}

// Shows the link under the given name, or hides it for an empty one. The early return leaves the
// previous caption on the hidden button, and a later call with a name replaces it.
void KZCloseAccountView::setProtocolNameBtn(const std::string& title)
{
    protocolBtn->setHidden(title.empty());
    if (title.empty())
        return;
    platform::graphics::TextAttributes look;
    // Taken from the button so that the underlined title keeps the size set when the button was
    // built.
    look.font = protocolBtn->titleFont();
    look.color = hex(kClosureAccent);
    look.underline = true;
    protocolBtn->setTitle(title);
    protocolBtn->setAttributedTitle(platform::graphics::AttributedString(title, look));
}

// Tells the two buttons apart by caption: the confirming one sends the request, and any other
// caption closes the view.
void KZCloseAccountView::clickBottomBtn(const Button& button)
{
    if (button.currentTitle() == kClosureConfirmTitle)
        logoutVerifyRerquest();
    else
        removeSelf();
}

void KZCloseAccountView::clickProtocolBtn()
{
    // The block may push a page over the settings; the view stays under it.
    if (auto agree = m_agreeBlock)
        agree(2);
}

// First step of the closure. The reply's "type" decides the next card: acceptedWithoutCode means
// the closure is already taken, while any other value asks for a code sent to the reply's "phone".
void KZCloseAccountView::logoutVerifyRerquest()
{
    // The callback holds a strong reference, so the view still exists when the reply comes, even
    // if it has left the screen by then.
    auto self = std::static_pointer_cast<KZCloseAccountView>(shared_from_this());
    m_verifyRequest.post(verifyUnsubPath, {}, [self](const nlohmann::json& reply) {
        if (!RequestHttpEngine::resultIsSuccess(reply)) {
            self->showFailure(reply);
            return;
        }
        const auto& data = RequestHttpEngine::dataDicWithData(ResponseEnvelope::data(reply));
        // Stored before the branch because submitLogout has to send the same type along with the
        // code.
        self->m_verifyType = JsonRecord::textOfEntry(data, "type").str();
        if (self->m_verifyType == acceptedWithoutCode) {
            // Taken at once: the fresh record lets the settings offer to withdraw the closure.
            RequestHttpEngine::requestForkUserUserInfo();
            self->setSucBaseViewMainView();
        } else {
            self->setSendSMSBaseViewMainView(JsonRecord::textOfEntry(data, "phone").str());
        }
    });
}

// Brings up the code card, building it on first use. A repeated call renews the number and the
// message but reuses the card, so no second one is stacked on top.
void KZCloseAccountView::setSendSMSBaseViewMainView(const std::string& phone)
{
    confirmBaseView->setHidden(true);
    if (sucBaseView)
        sucBaseView->setHidden(true);
    // The number is kept as received for submitLogout; only the label's message uses the form that
    // closureNumber makes of it.
    m_sendPhoneOrEmail = phone;
    const std::string message = closureCodeMessage(AccountMasks::closureNumber(phone));
    if (sendSMSBaseView) {
        sendSMSTipsLab->setText(message);
        sendSMSBaseView->setHidden(false);
        return;
    }

    sendSMSBaseView = addClosureCard(*this, 630);
    auto& card = *sendSMSBaseView;
    auto title = addClosureTitle(card, "注销验证");
    title->anchors().left(parent().left()).right(parent().right()).top(parent().top(), h(64)).height(h(50));
    sendSMSTipsLab = addClosureBody(card, message, title, 60);

    auto inputBox = View::make();
    viewRadiusPT(*inputBox, whole(w(6)), hex("#F2F2F2"));
    card.addSubview(inputBox);
    // The 80 unit insets leave a box of 720 units. The two 300 unit buttons below align with its
    // outer edges, so 120 units remain between them.
    inputBox->anchors().left(parent().left(), w(80)).right(parent().right(), -w(80)).top(of(sendSMSTipsLab).bottom(), h(40)).height(h(120));
    codeField = View::make<TextField>();
    codeField->setPlaceholder("请输入验证码");
    textFieldInsetInBox(*codeField);
    inputBox->addSubview(codeField);
    codeField->anchors().edges(parent());

    auto cancel = addClosureFilledButton(card, "取消");
    cancel->addAction([this] { cancelBtn(); });
    cancel->anchors()
        .left(of(inputBox).left())
        .bottom(parent().bottom(), -h(62))
        .width(w(kClosureButtonWidthPx))
        .height(h(kClosureButtonHeightPx));
    auto submit = addClosureFilledButton(card, "确定");
    submit->addAction([this] { submitLogout(); });
    submit->anchors()
        .right(of(inputBox).right())
        .bottom(parent().bottom(), -h(62))
        .width(w(kClosureButtonWidthPx))
        .height(h(kClosureButtonHeightPx));
}

void KZCloseAccountView::cancelBtn()
{
    removeSelf();
}

// Second step: sends the code with the type and number kept from the first reply, so it relies on
// logoutVerifyRerquest having been answered. An empty field sends nothing and leaves the card as
// it is.
void KZCloseAccountView::submitLogout()
{
    endEditing();
    const std::string code = codeField->text();
    if (code.empty())
        return;
    auto self = std::static_pointer_cast<KZCloseAccountView>(shared_from_this());
    m_verifyRequest.post(verifyCodePath, { { "type", m_verifyType }, { "phone", m_sendPhoneOrEmail }, { "code", code } },
        [self](const nlohmann::json& reply) {
            if (!RequestHttpEngine::resultIsSuccess(reply)) {
                self->showFailure(reply);
                return;
            }
            // The stored user record predates the closure, so it is requested anew here, just as
            // on the path without a code.
            RequestHttpEngine::requestForkUserUserInfo();
            self->setSucBaseViewMainView();
        });
}

void KZCloseAccountView::showFailure(const nlohmann::json& reply)
{
    // After a lost answer the server may have taken the closure all the same: the user record says
    // whether it is pending, and a pending closure is the success the answer would have told.
    auto self = std::static_pointer_cast<KZCloseAccountView>(shared_from_this());
    // Serves both requests, since the check looks only at the user record's is_unsubscribe and not
    // at which step failed. The reply's own "msg" is handed along as the failure text.
    LostProfileChange::settle(
        reply, m_verifyRequest, JsonRecord::textOfEntry(reply, "msg").str(),
        [](const BaseUserInfomation& user) { return user.is_unsubscribe == Text(closurePending); }, [self] { self->setSucBaseViewMainView(); });
}

// Common end of every successful path. It can follow the confirm card directly, in which case the
// code card was never built and has to be tested before hiding.
void KZCloseAccountView::setSucBaseViewMainView()
{
    confirmBaseView->setHidden(true);
    if (sendSMSBaseView)
        sendSMSBaseView->setHidden(true);
    // More than one path can arrive here, so an existing card is shown again instead of adding
    // another.
    if (sucBaseView) {
        sucBaseView->setHidden(false);
        return;
    }

    sucBaseView = addClosureCard(*this, 480);
    auto& card = *sucBaseView;
    auto title = addClosureTitle(card, "注销申请成功");
    title->anchors().left(parent().left()).right(parent().right()).top(parent().top(), h(64)).height(h(50));
    addClosureBody(card, "您的注销申请已提交，7天内可登录账号\n进行取消操作，超期不可取消", title, 80);

    auto sure = addClosureFilledButton(card, "我知道了");
    sure->addAction([this] { clickSureBtn(); });
    sure->anchors()
        .centerX(parent().centerX())
        .bottom(parent().bottom(), -h(62))
        .width(w(kClosureButtonWidthPx))
        .height(h(kClosureButtonHeightPx));
}

void KZCloseAccountView::clickSureBtn()
{
    // Copied first because removeSelf may release the last reference to this view, after which its
    // members can no longer be read. The block thus runs once the overlay is gone.
    auto block = m_block;
    removeSelf();
    if (block)
        block(2);
}

void KZCloseAccountView::removeSelf()
{
    // The superview may hold the last owning reference; this one keeps the object alive until
    // removeFromSuperview has returned.
    auto keep = shared_from_this();
    removeFromSuperview();
}
