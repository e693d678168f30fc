#include "account/RegistrationSender.h"

#include "account/JOVGT3VerifyManager.h"
#include "account/LoginReply.h"
#include "account/PasswordLogin.h"
#include "foundation/net/OneRequestAtATime.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/core/Timer.h"

#include <optional>

struct RegistrationSender::State {
    std::function<void()> close;
    OneRequestAtATime request;
    std::unique_ptr<platform::core::Timer> closeTimer;
    bool stopped { false };
    // The name and password of a registration whose answer was lost, until the login that follows
    // has told whether it made the account; and what that answer said.
    std::optional<RequestParameters> unsettled;
    std::string lostMessage;
};

RegistrationSender::RegistrationSender(std::function<void()> close)
    : m_state(std::make_shared<State>())
{
    m_state->close = std::move(close);
}

RegistrationSender::~RegistrationSender()
{
    stop();
}

void RegistrationSender::send(RequestParameters fields)
{
    std::weak_ptr<State> weak = m_state;
    if (m_state->unsettled) {
        settle(weak);
        return;
    }
    JOVGT3VerifyManager::sharedInstance()->startGT3Captcha([weak, fields = std::move(fields)](bool) {
        auto state = weak.lock();
        if (!state || state->stopped)
            return;
        // Read now, in the completion of this captcha: the values of an earlier one would be spent.
        const auto withCaptcha = JOVGT3VerifyManager::sharedInstance()->withCaptchaValues(fields);
        state->request.post(path, withCaptcha, [state, fields](const nlohmann::json& reply) {
            if (const auto* login = LoginReply::login(reply)) {
                registered(state, *login);
                return;
            }
            if (!ResponseEnvelope::isOutcomeUnknown(reply)) {
                JOVBaseTipsView::showWithTitle(LoginReply::failureText(reply));
                return;
            }
            // Both registration forms send the new account's name as "phone".
            const auto field = [&](const char* name) {
                const auto found = fields.find(name);
                return found == fields.end() ? std::string() : found->second;
            };
            state->unsettled = RequestParameters { { "account", field("phone") }, { "password", field("password") } };
            state->lostMessage = ResponseEnvelope::msg(reply);
            if (!state->stopped)
                settle(state);
        });
    });
}

void RegistrationSender::settle(const std::weak_ptr<State>& weak)
{
    JOVGT3VerifyManager::sharedInstance()->startGT3Captcha([weak](bool) {
        auto state = weak.lock();
        if (!state || state->stopped || !state->unsettled)
            return;
        const auto withCaptcha = JOVGT3VerifyManager::sharedInstance()->withCaptchaValues(*state->unsettled);
        state->request.post(PasswordLogin::path, withCaptcha, [state](const nlohmann::json& reply) {
            if (const auto* login = LoginReply::login(reply)) {
                state->unsettled.reset();
                registered(state, *login);
                return;
            }
            if (!ResponseEnvelope::isOutcomeUnknown(reply)) {
                // The server refused the login, however it words it: the registration is taken as not
                // made and may be sent again, which the server refuses for a name it did register.
                state->unsettled.reset();
                JOVBaseTipsView::showWithTitle(state->lostMessage);
                return;
            }
            JOVBaseTipsView::showWithTitle(maybeRegistered);
        });
    });
}

void RegistrationSender::registered(const std::shared_ptr<State>& state, const nlohmann::json& login)
{
    JOVLoginInfoTools::saveUserLoginInfo(login);
    JOVBaseTipsView::showWithTitle("注册成功");
    if (state->stopped)
        return;
    std::weak_ptr<State> waiting = state;
    state->closeTimer = platform::core::Timer::scheduled(closeDelaySeconds, platform::core::Timer::Repeats::no, [waiting] {
        auto closing = waiting.lock();
        if (!closing || closing->stopped)
            return;
        closing->closeTimer.reset();
        closing->close();
    });
}

void RegistrationSender::stop()
{
    m_state->stopped = true;
    m_state->closeTimer.reset();
}

bool RegistrationSender::isClosing() const
{
    return m_state->closeTimer != nullptr;
}

bool RegistrationSender::isUnsettled() const
{
    return m_state->unsettled.has_value();
}
