#pragma once

#include "platform/core/RecentRecords.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::sdk {

// Stands in for Alipay's app payment: the app hands over an order string with the scheme on which
// Alipay returns, and hears the result object ({"resultStatus", "memo", ...}) through the callback it
// gave. The payment stays pending until Alipay returns: when the app is opened with
// "<return scheme>://safepay/?resultStatus=N", the pending payment ends with that status, before the
// app routes the URL itself. It records what it was asked. One per environment
// (AlipayApi::current()). Main thread only.
class AlipayApi : public std::enable_shared_from_this<AlipayApi> {
public:
    using ResultCallback = std::function<void(const nlohmann::json& result)>;

    struct PayRequest {
        std::string orderString;
        std::string scheme;
    };

    static AlipayApi& current();

    // Opens Alipay to pay `orderString`; a payment still pending is replaced (its callback is dropped).
    void payOrder(std::string orderString, std::string scheme, ResultCallback callback);
    const core::RecentRecords<PayRequest>& payRequests() const { return m_requests; }
    bool isPaymentPending() const { return static_cast<bool>(m_pending); }

    // Alipay's processing of a URL it returned with: the result read from its query goes to
    // `callback`. Answers whether the URL was Alipay's ("safepay" host).
    bool processOrderWithPaymentResult(const std::string& url, const ResultCallback& callback);
    // Ends the pending payment with `result` (tests and the demo host play Alipay's part).
    void finishPayment(const nlohmann::json& result);

    // The result object a returned "…://safepay/?resultStatus=N&memo=…" URL carries.
    static nlohmann::json resultOfURL(const std::string& url);

private:
    void heardReturnedURL(const std::string& url);

    core::RecentRecords<PayRequest> m_requests;
    ResultCallback m_pending;
    std::string m_pendingScheme;
    std::shared_ptr<std::function<void(const std::string&)>> m_watcher;
};

} // namespace platform::sdk
