#pragma once

#include "platform/sdk/CarrierLoginPage.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace platform::sdk {

// Stands in for a mobile carrier's one-tap login library: the app registers its business id, has the
// carrier hand out a token for the device's number ahead of time, sets up the authorisation page and
// asks the user to authorise on it; the app's server trades the token and the access token for a
// login. Results come as JSON objects, as the library gives them, on a later turn of the main queue:
//   token prefetch  {"success": bool, "token": text}
//   authorisation   {"success": true, "accessToken": text} or {"success": false, "resultCode": text}
// Each tap on the page's login button authorises, so that the user can try again while the page
// stays; its back arrow closes it and refuses with backArrowCode. A page close that the app asks for
// reports nothing.
//
// It records what it was asked, and tests and the demo host play the carrier: whether a prefetch gets
// a token, and a refused authorisation. One per environment (CarrierLogin::current()). Main thread only.
class CarrierLogin {
public:
    using Completion = std::function<void(const nlohmann::json& result)>;

    static constexpr char backArrowCode[] = "200020";

    static CarrierLogin& current();

    void registerBusiness(std::string businessId);
    void prefetchToken(Completion completion);
    void setUpPage(CarrierLoginPageSettings settings);
    // Presents the page set up last over its presenter; without a presenter still there the
    // authorisation fails at once.
    void authorize(Completion completion);
    void closePage(std::function<void()> completion);

    // The carrier's part.
    void setPrefetchSucceeds(bool succeeds) { m_prefetchSucceeds = succeeds; }
    void setMaskedNumber(std::string number) { m_maskedNumber = std::move(number); }
    // The carrier turns the authorisation on the page down with `resultCode`; the page stays.
    void refuseAuthorization(const std::string& resultCode);

    // What it was asked.
    const std::string& businessId() const { return m_businessId; }
    int registerCount() const { return m_registrations; }
    int prefetchCount() const { return m_prefetches; }
    int authorizeCount() const { return m_authorizations; }
    const CarrierLoginPageSettings& pageSettings() const { return m_settings; }
    // The page on screen, if any.
    std::shared_ptr<CarrierLoginPage> page() const { return m_page.lock(); }

private:
    static void deliver(const Completion& completion, nlohmann::json result);
    void finishAuthorization(nlohmann::json result);

    std::string m_businessId;
    int m_registrations { 0 };
    int m_prefetches { 0 };
    int m_authorizations { 0 };
    bool m_prefetchSucceeds { true };
    std::string m_maskedNumber { "138****8000" };
    CarrierLoginPageSettings m_settings;
    std::weak_ptr<CarrierLoginPage> m_page;
    Completion m_authorization;
};

} // namespace platform::sdk
