#include "account/RegistrationSender.h"

#include "account/JOVGT3VerifyManager.h"
#include "account/LoginReply.h"
#include "foundation/net/OneRequestAtATime.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/core/Timer.h"

struct RegistrationSender::State {
    std::function<void()> close;
    OneRequestAtATime request;
    std::unique_ptr<platform::core::Timer> closeTimer;
    bool stopped { false };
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
    JOVGT3VerifyManager::sharedInstance()->startGT3Captcha([weak, fields = std::move(fields)](bool) {
        auto state = weak.lock();
        if (!state || state->stopped)
            return;
        // Read now, in the completion of this captcha: the values of an earlier one would be spent.
        const auto withCaptcha = JOVGT3VerifyManager::sharedInstance()->withCaptchaValues(fields);
        state->request.post(path, withCaptcha, [state](const nlohmann::json& reply) {
            const auto* login = LoginReply::login(reply);
            if (!login) {
                JOVBaseTipsView::showWithTitle(LoginReply::failureText(reply));
                return;
            }
            JOVLoginInfoTools::saveUserLoginInfo(*login);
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
        });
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
