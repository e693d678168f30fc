#include "platform/sdk/CarrierLogin.h"

#include "platform/core/Device.h"
#include "platform/core/Environment.h"
#include "platform/core/MainQueue.h"


namespace platform::sdk {

CarrierLogin& CarrierLogin::current()
{
    return *core::Environment::current().shared<CarrierLogin>();
}

void CarrierLogin::deliver(const Completion& completion, nlohmann::json result)
{
    if (!completion)
        return;
    core::MainQueue::post([completion, result = std::move(result)] { completion(result); });
}

void CarrierLogin::registerBusiness(std::string businessId)
{
    ++m_registrations;
    m_businessId = std::move(businessId);
}

void CarrierLogin::prefetchToken(Completion completion)
{
    ++m_prefetches;
    if (m_prefetchSucceeds)
        deliver(completion, { { "success", true }, { "token", core::Device::newUUID() } });
    else
        deliver(completion, { { "success", false } });
}

void CarrierLogin::setUpPage(CarrierLoginPageSettings settings)
{
    m_settings = std::move(settings);
}

void CarrierLogin::authorize(Completion completion)
{
    ++m_authorizations;
    m_authorization = std::move(completion);
    auto presenter = m_settings.presenter.lock();
    if (!presenter) {
        finishAuthorization({ { "success", false }, { "resultCode", "-1" } });
        return;
    }
    // A page still up from an earlier authorisation gives way to the new one.
    if (auto earlier = m_page.lock(); earlier && earlier->presentingViewController())
        earlier->dismissViewController(false);
    auto page = std::make_shared<CarrierLoginPage>(m_settings, m_maskedNumber,
        [] { current().finishAuthorization({ { "success", true }, { "accessToken", core::Device::newUUID() } }); },
        [] {
            auto& carrier = current();
            carrier.closePage({});
            carrier.finishAuthorization({ { "success", false }, { "resultCode", backArrowCode } });
        });
    page->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
    m_page = page;
    presenter->presentViewController(page, true);
}

void CarrierLogin::refuseAuthorization(const std::string& resultCode)
{
    finishAuthorization({ { "success", false }, { "resultCode", resultCode } });
}

void CarrierLogin::finishAuthorization(nlohmann::json result)
{
    deliver(m_authorization, std::move(result));
}

void CarrierLogin::closePage(std::function<void()> completion)
{
    if (auto page = m_page.lock(); page && page->presentingViewController())
        page->dismissViewController(true, std::move(completion));
    else if (completion)
        completion();
}

} // namespace platform::sdk
