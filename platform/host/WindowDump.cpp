/*
 * Turns the state of a driven window into one JSON document. make() gathers it from the
 * WindowDriver, from the current Application, Pasteboard and Environment, and from view(), which
 * walks the tree recursively; write() serializes the result and puts it in a file. Nothing here
 * pumps the run loop, so a caller that wants the effect of pending work must pump first.
 * WindowDriver is for the main thread only, and so is a dump made from it.
 */
#include "platform/host/WindowDump.h"

#include "platform/core/Application.h"
#include "platform/core/Environment.h"
#include "platform/core/FileIO.h"
#include "platform/core/Pasteboard.h"
#include "platform/core/SafeJson.h"
#include "platform/sdk/AlipayApi.h"
#include "platform/sdk/QQApi.h"
#include "platform/sdk/WechatApi.h"
#include "platform/web/WebView.h"
#include "platform/core/SecretTexts.h"
#include "platform/host/WindowDriver.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace platform::host {

// Depth first, a parent before its children, in the order of subviews(). Hidden views and what
// they hold are kept, with their flags, so a reader must check "hidden" and "alpha" on the
// ancestors too.
nlohmann::ordered_json WindowDump::view(const ui::View& view)
{
    const ui::Rect frame = view.frame();
    // The library makes an object of a list whose entries are all pairs starting with a string;
    // the four frame numbers do not fit that and stay an array: origin (10, 20) and size 100 by 44
    // give [10, 20, 100, 44].
    nlohmann::ordered_json node {
        { "class", view.className() },
        { "frame", { frame.origin.x, frame.origin.y, frame.size.width, frame.size.height } },
        { "text", core::SecretTexts::maskedIfInstalled(view.visibleText()) },
        { "hidden", view.isHidden() },
        { "alpha", view.alpha() },
    };
    // Made an array up front because a default json value is null: a view without subviews gets []
    // and readers can loop without a check.
    auto children = nlohmann::ordered_json::array();
    for (const auto& child : view.subviews())
        children.push_back(WindowDump::view(*child));
    // The qualified name in the loop above is needed, since the parameter `view` hides the method.
    node["children"] = std::move(children);
    return node;
}

nlohmann::ordered_json WindowDump::sdk()
{
    auto& environment = core::Environment::current();
    // An SDK that existing() does not find gets no key at all: with only QQ there, the result has
    // "qq" alone, and with none it is {} rather than null.
    nlohmann::ordered_json asked = nlohmann::ordered_json::object();
    if (const auto qq = environment.existing<sdk::QQApi>()) {
        auto messages = nlohmann::ordered_json::array();
        for (const auto& message : qq->sentMessages())
            messages.push_back({ { "url", message.url }, { "title", message.title }, { "toQzone", message.toQzone } });
        asked["qq"] = { { "registered", qq->isRegistered() }, { "authorizations", qq->authorizeCount() },
            { "newsMessages", std::move(messages) } };
    }
    if (const auto wechat = environment.existing<sdk::WechatApi>()) {
        auto payments = nlohmann::ordered_json::array();
        for (const auto& payment : wechat->payRequests())
            payments.push_back({ { "partnerId", payment.partnerId }, { "prepayId", payment.prepayId } });
        auto messages = nlohmann::ordered_json::array();
        for (const auto& message : wechat->sentMessages())
            messages.push_back({ { "url", message.webpageUrl }, { "title", message.title }, { "scene", message.scene } });
        // The number of requests, not the requests themselves, to match the count under "qq".
        asked["wechat"] = { { "registered", wechat->isRegistered() }, { "authorizations", wechat->authRequests().size() },
            { "payments", std::move(payments) }, { "messages", std::move(messages) } };
    }
    if (const auto alipay = environment.existing<sdk::AlipayApi>()) {
        auto payments = nlohmann::ordered_json::array();
        for (const auto& payment : alipay->payRequests())
            payments.push_back({ { "order", payment.orderString }, { "scheme", payment.scheme } });
        asked["alipay"] = { { "payments", std::move(payments) }, { "pending", alipay->isPaymentPending() } };
    }
    return asked;
}

nlohmann::ordered_json WindowDump::make(const WindowDriver& driver)
{
    // ordered_json keeps insertion order, so the order of the assignments below is the order of
    // keys in the file.
    nlohmann::ordered_json dump;
    const ui::ViewController* top = driver.topScreen();
    // Both branches must have one type, hence the empty json, which is written as null.
    dump["topScreen"] = top ? nlohmann::ordered_json(top->className()) : nlohmann::ordered_json();

    if (ui::TabBarController* tabs = driver.tabBarController()) {
        auto titles = nlohmann::ordered_json::array();
        // Titles follow the order of the controllers, so selectedIndex can be read against them.
        for (const auto& child : tabs->viewControllers())
            titles.push_back(ui::TabBarController::itemOf(*child).title());
        dump["tabs"] = { { "titles", std::move(titles) }, { "selectedIndex", tabs->selectedIndex() } };
    } else {
        dump["tabs"] = nullptr;
    }

    auto overlays = nlohmann::ordered_json::array();
    for (ui::View* overlay : driver.overlays()) {
        // An overlay is dropped only for its own hidden flag; one that shows no text is still
        // listed, with empty "texts".
        if (overlay->isHidden())
            continue;
        auto texts = driver.visibleTexts(overlay);
        for (auto& text : texts)
            text = core::SecretTexts::maskedIfInstalled(std::move(text));
        overlays.push_back({ { "class", overlay->className() }, { "texts", std::move(texts) } });
    }
    dump["overlays"] = std::move(overlays);

    auto opened = nlohmann::ordered_json::array();
    for (const auto& request : core::Application::current().openedURLs())
        opened.push_back(core::SecretTexts::maskedIfInstalled(request.url));
    dump["openedURLs"] = std::move(opened);

    const auto& pasteboard = core::Pasteboard::current().string();
    // Null means that the pasteboard holds no string; an empty one is still written as a string.
    dump["pasteboard"] = pasteboard ? nlohmann::ordered_json(core::SecretTexts::maskedIfInstalled(*pasteboard)) : nlohmann::ordered_json();
    dump["sdk"] = sdk();
    if (const web::WebView* page = driver.onScreenPage()) {
        auto scripts = nlohmann::ordered_json::array();
        for (const auto& script : page->evaluatedScripts())
            scripts.push_back(script);
        dump["page"] = { { "url", core::SecretTexts::maskedIfInstalled(page->url()) }, { "evaluatedScripts", std::move(scripts) } };
    } else {
        dump["page"] = nullptr;
    }

    const auto window = driver.window();
    dump["window"] = window ? view(*window) : nlohmann::ordered_json();
    return dump;
}

bool WindowDump::write(const WindowDriver& driver, const std::filesystem::path& path)
{
    // A text on screen that is not UTF-8 (one cut in the middle of a character, say) is written with
    // U+FFFD in place of its stray bytes rather than losing the whole dump.
    const auto text = core::SafeJson::write(make(driver), 2);
    // When serializing yields nothing, the && stops before the file is touched and the answer is
    // false.
    return text && core::FileIO::writeAtomically(path, *text + "\n");
}

} // namespace platform::host
