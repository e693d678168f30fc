#include "web/WebPageHost.h"

#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/net/SYGetBaseSettingTools.h"
#include "platform/core/Log.h"
#include "platform/core/SecretTexts.h"
#include "platform/net/Url.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVToolClass.h"
#include "platform/web/WebView.h"
#include "web/AuthCodeHandOffURL.h"
#include "web/WebBridgeMessage.h"
#include "web/WebLinkRules.h"
#include "account/JOVBindPhoneOrEmailVC.h"
#include "account/JOVCeritifitionVC.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "mine/JOVMyAddressVC.h"
#include "platform/core/Application.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "web/JOVShareView.h"
#include "web/RecoveringWebView.h"
#include "web/WebPageFailureView.h"
#include "web/ShareTarget.h"
#include "web/ZHALiPayManager.h"
#include "web/ZHQQManager.h"
#include "web/ZHWechatManager.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr double homeIndicatorTop = 34;
constexpr double homeIndicatorHeightCut = 48;

} // namespace

platform::graphics::Rect WebPageHost::frameClearOfHomeIndicator()
{
    const auto screen = JOVDeviceFacts::screenBounds();
    if (!JOVDeviceFacts::isHomeIndicatorDevice())
        return screen;
    return { 0, homeIndicatorTop, screen.width(), screen.height() - homeIndicatorHeightCut };
}

namespace {

std::string masked(const std::string& address)
{
    return platform::core::SecretTexts::maskedIfInstalled(address);
}

} // namespace

// Stands between the web view's content controller and the host: a message from a page, or from a
// frame inside it, that is not the operator's ends here.
class WebPageHost::OperatorGate final : public platform::web::ScriptMessageHandler {
public:
    explicit OperatorGate(std::weak_ptr<WebPageHost> host)
        : m_host(std::move(host))
    {
    }

    void didReceiveScriptMessage(platform::web::UserContentController& controller,
        const platform::web::ScriptMessage& message) override
    {
        auto host = m_host.lock();
        if (!host)
            return;
        const std::string ignored = "a page's message \"" + message.name + "\" was ignored: ";
        if (!host->isOperatorPage(message.pageURL)) {
            platform::core::Log::warning(ignored + masked(message.pageURL) + " is not the operator's page");
            return;
        }
        if (!host->isOperatorPage(message.frameOrigin)) {
            platform::core::Log::warning(ignored + "it came from a frame of " + masked(message.frameOrigin)
                + " inside the operator's page");
            return;
        }
        host->didReceiveScriptMessage(controller, message);
    }

private:
    std::weak_ptr<WebPageHost> m_host;
};

bool WebPageHost::isOperatorPage(const std::string& url) const
{
    // Origins as the engine reads the addresses: an address another reader takes for the operator's
    // site is not enough.
    const std::string origin = platform::net::Url::origin(url);
    if (origin == "null")
        return false;
    if (origin == platform::net::Url::origin(SYGetBaseSettingTools::getAPPBaseURLStr()))
        return true;
    const auto handedOut = handedOutAddresses();
    return std::any_of(handedOut.begin(), handedOut.end(),
        [&](const std::string& address) { return origin == platform::net::Url::origin(address); });
}

bool WebPageHost::mayLeaveAppFrom(const platform::web::NavigationSource& source) const
{
    const std::string refused = "a link that leaves the app was refused: ";
    if (source.pageURL.empty()) {
        platform::core::Log::warning(refused + "no page asked for it");
        return false;
    }
    if (!isOperatorPage(source.pageURL)) {
        platform::core::Log::warning(refused + masked(source.pageURL) + " is not the operator's page");
        return false;
    }
    if (!isOperatorPage(source.frameOrigin)) {
        platform::core::Log::warning(refused + (source.frameOrigin.empty() ? "the page cannot tell which of its frames asked for it"
                                                                           : "a frame of " + masked(source.frameOrigin) + " asked for it"));
        return false;
    }
    return true;
}

std::optional<std::string> WebPageHost::addressFromPage(const std::string& url, const std::string& messageName) const
{
    const auto parts = platform::net::Url::parse(url);
    if (parts && (parts->scheme == "http" || parts->scheme == "https") && !parts->hasCredentials && isOperatorPage(parts->href))
        return parts->href;
    platform::core::Log::warning("a page's message \"" + messageName + "\" was refused: " + masked(url)
        + " is no address of the operator's");
    return std::nullopt;
}

void WebPageHost::openNewWindowHere(platform::web::WebView& webView, const platform::web::NavigationAction& action,
    platform::web::NavigationDecisionHandler decisionHandler)
{
    decisionHandler(platform::web::NavigationActionPolicy::cancel);
    webView.load(action.request, action.source);
}

bool WebPageHost::refusesToLeave(const platform::web::NavigationAction& action, bool handedOn) const
{
    return (handedOn || WebLinkRules::leavesTheApp(action.request.url)) && !mayLeaveAppFrom(action.source);
}

WebPageHost::~WebPageHost()
{
    // The web view may outlive its host (someone else may hold it); its names must not.
    if (m_wkWebview)
        WebBridgeMessage::unregisterNames(*m_wkWebview, m_scriptMessageNames);
}

void WebPageHost::adoptWebView(std::shared_ptr<platform::web::WebView> webView, const std::shared_ptr<WebPageHost>& self,
    std::vector<std::string> names)
{
    m_wkWebview = std::move(webView);
    m_self = self;
    m_scriptMessageNames = std::move(names);
    m_wkWebview->setUIDelegate(self);
    m_wkWebview->setNavigationDelegate(self);
    m_wkWebview->setBackgroundColor(JOVToolClass::getColorWithHexString("#ffffff", 1));
    m_gate = std::make_shared<OperatorGate>(self);
    WebBridgeMessage::registerNames(*m_wkWebview, m_gate, m_scriptMessageNames);
}

void WebPageHost::requestForkUserGetAuthCode()
{
    if (m_self.expired())
        return;
    const std::string token = JOVLoginInfoTools::getUserInfomationToken().str();
    if (!token.empty() && m_codeRequestInFlightFor == token)
        return;
    // Also without a token: a log-out supersedes the request still out.
    m_newestCodeRequest = std::make_shared<const int>(0);
    m_codeRequestInFlightFor.reset();
    if (token.empty())
        return;
    m_codeRequestInFlightFor = token;
    std::weak_ptr<WebPageHost> weak = m_self;
    AuthCodeHandOffURL::requestCode(
        m_newestCodeRequest,
        [weak](const std::string& code) {
            if (auto host = weak.lock())
                host->reloadWebViewWithCode(code);
        },
        [weak] {
            if (auto host = weak.lock())
                host->willShowCodeFailure();
        },
        [weak] {
            // Only the newest request's reply gets here: the next ask is a new request.
            if (auto host = weak.lock())
                host->m_codeRequestInFlightFor.reset();
        },
        [weak] {
            if (auto host = weak.lock())
                host->didReceiveNoPageCode();
        });
}

void WebPageHost::jumpToBizPay(const nlohmann::json& body)
{
    auto wechat = ZHWechatManager::shareInstance();
    // While a payment awaits WeChat's answer the bridge pays nothing, and that payment's page stays
    // the one to hear its end.
    if (!wechat->isPaymentAwaited())
        wechat->setDelegate(std::static_pointer_cast<ZHOauthManagerDelegate>(m_self.lock()));
    wechat->requestWXDataDic(body);
}

void WebPageHost::jumpToZFBPayWithData(const nlohmann::json& body)
{
    auto alipay = ZHALiPayManager::shareInstance();
    if (!alipay->isPaymentAwaited())
        alipay->setDelegate(std::static_pointer_cast<ZHOauthManagerDelegate>(m_self.lock()));
    alipay->requestZFBDataDic(body);
}

void WebPageHost::clickShareWithType(int type)
{
    if (!m_wkWebview)
        return;
    // Put together from the template's two halves: GCC 12 warns falsely of overlapping copies in an
    // in-place replace of a string built from a literal.
    const std::string_view task = shareOutCompleteTask;
    const auto slot = task.find("%@");
    std::string script(task.substr(0, slot));
    script += shareTargetName(type);
    script += task.substr(slot + 2);
    m_wkWebview->evaluateJavaScript(script);
}

void WebPageHost::oauthResult(int, ZHOauthType, const std::string& callBackMsg)
{
    JOVBaseTipsView::showWithTitle(callBackMsg);
}

std::string WebPageHost::bodyTextForm(const nlohmann::json& body)
{
    return JsonRecord::textOf(body).str();
}

void WebPageHost::showShareSheet(const nlohmann::json& body)
{
    const auto field = [&body](const char* key) { return JsonRecord::textOfEntry(body, key).str(); };
    // The link is what the user hands their friends under the app's name.
    std::string link = field("url");
    if (!link.empty()) {
        const auto address = addressFromPage(link, WebBridgeMessage::zadav_shareFriends);
        if (!address)
            return;
        link = *address;
    }
    // A page that asks again while its sheet is up gets the one sheet.
    if (auto shown = m_shareSheet.lock(); shown && shown->window())
        return;
    auto sheet = JOVShareView::initShareViewWithTitle(field("title"), field("logo"), field("decri"),
        JOVShareView::WithURL { link });
    m_shareSheet = sheet;
    std::weak_ptr<WebPageHost> weak = m_self;
    sheet->setBlock([weak](int type) {
        if (auto host = weak.lock())
            host->clickShareWithType(type);
    });
    if (auto window = platform::core::Application::current().keyWindow())
        window->addSubview(std::move(sheet));
}

bool WebPageHost::runSharedMessage(const std::string& name, const nlohmann::json& body)
{
    using M = WebBridgeMessage;
    auto& screen = hostScreen();
    auto* navigation = screen.navigationController();
    const auto push = [navigation](std::shared_ptr<platform::ui::ViewController> page) {
        if (navigation)
            navigation->pushViewController(std::move(page), true);
    };
    if (name == M::wxAppPay) {
        jumpToBizPay(body);
    } else if (name == M::zfbAppPay) {
        jumpToZFBPayWithData(body);
    } else if (name == M::zadav_shareFriends) {
        if (body.is_object())
            showShareSheet(body);
    } else if (name == M::sy_app_kzkf_url) {
        // The empty text stands for the service page of the app information, the server's own.
        const std::string page = bodyTextForm(body);
        if (page.empty())
            ZHQQManager::shareInstance()->clickToServicePageWithURL(page, &screen);
        else if (const auto address = addressFromPage(page, name))
            ZHQQManager::shareInstance()->clickToServicePageWithURL(*address, &screen);
    } else if (name == M::chatQQGroup) {
        ZHQQManager::shareInstance()->launcherQQGroupByNumber(bodyTextForm(body));
    } else if (name == M::zadav_toCertificate) {
        auto page = std::make_shared<JOVCeritifitionVC>();
        page->setReal_name("");
        page->setUserIdCard("");
        push(std::move(page));
    } else if (name == M::zadav_toAddress) {
        push(std::make_shared<JOVMyAddressVC>());
    } else if (name == M::zadav_toBindPhone || name == M::zadav_toBindMail) {
        auto page = std::make_shared<JOVBindPhoneOrEmailVC>();
        page->setIsPhone(name == M::zadav_toBindPhone);
        page->setNumberStr("");
        push(std::move(page));
    } else {
        return false;
    }
    return true;
}

namespace {

// Presents `panel` over `screen` when the screen can show one now; false otherwise.
bool presentPanel(platform::ui::ViewController& screen, std::shared_ptr<platform::ui::AlertController> panel)
{
    if (!screen.isViewLoaded() || !screen.view()->window() || screen.presentedViewController())
        return false;
    screen.presentViewController(std::move(panel), true);
    return true;
}

} // namespace

void WebPageHost::runJavaScriptAlertPanel(platform::web::WebView& webView, const std::string& message,
    std::function<void()> completion)
{
    using namespace platform::ui;
    if (!showsJavaScriptPanels()) {
        UIDelegate::runJavaScriptAlertPanel(webView, message, std::move(completion));
        return;
    }
    auto shared = std::make_shared<std::function<void()>>(
        [hold = holdWhilePanelOpen(), completion = std::move(completion)]() mutable {
            hold.reset();
            completion();
        });
    auto panel = std::make_shared<AlertController>("提示", message, AlertStyle::alert);
    panel->addAction({ "确认", AlertActionStyle::standard, [shared] { (*shared)(); } });
    // A page must never wait for an answer no one can give.
    if (!presentPanel(hostScreen(), std::move(panel)))
        (*shared)();
}

void WebPageHost::runJavaScriptConfirmPanel(platform::web::WebView& webView, const std::string& message,
    std::function<void(bool)> completion)
{
    using namespace platform::ui;
    if (!showsJavaScriptPanels()) {
        UIDelegate::runJavaScriptConfirmPanel(webView, message, std::move(completion));
        return;
    }
    auto shared = std::make_shared<std::function<void(bool)>>(
        [hold = holdWhilePanelOpen(), completion = std::move(completion)](bool confirmed) mutable {
            hold.reset();
            completion(confirmed);
        });
    auto panel = std::make_shared<AlertController>("提示", message, AlertStyle::alert);
    panel->addAction({ "取消", AlertActionStyle::cancel, [shared] { (*shared)(false); } });
    panel->addAction({ "确认", AlertActionStyle::standard, [shared] { (*shared)(true); } });
    if (!presentPanel(hostScreen(), std::move(panel)))
        (*shared)(false);
}

void WebPageHost::runJavaScriptTextInputPanel(platform::web::WebView& webView, const std::string& prompt,
    const std::string& defaultText, std::function<void(std::optional<std::string>)> completion)
{
    using namespace platform::ui;
    if (!showsJavaScriptPanels()) {
        UIDelegate::runJavaScriptTextInputPanel(webView, prompt, defaultText, std::move(completion));
        return;
    }
    auto shared = std::make_shared<std::function<void(std::optional<std::string>)>>(
        [hold = holdWhilePanelOpen(), completion = std::move(completion)](std::optional<std::string> text) mutable {
            hold.reset();
            completion(std::move(text));
        });
    auto panel = std::make_shared<AlertController>(prompt, "", AlertStyle::alert);
    panel->addTextField([defaultText](TextField& field) { field.setText(defaultText); });
    // The field, not the panel: the panel is gone by the time its button's handler runs.
    std::shared_ptr<TextField> field = panel->textFields().front();
    panel->addAction({ "完成", AlertActionStyle::standard, [shared, field] { (*shared)(field->text()); } });
    if (!presentPanel(hostScreen(), std::move(panel)))
        (*shared)(std::nullopt);
}

void WebPageHost::loadAgainAfterProcessEnded(platform::web::WebView&)
{
    reloadAfterFailure();
}

std::shared_ptr<WebPageFailureView> WebPageHost::failureView() const
{
    const auto* recovering = dynamic_cast<const RecoveringWebView*>(m_wkWebview.get());
    return recovering ? recovering->failureView() : nullptr;
}
