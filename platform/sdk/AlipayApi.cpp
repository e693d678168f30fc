/*
 * Keeps one pending payment, its callback and its return scheme, from the order until a result
 * ends it. A URL that comes back to the application arrives through a watcher and, if its host and
 * scheme fit, its query becomes the result. processOrderWithPaymentResult reads such a URL for its
 * caller and leaves the pending payment alone.
 */
#include "platform/sdk/AlipayApi.h"

#include "platform/core/Application.h"
#include "platform/core/Environment.h"
#include "platform/net/Url.h"

#include <utility>

namespace platform::sdk {

namespace {

// "scheme://host/…": the host, lower-cased by the URL parser; empty for anything else.
std::string hostOfReturn(const std::string& url)
{
    const auto parts = net::Url::parse(url);
    return parts ? parts->host : std::string();
}

} // namespace

AlipayApi& AlipayApi::current()
{
    return *core::Environment::current().shared<AlipayApi>();
}

void AlipayApi::payOrder(std::string orderString, std::string scheme, ResultCallback callback)
{
    m_requests.push({ std::move(orderString), scheme });
    m_pending = std::move(callback);
    m_pendingScheme = std::move(scheme);
    // Registered once, at the first payment, and kept for later ones. The closure belongs to this
    // object, so it holds it weakly to avoid a cycle.
    if (!m_watcher) {
        std::weak_ptr<AlipayApi> weak = weak_from_this();
        m_watcher = std::make_shared<std::function<void(const std::string&)>>([weak](const std::string& url) {
            if (auto self = weak.lock())
                self->heardReturnedURL(url);
        });
        core::Application::current().watchReturnedURLs(m_watcher);
    }
}

nlohmann::json AlipayApi::resultOfURL(const std::string& url)
{
    nlohmann::json result = nlohmann::json::object();
    const auto question = url.find('?');
    if (question == std::string::npos)
        return result;
    // A name given twice keeps the value that comes later.
    for (const auto& [name, value] : net::Url::formDecode(url.substr(question + 1)))
        result[name] = value;
    return result;
}

bool AlipayApi::processOrderWithPaymentResult(const std::string& url, const ResultCallback& callback)
{
    if (hostOfReturn(url) != "safepay")
        return false;
    if (callback)
        callback(resultOfURL(url));
    return true;
}

void AlipayApi::finishPayment(const nlohmann::json& result)
{
    // Emptied before the call, so that a callback may order again without its new payment being
    // cleared.
    auto callback = std::exchange(m_pending, {});
    m_pendingScheme.clear();
    if (callback)
        callback(result);
}

void AlipayApi::heardReturnedURL(const std::string& url)
{
    // The pending scheme is a bare name; the added colon lets schemeOf read it as it reads the
    // URL.
    if (!m_pending || m_pendingScheme.empty() || hostOfReturn(url) != "safepay"
        || core::Application::schemeOf(url) != core::Application::schemeOf(m_pendingScheme + ":"))
        return;
    finishPayment(resultOfURL(url));
}

} // namespace platform::sdk
