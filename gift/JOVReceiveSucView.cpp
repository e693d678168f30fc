/*
 * Puts up the overlay that shows a claimed gift's code. A claim reply goes through
 * showForClaimReply to showForCode, which checks the code and the window before it builds
 * anything; the constructor then lays out the card with its code, copy button, gifts line and
 * close button. The three tap handlers end by taking the overlay off its superview, the copy
 * handler only after a successful copy. As that superview is the only owner, the actions hold a
 * shared pointer while they run.
 */
#include "gift/JOVReceiveSucView.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "gift/GiftCodeCopy.h"
#include "gift/JOVMyGiftVC.h"
#include "platform/core/Application.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

using namespace platform::ui;
using namespace design;

namespace {

int wholeFontSize(int px)
{
    return whole(JOVToolClass::sizeWithPX(px));
}

std::string codeText(const Text& novice)
{
    std::string text = JOVReceiveSucView::codeFormat;
    // Swaps the two characters "%@" for the code: "AB12" gives "激活码 :AB12". The marker has to stay
    // in codeFormat, since replace throws when find comes back with nothing. A "%@" inside the
    // code itself is left alone.
    return text.replace(text.find("%@"), 2, novice.str());
}

} // namespace

std::shared_ptr<JOVReceiveSucView> JOVReceiveSucView::initWithGiftNovice(const Text& novice)
{
    return View::make<JOVReceiveSucView>(novice);
}

bool JOVReceiveSucView::showForClaimReply(const nlohmann::json& reply)
{
    const auto& data = RequestHttpEngine::dataDicWithData(ResponseEnvelope::data(reply));
    // A reply without a usable code is not caught here; showForCode turns an empty one down and
    // returns false.
    return showForCode(JsonRecord::textOfEntry(data, "novice"));
}

bool JOVReceiveSucView::showForCode(const Text& novice)
{
    auto window = platform::core::Application::current().keyWindow();
    // Tested before the view is made: without a window nothing would own the pop-up, and it would
    // vanish as soon as this function returned.
    if (novice.isEmpty() || !window)
        return false;
    window->addSubview(initWithGiftNovice(novice));
    return true;
}

JOVReceiveSucView::JOVReceiveSucView(const Text& novice)
    : JOVBaseView(JOVDeviceFacts::screenBounds())
    , m_noviceStr(novice)
{
    // The 0.4 makes the background see-through, so the screen below is dimmed and not hidden.
    setBackgroundColor(JOVToolClass::getColorWithHexString("#333333", 0.4));
    setMainView();
}

void JOVReceiveSucView::setMainView()
{
    // The buttons live inside the pop-up, so it is there whenever they are tapped; each action keeps
    // it alive while it removes itself from the only owner it has.
    auto act = [this](void (JOVReceiveSucView::*action)()) {
        // The member pointer is copied into the returned action, because act and its parameter are
        // gone by the time of a tap.
        return [this, action] {
            auto keep = shared_from_this();
            (this->*action)();
        };
    };

    auto card = View::make();
    viewRadiusPT(*card, whole(h(20)), hex("#ffffff"));
    addSubview(card);
    card->anchors().center(parent()).width(w(924)).height(h(520));

    auto title = View::make<Label>();
    labelText(*title, "领取成功！", hex("#2089FE"), wholeFontSize(54));
    title->setTextAlignment(platform::graphics::TextAlignment::center);
    card->addSubview(title);
    title->anchors().top(parent().top(), h(76)).left(parent().left()).right(parent().right()).height(h(54));

    auto giftLine = View::make<Button>();
    auto styled = JOVToolClass::mutAttStrWithBaseStr(myGiftsLine, "[我的礼包]", hex("#2089FE"));
    platform::graphics::TextAttributes base;
    base.color = hex("#666666");
    base.font = platform::graphics::Font::named("PingFang-SC-Regular", JOVToolClass::sizeWithPX(36));
    styled.setBaseAttributes(base);
    giftLine->setAttributedTitle(styled);
    // The whole line is one button, so a tap beside the bracketed words opens the gifts too.
    giftLine->addAction(act(&JOVReceiveSucView::clickGiftBtn));
    card->addSubview(giftLine);
    giftLine->anchors().top(of(title).bottom(), h(46)).left(of(title).left()).right(of(title).right()).height(h(42));

    auto codeBox = View::make();
    viewRadiusPT(*codeBox, whole(h(8)), hex("#F2F2F2"));
    card->addSubview(codeBox);
    // From the card's top, in design units: the title ends at 76 + 54 = 130, the gifts line at 130
    // + 46 + 42 = 218, and this box at 218 + 28 + 102 = 348. The close button starts at 520 - 122
    // = 398, which leaves a gap of 50; a taller part here has to fit into it.
    codeBox->anchors().top(of(giftLine).bottom(), h(28)).left(parent().left(), w(54)).right(parent().right(), -w(54)).height(h(102));

    // Added before the code so that the code can end short of it; the box's clipping rounds its
    // right corners.
    auto copy = View::make<Button>();
    buttonTitle(*copy, "复制", wholeFontSize(44), hex("#ffffff"));
    copy->setBackgroundColor(hex("#2089FE"));
    copy->addAction(act(&JOVReceiveSucView::clickCopyBtn));
    codeBox->addSubview(copy);
    copy->anchors().right(parent().right()).top(parent().top()).bottom(parent().bottom()).width(w(156));

    auto code = View::make<Label>();
    labelText(*code, codeText(m_noviceStr), hex("#666666"), wholeFontSize(36));
    code->setNumberOfLines(1);
    codeBox->addSubview(code);
    // The right edge follows the copy button, so a long code on its single line ends 30 units
    // before the button and does not run under it.
    code->anchors().left(parent().left(), w(30)).right(of(copy).left(), -w(30)).top(parent().top()).bottom(parent().bottom());

    auto exit = View::make<Button>();
    buttonTitle(*exit, "关闭", wholeFontSize(44), hex("#333333"));
    exit->addAction(act(&JOVReceiveSucView::clickExitBtn));
    card->addSubview(exit);
    exit->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom()).height(h(122));

    auto divider = View::make();
    divider->setBackgroundColor(hex("#EDEEEF"));
    card->addSubview(divider);
    // Added after the close button, whose top edge places it and over which it is drawn.
    divider->anchors().left(parent().left()).right(parent().right()).top(of(exit).top()).height(h(3));
}

void JOVReceiveSucView::clickCopyBtn()
{
    if (GiftCodeCopy::copyCode(m_noviceStr))
        removeFromSuperview();
}

void JOVReceiveSucView::clickGiftBtn()
{
    // With no navigation controller to push onto, the gifts screen is skipped, yet the pop-up
    // still closes.
    if (auto* navigation = bNavPushVC())
        navigation->pushViewController(std::make_shared<JOVMyGiftVC>(), true);
    removeFromSuperview();
}

void JOVReceiveSucView::clickExitBtn()
{
    removeFromSuperview();
}
