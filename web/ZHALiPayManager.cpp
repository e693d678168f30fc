#include "web/ZHALiPayManager.h"

#include "foundation/net/CommonFunc.h"
#include "foundation/net/SigningSalt.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/core/Bundle.h"
#include "platform/core/Environment.h"
#include "platform/sdk/AlipayApi.h"
#include "web/ZHOauthManagerDelegate.h"

std::shared_ptr<ZHALiPayManager> ZHALiPayManager::shareInstance()
{
    return platform::core::Environment::current().shared<ZHALiPayManager>();
}

void ZHALiPayManager::requestZFBDataDic(const nlohmann::json& order)
{
    // A second order while one is with Alipay is not even checked: its report would reach the page
    // of the first.
    if (!m_payment.mayBegin())
        return;
    const std::string orderInfo = JsonRecord::textOfEntry(order, "orderInfo").str();
    const std::string sign = JsonRecord::textOfEntry(order, "md5_sign").str();
    if (orderInfo.empty() || sign.empty()) {
        returnZfbPauResult(0, "订单信息异常");
        return;
    }
    // Exactly the server's digest: upper-case digits or an unsalted digest are forgeries.
    if (CommonFunc::md5(orderInfo + std::string(kRequestSigningSalt)) != sign) {
        returnZfbPauResult(0, "支付宝验签错误");
        return;
    }
    const std::string scheme
        = platform::core::Bundle::current().stringForInfoDictionaryKey("CFBundleIdentifier").value_or("");
    if (scheme.empty()) {
        JOVBaseTipsView::showWithTitle("支付宝参数配置有误");
        return;
    }
    m_payment.begin();
    std::weak_ptr<ZHALiPayManager> weak = weak_from_this();
    platform::sdk::AlipayApi::current().payOrder(orderInfo, scheme, [weak](const nlohmann::json& result) {
        if (auto self = weak.lock())
            self->handlerZFBPayResult(result);
    });
}

void ZHALiPayManager::handlerZFBPayResult(const nlohmann::json& result)
{
    m_payment.end();
    if (JsonRecord::textOfEntry(result, "resultStatus").str() == "9000")
        returnZfbPauResult(1, "支付成功");
    else
        returnZfbPauResult(0, "支付失败");
}

void ZHALiPayManager::returnZfbPauResult(int success, const std::string& msgStr)
{
    if (auto screen = delegate())
        screen->oauthResult(success, ZHOauthType::alipay, msgStr);
}

bool ZHALiPayManager::handleUrl(const std::string& url)
{
    std::weak_ptr<ZHALiPayManager> weak = weak_from_this();
    return platform::sdk::AlipayApi::current().processOrderWithPaymentResult(url, [weak](const nlohmann::json& result) {
        if (auto self = weak.lock())
            self->handlerZFBPayResult(result);
    });
}
