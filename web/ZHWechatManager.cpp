#include "web/ZHWechatManager.h"

#include "foundation/net/SYGetBaseSettingTools.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/core/Device.h"
#include "platform/core/Environment.h"
#include "web/ZHOauthManagerDelegate.h"

#include <utility>

namespace {

constexpr char initFailedMessage[] = "微信初始化失败，请稍后再试~";

} // namespace

std::shared_ptr<ZHWechatManager> ZHWechatManager::shareInstance()
{
    return platform::core::Environment::current().shared<ZHWechatManager>();
}

void ZHWechatManager::initWithAppId()
{
    const auto universalLink = SYGetBaseSettingTools::getUniversalLinkStr();
    if (universalLink.empty()) {
        JOVBaseTipsView::showWithTitle(initFailedMessage);
        return;
    }
    platform::sdk::WechatApi::current().registerApp(SYGetBaseSettingTools::getAPPBaseVAROWXAPPID(), universalLink + "/mobile/");
}

bool ZHWechatManager::handleOpenURL(const std::string& url)
{
    return platform::sdk::WechatApi::current().handleOpenURL(url, this);
}

void ZHWechatManager::weChatLoginWithdelegate(std::weak_ptr<ZHOauthManagerDelegate> delegate)
{
    if (SYGetBaseSettingTools::getUniversalLinkStr().empty())
        JOVBaseTipsView::showWithTitle(initFailedMessage);
    m_delegate = std::move(delegate);
    m_loginState = platform::core::Device::newUUID();
    platform::sdk::WechatApi::current().sendAuthRequest({ "snsapi_userinfo", m_loginState });
}

void ZHWechatManager::onResponse(const platform::sdk::WechatResponse& response)
{
    // Share and payment results are handled with those operations.
    if (response.kind != platform::sdk::WechatResponse::Kind::auth)
        return;
    // One answer per request: a replayed one no longer matches.
    const std::string asked = std::exchange(m_loginState, {});
    auto screen = delegate();
    if (!screen)
        return;
    if (response.errCode == 0 && !asked.empty() && response.state == asked)
        screen->oauthSuccessWithoauthType(ZHOauthType::wechat, { { "code", response.code } });
    else
        screen->oauthFailed(ZHOauthType::wechat);
}
