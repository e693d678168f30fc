/*
 * Answers token prefetches and authorisations with JSON results, each passed through deliver,
 * which runs the completion on the work queue and blocks until it is done. Prefetches wait in a
 * queue, oldest first, or answer themselves after a delay, while an authorisation has a single
 * completion that the page's buttons and the answer methods share. The page is held weakly:
 * whoever presents it keeps it alive, and each use checks that it is still there.
 */
#include "platform/sdk/CarrierLogin.h"

#include "platform/core/Environment.h"
#include "platform/core/MainQueue.h"
#include "platform/core/WorkQueue.h"
#include "platform/sdk/CarrierLoginService.h"

#include <future>

namespace platform::sdk {

namespace {

nlohmann::json tokenResult(const std::string& token)
{
    return { { "success", true }, { "token", token } };
}

} // namespace

CarrierLogin::CarrierLogin()
    : m_thread(std::make_unique<core::WorkQueue>("carrier login"))
{
}

// Defined here because the header only declares WorkQueue, and the unique_ptr needs the whole type
// to destroy it.
CarrierLogin::~CarrierLogin() = default;

CarrierLogin& CarrierLogin::current()
{
    return *core::Environment::current().shared<CarrierLogin>();
}

void CarrierLogin::deliver(const Completion& completion, const nlohmann::json& result)
{
    if (!completion)
        return;
    // The carrier answers on a thread of its own, and the caller waits for the answer to be taken.
    std::promise<void> taken;
    // Capturing by reference is sound because this function stays until the promise is set. The
    // completion must not wait for the calling thread, which is blocked meanwhile.
    m_thread->async([&] {
        completion(result);
        taken.set_value();
    });
    taken.get_future().wait();
}

void CarrierLogin::registerBusiness(std::string businessId)
{
    ++m_registrations;
    m_businessId = std::move(businessId);
}

void CarrierLogin::prefetchToken(Completion completion)
{
    ++m_prefetches;
    // The choice is made per request: turning self-answering on later leaves the prefetches
    // already queued waiting for answerPrefetch or failPrefetch.
    if (!m_answersOnItsOwn) {
        m_pendingPrefetches.push_back(std::move(completion));
        return;
    }
    // The environment outlives the host's loop, so the carrier is there when the delay ends.
    core::MainQueue::after(prefetchDelay, [completion = std::move(completion)] {
        // The number is read when the delay ends, so one set in the meantime is the one the token
        // names.
        auto& carrier = current();
        carrier.deliver(completion, tokenResult(CarrierLoginService::tokenFor(carrier.m_phoneNumber)));
    });
}

bool CarrierLogin::answerPrefetch(const std::string& token)
{
    if (m_pendingPrefetches.empty())
        return false;
    // Taken off the queue before delivery, so the completion already sees the count without its
    // own request.
    auto completion = std::move(m_pendingPrefetches.front());
    m_pendingPrefetches.pop_front();
    deliver(completion, tokenResult(token));
    return true;
}

bool CarrierLogin::answerPrefetch()
{
    return answerPrefetch(CarrierLoginService::tokenFor(m_phoneNumber));
}

bool CarrierLogin::failPrefetch()
{
    if (m_pendingPrefetches.empty())
        return false;
    auto completion = std::move(m_pendingPrefetches.front());
    m_pendingPrefetches.pop_front();
    deliver(completion, { { "success", false } });
    return true;
}

void CarrierLogin::setUpPage(CarrierLoginPageSettings settings)
{
    m_settings = std::move(settings);
}

void CarrierLogin::setLogo(std::shared_ptr<graphics::Image> logo)
{
    // Kept in the settings for the next page as well; a page already up has its own copy of them
    // and must be told separately.
    m_settings.logo = logo;
    if (auto page = m_page.lock())
        page->setLogo(std::move(logo));
}

void CarrierLogin::authorize(Completion completion)
{
    ++m_authorizations;
    // Stored before the presenter is checked, because the failure below reaches the caller through
    // this member.
    m_authorization = std::move(completion);
    auto presenter = m_settings.presenter.lock();
    if (!presenter) {
        finishAuthorization({ { "success", false }, { "resultCode", "-1" } });
        return;
    }
    // A page still up from an earlier authorisation gives way to the new one.
    if (auto earlier = m_page.lock(); earlier && earlier->presentingViewController())
        earlier->dismissViewController(false);
    // The page gets copies of the settings, number and title, so later changes to them, the logo
    // aside, show only on the next page.
    auto page = std::make_shared<CarrierLoginPage>(m_settings, maskedNumber(), m_agreementTitle,
        [] { current().answerAuthorization(); },
        [] {
            auto& carrier = current();
            carrier.closePage({});
            carrier.refuseAuthorization(backArrowCode);
        });
    page->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
    m_page = page;
    presenter->presentViewController(page, true);
}

void CarrierLogin::answerAuthorization(const std::string& accessToken)
{
    finishAuthorization({ { "success", true }, { "accessToken", accessToken } });
}

void CarrierLogin::answerAuthorization()
{
    answerAuthorization(CarrierLoginService::accessTokenFor(m_phoneNumber));
}

std::string CarrierLogin::maskedNumber() const
{
    // Below eight characters, the three leading and four trailing ones would cover the whole
    // number, so it is returned unmasked. "13800138000" gives "138****8000"; the stars are four
    // whatever the length.
    if (m_phoneNumber.size() < 8)
        return m_phoneNumber;
    return m_phoneNumber.substr(0, 3) + "****" + m_phoneNumber.substr(m_phoneNumber.size() - 4);
}

void CarrierLogin::refuseAuthorization(const std::string& resultCode)
{
    finishAuthorization({ { "success", false }, { "resultCode", resultCode } });
}

// The member stays set after an answer, so another tap on the same page's login button reports to
// the same completion.
void CarrierLogin::finishAuthorization(const nlohmann::json& result)
{
    // A copy: the completion may start another authorisation, which replaces the member.
    const Completion completion = m_authorization;
    deliver(completion, result);
}

void CarrierLogin::closePage(std::function<void()> completion)
{
    // The completion runs either way: handed to the dismissal when a page is presented, or called
    // at once when there is none.
    if (auto page = m_page.lock(); page && page->presentingViewController())
        page->dismissViewController(true, std::move(completion));
    else if (completion)
        completion();
}

} // namespace platform::sdk
