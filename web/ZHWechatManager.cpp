#include "web/ZHWechatManager.h"

#include "foundation/net/SYGetBaseSettingTools.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/core/Environment.h"

std::shared_ptr<ZHWechatManager> ZHWechatManager::shareInstance()
{
    return platform::core::Environment::current().shared<ZHWechatManager>();
}

void ZHWechatManager::initWithAppId()
{
    const auto universalLink = SYGetBaseSettingTools::getUniversalLinkStr();
    if (universalLink.empty()) {
        JOVBaseTipsView::showWithTitle("微信初始化失败，请稍后再试~");
        return;
    }
    platform::sdk::WechatApi::current().registerApp(SYGetBaseSettingTools::getAPPBaseVAROWXAPPID(), universalLink + "/mobile/");
}

bool ZHWechatManager::handleOpenURL(const std::string& url)
{
    return platform::sdk::WechatApi::current().handleOpenURL(url, this);
}

void ZHWechatManager::onResponse(const platform::sdk::WechatResponse&)
{
    // Login, share and payment results are handled with those operations.
}
