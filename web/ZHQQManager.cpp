#include "web/ZHQQManager.h"

#include "foundation/net/SYGetBaseSettingTools.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/core/Environment.h"
#include "platform/sdk/QQApi.h"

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
