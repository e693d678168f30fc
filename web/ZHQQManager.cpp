#include "web/ZHQQManager.h"

#include "foundation/net/SYGetBaseSettingTools.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/Utf16Text.h"
#include "platform/core/Application.h"
#include "platform/core/Environment.h"
#include "platform/ui/NavigationController.h"
#include "web/JOVWkWebViewVC.h"
#include "web/ZHOauthManagerDelegate.h"

std::shared_ptr<ZHQQManager> ZHQQManager::shareInstance()
{
    return platform::core::Environment::current().shared<ZHQQManager>();
}

void ZHQQManager::initWithAppId()
{
    const auto universalLink = SYGetBaseSettingTools::getUniversalLinkStr();
    if (universalLink.empty())
        JOVBaseTipsView::showWithTitle("QQ初始化失败，请稍后再试~");
    platform::sdk::QQApi::current().registerApp(SYGetBaseSettingTools::getAPPBaseVAROQQAPPID(), universalLink, false);
}

bool ZHQQManager::handleOpenURL(const std::string& url)
{
    return platform::sdk::QQApi::current().handleOpenURL(url);
}

void ZHQQManager::qqLoginWithdelegate(std::weak_ptr<ZHOauthManagerDelegate> delegate)
{
    if (SYGetBaseSettingTools::getAPPBaseVAROQQAPPID().empty()) {
        JOVBaseTipsView::showWithTitle("QQAPPID未配置，登录失败");
        return;
    }
    m_delegate = std::move(delegate);
    platform::sdk::QQApi::current().authorize({ "get_user_info", "get_simple_userinfo", "get_info", "get_other_info" }, false,
        weak_from_this());
}

void ZHQQManager::qqDidLogin()
{
    const auto& qq = platform::sdk::QQApi::current();
    if (qq.accessToken().empty()) {
        reportFailure();
        return;
    }
    if (auto screen = delegate())
        screen->oauthSuccessWithoauthType(ZHOauthType::qq, { { "access_token", qq.accessToken() }, { "openid", qq.openId() } });
}

void ZHQQManager::qqDidNotLogin(bool)
{
    reportFailure();
}

void ZHQQManager::qqDidNotNetWork()
{
    reportFailure();
}

void ZHQQManager::reportFailure()
{
    if (auto screen = delegate())
        screen->oauthFailed(ZHOauthType::qq);
}

void ZHQQManager::clickToServicePageWithURL(const std::string& url, platform::ui::ViewController& screen)
{
    auto page = std::make_shared<JOVWkWebViewVC>();
    page->setWkWebViewType(WkWebViewType::url);
    page->setUrlStr(url.empty() ? JOVLoginInfoTools::getIndexAppInformation()->app_kzkf_url.str() : url);
    page->setTitleStr("客服中心");
    if (auto* navigation = screen.navigationController())
        navigation->pushViewController(page, true);
}

void ZHQQManager::clickToServiceWithQQ(const std::string& number)
{
    const auto qq = Utf16Text::length(number) <= 5 ? JOVLoginInfoTools::getIndexAppInformation()->qq.str() : number;
    auto& application = *platform::core::Environment::current().application;
    if (!application.canOpenURL("mqq://"))
        return;
    if (qq.empty()) {
        JOVBaseTipsView::showWithTitle("客服QQ配置有误，请稍后再试~");
        return;
    }
    const auto chat = "mqq://im/chat?chat_type=wpa&uin=" + qq + "&version=1&src_type=web";
    if (application.canOpenURL(chat))
        application.openURL(chat);
}
