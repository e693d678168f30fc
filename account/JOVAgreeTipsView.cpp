/*
 * Asks for the user's consent in a dimmed view over the whole screen, with three panels of which
 * one shows at a time. Declining leads from the notice to a second question and from there to the
 * quit panel, which ends the app or returns to the notice. Both ways of agreeing end in agree(),
 * which stores the consent, runs the block and removes the view. The agreements' titles and
 * addresses come from the stored record, which may arrive while the view is already showing.
 */
#include "account/JOVAgreeTipsView.h"

#include "account/JOVAgreeWKWebView.h"
#include "foundation/net/LaunchRecords.h"
#include "foundation/net/SharedRecordRequest.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/FormatText.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/JOVToolClass.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "platform/core/Application.h"
#include "platform/core/Utf16.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <initializer_list>
#include <string_view>

using namespace platform::ui;
using platform::graphics::AttributedString;
using platform::graphics::Font;
using platform::graphics::TextAttributes;
using namespace design;

namespace {

// Every panel is centred in the same parent, so they lie on top of each other and visibility alone
// decides which one is seen.
std::shared_ptr<View> makePanel(View& parentView, int widthPx, int heightPx)
{
    auto panel = View::make();
    viewRadiusPT(*panel, whole(h(20)), hex("#ffffff"));
    parentView.addSubview(panel);
    panel->anchors().center(parent()).width(w(widthPx)).height(h(heightPx));
    return panel;
}

// The two button looks of the panels: a blue one with white title, and a white one with a grey border.
std::shared_ptr<Button> makeButton(View& panel, const std::string& title, bool blue, int fontPx, int tag,
    std::function<void(const Button&)> action)
{
    auto button = View::make<Button>();
    buttonTitle(*button, title, whole(JOVToolClass::sizeWithPX(fontPx)), blue ? hex("#ffffff") : hex("#333333"));
    button->setBackgroundColor(blue ? hex("#2089FE") : hex("#ffffff"));
    button->setTag(tag);
    // The button owns its action, so the action refers back to it weakly; a shared pointer would
    // keep the button alive for good.
    std::weak_ptr<Button> weak = button;
    button->addAction([weak, action = std::move(action)] {
        if (auto self = weak.lock())
            action(*self);
    });
    // Added before it is returned, because the callers anchor the button to its parent straight
    // away.
    panel.addSubview(button);
    return button;
}

} // namespace

// Builds everything before any shared pointer owns the view, so shared_from_this() cannot be used
// in here. Handlers made during the build capture plain `this`; openAgreement() takes its weak
// pointer only at the tap.
JOVAgreeTipsView::JOVAgreeTipsView()
{
    setFrame(JOVDeviceFacts::screenBounds());
    setBackgroundColor(JOVToolClass::getColorWithHexString("#000000", 0.6));
    setMainView();
}

void JOVAgreeTipsView::setMainView()
{
    // All three panels exist from the start, so moving between them only hides and shows, and
    // showPanel() never meets a null panel.
    buildNoticePanel();
    buildAskAgainPanel();
    buildQuitPanel();
}

void JOVAgreeTipsView::buildNoticePanel()
{
    baseTips1View = makePanel(*this, 914, 1450);

    auto title = View::make<Label>();
    labelText(*title, "温馨提示", hex("#333333"), whole(JOVToolClass::sizeWithPX(58)), "PingFang-SC-Heavy");
    title->setTextAlignment(platform::graphics::TextAlignment::center);
    baseTips1View->addSubview(title);
    title->anchors().left(parent().left()).right(parent().right()).top(parent().top()).height(h(180));

    m_notice = View::make<Label>();
    m_notice->setNumberOfLines(0);
    m_notice->setLineBreakMode(platform::graphics::LineBreakMode::wordWrap);
    // The label lives in this view: its handler cannot outlive it.
    m_notice->setOnLinkTap([this](const std::string& name) { openAgreement(name == privacyLink); });
    // Filled at once from whatever is stored, so there is a text to read even before the record
    // has come.
    fillNotice(*m_notice);
    // The agreements may still be on their way: their titles show once they come.
    if (!LaunchRecords::agreements().hasArrived()) {
        // The callback captures the label weakly and not the view, so it does nothing if the
        // consent has gone before the record comes.
        LaunchRecords::agreements().whenArrived(
            [notice = std::weak_ptr<Label>(m_notice)] {
                if (auto shown = notice.lock())
                    fillNotice(*shown);
            },
            SharedRecordRequest::Failure::quiet);
    }
    baseTips1View->addSubview(m_notice);
    // The text takes the space between the title, which ends at 180, and the first button at 1100,
    // so it is 920 high.
    m_notice->anchors()
        .left(parent().left(), w(60))
        .right(parent().right(), -w(60))
        .top(parent().top(), h(180))
        .height(h(1100 - 180));

    // One handler serves both buttons and tells them apart by tag: here 0 agrees and 1 declines.
    auto onTap = [this](const Button& button) { clickAgreeBtn(button); };
    auto agreeButton = makeButton(*baseTips1View, "同意", true, 44, 0, onTap);
    buttonRadiusPT(*agreeButton, whole(h(114) / 2));
    agreeButton->anchors()
        .top(parent().top(), h(1100))
        .left(parent().left(), w(152))
        .right(parent().right(), -w(152))
        .height(h(114));
    auto declineButton = makeButton(*baseTips1View, "不同意", false, 44, 1, onTap);
    buttonRadiusPT(*declineButton, whole(h(114) / 2), hex("#DDDDDD"), whole(w(3)));
    // The top is 1264, 50 below the agree button; the button ends at 1378 and leaves 72 of the
    // panel's 1450 free.
    declineButton->anchors()
        .top(parent().top(), h(1100 + 114 + 50))
        .left(parent().left(), w(152))
        .right(parent().right(), -w(152))
        .height(h(114));
}

// Rebuilds the whole text and both links from the stored record, so it can be called again at any
// time to replace an older text.
void JOVAgreeTipsView::fillNotice(Label& label)
{
    const auto agreements = JOVLoginInfoTools::getJOVUserProtocolModel();
    const Text privacyTitle = agreements->privacy_title;
    const Text agreementTitle = agreements->post_title;
    // A title the record lacks is replaced by a general name, so the sentence stays whole and its
    // link still has text to sit on.
    const std::string privacyShown = privacyTitle.isEmpty() ? "《隐私政策》" : "《" + privacyTitle.str() + "》";
    const std::string agreementShown = agreementTitle.isEmpty() ? "《用户注册协议》" : "《" + agreementTitle.str() + "》";
    const std::string text = FormatText::fill(noticeFormat, { privacyShown, agreementShown });

    TextAttributes style;
    style.font = Font::named("PingFangSC-Regular", JOVToolClass::sizeWithPX(34));
    style.color = hex("#333333");
    platform::graphics::ParagraphStyle paragraph;
    paragraph.lineSpacing = h(20);
    style.paragraph = paragraph;
    AttributedString notice(text, style);
    // Makes the first place where `shown` occurs in the text a link. find() gives a byte offset
    // while attribute ranges count UTF-16 units, so both numbers are converted: "《隐私政策》" is 18
    // bytes in UTF-8 but 6 units.
    auto addLink = [&](const std::string& shown, const std::string& name) {
        const auto at = text.find(shown);
        if (at == std::string::npos)
            return;
        TextAttributes link;
        link.color = hex("#2089FE");
        // This name is what the label's link handler receives; there, any name but privacyLink
        // means the user agreement.
        link.link = name;
        notice.addAttributes({ platform::core::Utf16::unitOffset(text, at), platform::core::Utf16::length(shown) }, link);
    };
    addLink(privacyShown, privacyLink);
    addLink(agreementShown, agreementLink);
    label.setAttributedText(notice);
}

// The agreement as the server names it, read at the tap: before it has come, the page opens once it
// does.
void JOVAgreeTipsView::openAgreement(bool privacy)
{
    // The wait can end after the view is gone, hence the weak pointer. The cast is needed because
    // shared_from_this() returns the base type.
    std::weak_ptr<JOVAgreeTipsView> weak = std::static_pointer_cast<JOVAgreeTipsView>(shared_from_this());
    m_agreementWait.run(LaunchRecords::agreements(), [weak, privacy] {
        auto self = weak.lock();
        // A consent answered meanwhile opens nothing over the app.
        if (!self || !self->superview())
            return;
        // The titles too, when they came with this tap.
        fillNotice(*self->m_notice);
        // Read inside the callback, not at the tap, so that it holds the record that was waited
        // for.
        const auto agreements = JOVLoginInfoTools::getJOVUserProtocolModel();
        // The page opens over the consent, which stays as it is beneath.
        auto page = JOVAgreeWKWebView::initWithTitleStr(privacy ? agreements->privacy_title.str() : agreements->post_title.str(),
            privacy ? agreements->privacy_url.str() : agreements->url.str());
        // Without a key window the page is dropped and nothing opens.
        if (auto window = platform::core::Application::current().keyWindow())
            window->addSubview(page);
    });
}

void JOVAgreeTipsView::buildAskAgainPanel()
{
    baseTips2View = makePanel(*this, 878, 588);
    // Only the notice starts visible; this panel and the quit panel wait for showPanel().
    baseTips2View->setHidden(true);

    auto title = View::make<Label>();
    labelText(*title, "您需要同意本隐私权政\n策才能继续使用", hex("#222222"), whole(JOVToolClass::sizeWithPX(48)), "PingFang-SC-Bold");
    title->setTextAlignment(platform::graphics::TextAlignment::center);
    title->setNumberOfLines(2);
    baseTips2View->addSubview(title);
    title->anchors().centerX(parent().centerX()).top(parent().top(), h(66));

    auto text = View::make<Label>();
    labelText(*text, "若您不同意隐私政策，很遗憾我们将\n无法为您提供服务", hex("#999999"), whole(JOVToolClass::sizeWithPX(40)),
        "PingFang-SC-Medium");
    text->setTextAlignment(platform::graphics::TextAlignment::center);
    text->setNumberOfLines(2);
    baseTips2View->addSubview(text);
    text->anchors().center(parent());

    // The tags mean the opposite of those on the notice: here 0 declines and 1 agrees. Swapping
    // them would store a consent the user refused.
    auto onTap = [this](const Button& button) { clickAgree2Btn(button); };
    auto stillNo = makeButton(*baseTips2View, "仍不同意", false, 42, 0, onTap);
    buttonRadiusPT(*stillNo, whole(h(114) / 2), hex("#DDDDDD"), whole(w(3)));
    stillNo->anchors().top(parent().top(), h(406)).left(parent().left(), w(60)).width(w(348)).height(h(114));
    auto agreeButton = makeButton(*baseTips2View, "同意", true, 42, 1, onTap);
    buttonRadiusPT(*agreeButton, whole(h(114) / 2), hex("#2089FE"), whole(w(3)));
    // The two buttons fill the 878 wide panel evenly: 60 margin, 348 button, 62 gap, 348 button,
    // 60 margin.
    agreeButton->anchors().top(parent().top(), h(406)).left(parent().left(), w(470)).width(w(348)).height(h(114));
}

void JOVAgreeTipsView::buildQuitPanel()
{
    baseTips3View = makePanel(*this, 878, 434);
    baseTips3View->setHidden(true);

    auto title = View::make<Label>();
    labelText(*title, "亲，要不要再想想？", hex("#222222"), whole(JOVToolClass::sizeWithPX(48)), "PingFang-SC-Bold");
    baseTips3View->addSubview(title);
    title->anchors().centerX(parent().centerX()).top(parent().top(), h(110));

    // Here tag 0 quits and tag 1 goes back to the notice; neither stores anything.
    auto onTap = [this](const Button& button) { clickAgree3Btn(button); };
    auto quit = makeButton(*baseTips3View, "退出应用", false, 42, 0, onTap);
    buttonRadiusPT(*quit, whole(h(114) / 2), hex("#DDDDDD"), whole(w(3)));
    quit->anchors().top(parent().top(), h(250)).left(parent().left(), w(60)).width(w(348)).height(h(114));
    auto again = makeButton(*baseTips3View, "再次查看", true, 42, 1, onTap);
    buttonRadiusPT(*again, whole(h(114) / 2), hex("#2089FE"), whole(w(3)));
    again->anchors().top(parent().top(), h(250)).left(parent().left(), w(470)).width(w(348)).height(h(114));
}

void JOVAgreeTipsView::showPanel(const std::shared_ptr<View>& panel)
{
    // Compares pointers, so `panel` must be one of the three; anything else would hide them all
    // and leave only the dimmed background.
    for (const auto& each : { baseTips1View, baseTips2View, baseTips3View })
        each->setHidden(each != panel);
}

void JOVAgreeTipsView::clickAgreeBtn(const Button& button)
{
    if (button.tag() == 0)
        agree();
    else
        showPanel(baseTips2View);
}

void JOVAgreeTipsView::clickAgree2Btn(const Button& button)
{
    if (button.tag() == 0)
        showPanel(baseTips3View);
    else
        agree();
}

void JOVAgreeTipsView::clickAgree3Btn(const Button& button)
{
    if (button.tag() == 0) {
        // An orderly exit: nothing is stored and the block does not run.
        platform::core::Application::current().terminate(0);
        return;
    }
    // Back at the start, so the panels form a loop that the user leaves only by agreeing or
    // quitting.
    showPanel(baseTips1View);
}

void JOVAgreeTipsView::agree()
{
    // The block or the removal may release the last other owner of the view; this keeps it alive
    // until the function ends.
    auto keep = shared_from_this();
    // Stored before the block runs, so code started by the block already finds the consent.
    JOVLoginInfoTools::saveUserAgreeTipsStatus("1");
    // Emptied before the call, so the block runs at most once even if agree() is entered again. A
    // missing block is allowed: the view is still removed.
    if (auto block = std::exchange(m_block, nullptr))
        block();
    removeFromSuperview();
}
