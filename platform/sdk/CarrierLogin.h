#pragma once

#include "platform/sdk/CarrierLoginPage.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace platform::core {
class WorkQueue;
}

namespace platform::sdk {

// Stands in for a mobile carrier's one-tap login library: the app registers its business id, has the
// carrier hand out a token for the device's number ahead of time, sets up the authorisation page and
// asks the user to authorise on it; the app's server trades the token and the access token for a
// login. Results come as JSON objects, as the library gives them, on a thread of the library's own
// (the caller hands them to its main thread itself):
//   token prefetch  {"success": bool, "token": text}
//   authorisation   {"success": true, "accessToken": text} or {"success": false, "resultCode": text}
// The tokens are the carrier service's (CarrierLoginService): each names the device's number, which
// the app's server learns from them. Each tap on the page's login button authorises with a fresh
// access token, so that the user can try again while the page stays; its back arrow closes it and
// refuses with backArrowCode. A page close that the app asks for reports nothing.
//
// It records what it was asked. Prefetches wait for the carrier's answer, which a test gives
// (answerPrefetch, failPrefetch); one that answers on its own (the demo host's) gives a token after
// prefetchDelay. One per environment (CarrierLogin::current()). Call it on the main thread only.
class CarrierLogin {
public:
    using Completion = std::function<void(const nlohmann::json& result)>;

    static constexpr char backArrowCode[] = "200020";
    static constexpr double prefetchDelay = 0.4;

    CarrierLogin();
    ~CarrierLogin();
    CarrierLogin(const CarrierLogin&) = delete;
    CarrierLogin& operator=(const CarrierLogin&) = delete;

    static CarrierLogin& current();

    void registerBusiness(std::string businessId);
    void prefetchToken(Completion completion);
    void setUpPage(CarrierLoginPageSettings settings);
    // The logo of the page set up last, and of the page on screen, for a picture that came later.
    void setLogo(std::shared_ptr<graphics::Image> logo);
    // Presents the page set up last, full screen, over its presenter; without a presenter still there
    // the authorisation fails at once.
    void authorize(Completion completion);
    void closePage(std::function<void()> completion);

    // The carrier's part.
    void setAnswersOnItsOwn(bool answers) { m_answersOnItsOwn = answers; }
    // The device's number, which the tokens vouch for and the page shows masked ("138****8000").
    void setPhoneNumber(std::string number) { m_phoneNumber = std::move(number); }
    const std::string& phoneNumber() const { return m_phoneNumber; }
    std::string maskedNumber() const;
    // The title of the carrier's own agreement, which its page shows in the privacy text.
    void setAgreementTitle(std::string title) { m_agreementTitle = std::move(title); }
    const std::string& agreementTitle() const { return m_agreementTitle; }
    int pendingPrefetchCount() const { return static_cast<int>(m_pendingPrefetches.size()); }
    // Answers the oldest waiting prefetch with a token (the carrier service's for the device's number
    // when none is given), or with a failure; false when none waits.
    bool answerPrefetch(const std::string& token);
    bool answerPrefetch();
    bool failPrefetch();
    // Answers the authorisation of the page on screen with this access token, or as its login button
    // does, with the carrier service's for the device's number; or turns it down with `resultCode`.
    // The page stays either way.
    void answerAuthorization(const std::string& accessToken);
    void answerAuthorization();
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
    // Calls the completion on the library's thread and waits for it, so that what it hands on is
    // posted before the carrier's call returns.
    void deliver(const Completion& completion, const nlohmann::json& result);
    void finishAuthorization(const nlohmann::json& result);

    std::unique_ptr<core::WorkQueue> m_thread;
    std::string m_businessId;
    int m_registrations { 0 };
    int m_prefetches { 0 };
    int m_authorizations { 0 };
    bool m_answersOnItsOwn { false };
    std::deque<Completion> m_pendingPrefetches;
    std::string m_phoneNumber { "13800138000" };
    std::string m_agreementTitle { "《本机号码认证服务条款》" };
    CarrierLoginPageSettings m_settings;
    std::weak_ptr<CarrierLoginPage> m_page;
    Completion m_authorization;
};

} // namespace platform::sdk
