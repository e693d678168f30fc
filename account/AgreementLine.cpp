/*
 * Builds the agreement line of a form and opens the page behind each of its halves. show() calls
 * addNow() at once or leaves a callback that calls it when the record comes; either way the caller
 * gets the views through `added`, and only if a line was made. Both addNow() and open() read the
 * record afresh from JOVLoginInfoTools. The zone's tag links the two ends: `onTap` receives the
 * button that carries it, and open() takes it to choose the page.
 */
#include "account/AgreementLine.h"

#include "foundation/net/LaunchRecords.h"
#include "foundation/net/SharedRecordRequest.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/Utf16Text.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "web/JOVWkWebViewVC.h"

using namespace platform::ui;
using namespace design;

namespace {

AgreementLine::Added addNow(View& form, const std::shared_ptr<Button>& mainButton, const std::function<void(const Button&)>& onTap)
{
    const auto protocol = JOVLoginInfoTools::getJOVUserProtocolModel();
    // The empty result has a null `line`, which show() tests before it calls `added`.
    if (protocol->privacy_title.isEmpty() || protocol->post_title.isEmpty())
        return {};
    AgreementLine::Added added;
    auto agreement = View::make<Label>();
    const std::string text = "继续即表示同意《" + protocol->privacy_title.str() + "》与《" + protocol->post_title.str() + "》";
    labelText(*agreement, text, hex("#2089FE"), fontPt(40), "PingFang-SC-Medium");
    auto styled = JOVToolClass::mutAttStrWithBaseStr(text, "与", hex("#666666"));
    platform::graphics::TextAttributes grey;
    grey.color = hex("#666666");
    // Attribute ranges count UTF-16 units, not bytes: the lead-in is 7 units long but 21 bytes in
    // UTF-8. The text starts out blue, and turning this part grey leaves the titles standing out.
    styled.addAttributes({ 0, Utf16Text::length("继续即表示同意") }, grey);
    agreement->setAttributedText(std::move(styled));
    form.addSubview(agreement);
    agreement->anchors().left(of(mainButton).left()).right(of(mainButton).right()).top(of(mainButton).bottom(), h(60)).height(h(52));
    added.line = agreement;

    const double half = JOVDeviceFacts::screenBounds().size.width / 2;
    // The zones split the screen's width, not the text: on a screen 400 wide, tag 0 covers 0 to
    // 200 and tag 1 covers 200 to 400, wherever the titles fall.
    for (const int tag : { 0, 1 }) {
        auto area = View::make<Button>();
        area->setTag(tag);
        // Held weakly because the button owns the action.
        std::weak_ptr<Button> sender = area;
        area->addAction([sender, onTap] {
            if (auto tapped = sender.lock())
                onTap(*tapped);
        });
        form.addSubview(area);
        area->anchors().left(parent().left(), tag * half).width(half).top(of(agreement).top()).bottom(of(agreement).bottom());
        added.zones.push_back(area);
    }
    return added;
}

} // namespace

void AgreementLine::show(View& form, const std::shared_ptr<Button>& mainButton, std::function<void(const Button&)> onTap,
    std::function<void(Added)> added)
{
    auto& agreements = LaunchRecords::agreements();
    if (agreements.hasArrived()) {
        if (auto made = addNow(form, mainButton, onTap); made.line)
            added(std::move(made));
        return;
    }
    // What the form shows of it is no action of the user's: a failed request shows nothing here.
    std::weak_ptr<View> weakForm = form.shared_from_this();
    // The wait may outlast the screen, so the callback keeps neither the form nor the button alive
    // and builds nothing when either is gone.
    std::weak_ptr<Button> weakButton = mainButton;
    agreements.whenArrived(
        [weakForm, weakButton, onTap = std::move(onTap), added = std::move(added)] {
            auto shownForm = weakForm.lock();
            auto button = weakButton.lock();
            if (!shownForm || !button)
                return;
            if (auto made = addNow(*shownForm, button, onTap); made.line)
                added(std::move(made));
        },
        SharedRecordRequest::Failure::quiet);
}

void AgreementLine::open(ViewController& screen, int tag)
{
    const auto protocol = JOVLoginInfoTools::getJOVUserProtocolModel();
    auto page = std::make_shared<JOVWkWebViewVC>();
    page->setWkWebViewType(WkWebViewType::url);
    // Any tag other than 0 opens the user agreement.
    if (tag == 0) {
        page->setUrlStr(protocol->privacy_url.str());
        page->setTitleStr(protocol->privacy_title.str());
    } else {
        page->setUrlStr(protocol->url.str());
        page->setTitleStr(protocol->post_title.str());
    }
    // A screen outside a navigation stack opens nothing.
    if (auto* navigation = screen.navigationController())
        navigation->pushViewController(page, true);
}
