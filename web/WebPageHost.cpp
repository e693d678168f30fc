#include "web/WebPageHost.h"

#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVToolClass.h"
#include "platform/web/WebView.h"
#include "web/AuthCodeHandOffURL.h"
#include "web/WebBridgeMessage.h"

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
    WebBridgeMessage::registerNames(*m_wkWebview, self, m_scriptMessageNames);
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
        });
}
