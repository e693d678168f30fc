#include "web/JOVPlayGameWkWebViewVC.h"

#include "foundation/net/BaseNetManager.h"
#include "foundation/net/SYGetBaseSettingTools.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/web/WebView.h"
#include "web/AuthCodeHandOffURL.h"

using platform::ui::Rect;
using platform::ui::View;

std::string JOVPlayGameWkWebViewVC::H5GameURL(const std::string& gameId)
{
    return SYGetBaseSettingTools::getAPPBaseURLStr() + "/mobile/game/open_game/game_id/" + gameId + "/token/"
        + JOVLoginInfoTools::getUserInfomationToken().str() + "/is_ios/1/pid/" + BaseNetManager::getChannelInfo() + ".html";
}

void JOVPlayGameWkWebViewVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setBackgroundColor(platform::ui::Color::black());
    setWKWebView();
}

void JOVPlayGameWkWebViewVC::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
    if (auto* tabs = tabBarController())
        tabs->tabBar().setHidden(true);
}

void JOVPlayGameWkWebViewVC::setWKWebView()
{
    // A full-screen game keeps clear of a home indicator's edges; any other covers the screen.
    const Rect frame = m_fullscreen == "1" ? frameClearOfHomeIndicator() : JOVDeviceFacts::screenBounds();
    auto webView = View::make<platform::web::WebView>(frame, platform::web::WebViewConfiguration());
    view()->addSubview(webView);
    adoptWebView(std::move(webView), std::static_pointer_cast<JOVPlayGameWkWebViewVC>(shared_from_this()), {});
    requestForkUserGetAuthCode();
}

void JOVPlayGameWkWebViewVC::reloadWebViewWithCode(const std::string& code)
{
    if (wkWebview())
        wkWebview()->load({ AuthCodeHandOffURL::urlWithCode(code, H5GameURL(m_gameId)), {} });
}
