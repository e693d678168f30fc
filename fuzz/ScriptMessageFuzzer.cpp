// Any message a page can post: a name the page may use (chosen by the first byte) and any body.
#include "foundation/store/JOVLoginInfoTools.h"
#include "fuzz/LastingEnvironment.h"
#include "platform/core/SafeJson.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/NavigationController.h"
#include "platform/web/WebView.h"
#include "web/JOVTabTransViewController.h"
#include "web/JOVWkWebViewVC.h"
#include "web/WebBridgeMessage.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The order counts, because an input picks its name by position. Inserting, removing or moving an
// entry makes saved inputs post other messages than they did before.
const char* const names[] = {
    WebBridgeMessage::gameGoBack, WebBridgeMessage::zadav_finishPage, WebBridgeMessage::exchangeResult,
    WebBridgeMessage::historyBack, WebBridgeMessage::wxAppPay, WebBridgeMessage::zfbAppPay,
    WebBridgeMessage::zadav_shareFriends, WebBridgeMessage::shareRegister, WebBridgeMessage::sy_small_serviceQQ,
    WebBridgeMessage::chatQQGroup, WebBridgeMessage::sy_app_kzkf_url, WebBridgeMessage::kefuPhone,
    WebBridgeMessage::launcherWX, WebBridgeMessage::zadav_toCertificate, WebBridgeMessage::zadav_toAddress,
    WebBridgeMessage::zadav_toBindPhone, WebBridgeMessage::zadav_toBindMail, WebBridgeMessage::zadav_toChangeHeadImg,
    WebBridgeMessage::zadav_toBindQQ, WebBridgeMessage::zadav_toChangeNickname,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Made once for the process, on the first input, so the login saved here is not repeated for
    // later inputs.
    static auto* environment = [] {
        auto* made = &lastingEnvironment();
        // Logged in, so that the messages that fetch page codes do.
        JOVLoginInfoTools::saveUserInfomationToken({ { "token", "tk-fuzz" } });
        return made;
    }();
    // The environment outlives each input, so requests recorded for the previous one are dropped
    // first, even when this input is empty.
    environment->server().clearRequests();
    if (size == 0)
        return 0;
    // With 20 names, 0x05 picks index 5, zfbAppPay, while 0x85 is 133 and picks 13,
    // zadav_toCertificate. The top bit thus shifts the name as well as choosing the host, yet each
    // half of the byte range still covers every name.
    const std::string name = names[data[0] % std::size(names)];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // Text that does not parse is posted as a JSON string, so no input is wasted for being
    // malformed.
    const auto body = platform::core::SafeJson::parse(text).value_or(nlohmann::json(text));

    platform::testing::UiDriver driver(*environment);
    auto stack = std::make_shared<platform::ui::NavigationController>(std::make_shared<platform::ui::ViewController>());
    driver.boot(stack);
    // The two kinds of host take different names; the top bit picks one.
    std::shared_ptr<platform::ui::ViewController> page;
    // A plain pointer to the same object that page owns; it gives both kinds of host one way to
    // reach their web view.
    WebPageHost* host = nullptr;
    if (data[0] & 0x80) {
        auto trade = std::make_shared<JOVTabTransViewController>();
        trade->setWebUrl(JOVTabTransViewController::sitePath);
        host = trade.get();
        page = trade;
    } else {
        auto general = std::make_shared<JOVWkWebViewVC>();
        general->setUrlStr("https://box.example/page");
        host = general.get();
        page = general;
    }
    stack->pushViewController(page, false);
    driver.pump();
    // A host without a web view after the push and the pump gets no message, and the input just
    // ends.
    if (host->wkWebview())
        host->wkWebview()->deliverScriptMessage(name, body);
    environment->advance(2);
    return 0;
}
