#include "account/JOVGT3VerifyManager.h"

#include "account/LoginWaysRequest.h"
#include "foundation/net/SharedRecordRequest.h"
#include "foundation/net/BaseNetManager.h"
#include "foundation/net/SYGetBaseSettingTools.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/core/Environment.h"
#include "platform/core/WallClock.h"
#include "platform/net/Url.h"
#include "platform/sdk/SlideCaptcha.h"

#include <cstdio>
#include <utility>

using platform::net::HttpRequest;

std::shared_ptr<JOVGT3VerifyManager> JOVGT3VerifyManager::sharedInstance()
{
    auto& environment = platform::core::Environment::current();
    if (auto made = environment.existing<JOVGT3VerifyManager>())
        return made;
    auto made = environment.shared<JOVGT3VerifyManager>();
    made->init();
    return made;
}

void JOVGT3VerifyManager::init()
{
    // The switch starts "0" (its initial value), unknown until the server's reply sets it.
    const std::string api = SYGetBaseSettingTools::getAPPBaseURLStr() + "/app/";
    m_manager = platform::sdk::SlideCaptcha::make(api + "Gt/init", api + "User/user_login", timeoutSeconds);
    m_manager->setDelegate(weak_from_this());
    m_manager->setViewDelegate(weak_from_this());
    m_manager->setBackdrop(platform::sdk::CaptchaBackdrop::dark);
    m_manager->registerCaptcha();
}

void JOVGT3VerifyManager::setIsOpenGT3(std::string isOpenGT3)
{
    m_isOpenGT3 = std::move(isOpenGT3);
    m_hasServerSwitch = true;
}

void JOVGT3VerifyManager::serverSwitchArrived(const std::string& smartVerifySwitch)
{
    if (!smartVerifySwitch.empty())
        m_isOpenGT3 = smartVerifySwitch;
    m_hasServerSwitch = true;
}

void JOVGT3VerifyManager::startGT3Captcha(Completion callback)
{
    m_callback = std::move(callback);
    if (!m_hasServerSwitch) {
        awaitServerSwitch();
        return;
    }
    runStep();
}

// One wait at a time: a start made meanwhile only replaces the completion that the switch will run.
void JOVGT3VerifyManager::awaitServerSwitch()
{
    if (m_awaitingSwitch)
        return;
    m_awaitingSwitch = true;
    std::weak_ptr<JOVGT3VerifyManager> weak = weak_from_this();
    LoginWaysRequest::shared().whenArrived(
        [weak] {
            if (auto self = weak.lock()) {
                self->m_awaitingSwitch = false;
                self->runStep();
            }
        },
        SharedRecordRequest::Failure::told,
        [weak] {
            if (auto self = weak.lock()) {
                self->m_awaitingSwitch = false;
                self->m_callback = nullptr;
            }
        });
}

void JOVGT3VerifyManager::runStep()
{
    if (!m_callback)
        return;
    if (m_isOpenGT3 == "1") {
        m_manager->start(true);
        return;
    }
    if (auto completion = std::exchange(m_callback, nullptr))
        completion(true);
}

// The server signs nothing of this request but its own salt: the body is the bare signature of an
// empty parameter set, and the query only a time stamp.
void JOVGT3VerifyManager::captchaWillSendFirstRequest(const HttpRequest& request, std::function<void(HttpRequest)> replace)
{
    char milliseconds[32];
    std::snprintf(milliseconds, sizeof milliseconds, "%.0f", platform::core::WallClock::current().millisecondsSince1970());
    auto replacement = request;
    replacement.url = platform::net::Url::replacingQuery(request.url, "t", milliseconds);
    replacement.method = HttpRequest::Method::post;
    replacement.form.clear();
    replacement.file.reset();
    replacement.body = BaseNetManager::sortDicToStringNoVersion({});
    replace(std::move(replacement));
}

void JOVGT3VerifyManager::captchaDidReceiveResult(const std::string&, const nlohmann::json& result, const std::string&)
{
    const std::pair<const char*, std::optional<std::string>*> fields[] = {
        { "geetest_challenge", &geetest_challenge },
        { "geetest_seccode", &geetest_seccode },
        { "geetest_validate", &geetest_validate },
    };
    for (const auto& [key, field] : fields) {
        if (result.is_object() && result.contains(key))
            *field = JsonRecord::textOf(result[key]).str();
    }
    // Once only: a second result for the same start must not send the login again.
    if (auto completion = std::exchange(m_callback, nullptr))
        completion(true);
}

void JOVGT3VerifyManager::captchaDidFail(const platform::sdk::SlideCaptchaError&)
{
    // A start still waiting for the server's switch has shown nothing, and goes on once it comes.
    if (m_awaitingSwitch)
        return;
    // The waiting start ends here: a result that came later must not send its request unasked.
    if (!std::exchange(m_callback, nullptr))
        return;
    JOVBaseTipsView::showWithTitle(serviceFailureMessage);
}

RequestParameters JOVGT3VerifyManager::withCaptchaValues(RequestParameters fields) const
{
    fields["geetest_challenge"] = gt3Challenge();
    fields["geetest_validate"] = gt3Validate();
    fields["geetest_seccode"] = gt3Seccode();
    return fields;
}
