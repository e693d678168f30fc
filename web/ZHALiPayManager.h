#pragma once

#include "web/OneHandOffAtATime.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

class ZHOauthManagerDelegate;

// The app's one bridge to Alipay's app payment. It pays the order a web page hands over, once it has
// checked that the operator's server signed it with the signing salt, and reports the outcome to its
// one delegate (held weakly: a page closed meanwhile hears nothing). An order goes to Alipay once
// until Alipay answers it (see OneHandOffAtATime). Main thread only.
class ZHALiPayManager : public std::enable_shared_from_this<ZHALiPayManager> {
public:
    static std::shared_ptr<ZHALiPayManager> shareInstance();

    // {"orderInfo", "md5_sign"}: both present, the digest exactly the MD5 of the order followed by the
    // salt, and a bundle identifier to return on; then Alipay pays the order, unless a payment still
    // awaits Alipay's answer.
    void requestZFBDataDic(const nlohmann::json& order);
    // Whether an order went to Alipay and Alipay has not answered it.
    bool isPaymentAwaited() const { return m_payment.isAwaited(); }
    // Alipay's result: "resultStatus" as text "9000" is a success, anything else a failure.
    void handlerZFBPayResult(const nlohmann::json& result);
    void returnZfbPauResult(int success, const std::string& msgStr);
    // A URL Alipay returned with (host "safepay"): its result is handled as above.
    bool handleUrl(const std::string& url);

    std::shared_ptr<ZHOauthManagerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<ZHOauthManagerDelegate> delegate) { m_delegate = std::move(delegate); }

private:
    std::weak_ptr<ZHOauthManagerDelegate> m_delegate;
    OneHandOffAtATime m_payment { "an Alipay payment" };
};
