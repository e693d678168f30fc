/*
 * Takes a slide captcha from challenge to verdict: a challenge is fetched, the view is shown, the
 * slider turns the held challenge into a result, and the second endpoint may then have it judged.
 * Three members carry the state between these steps: m_view is set while the captcha is shown,
 * m_challenge is filled while one is ready to use, and m_registering is true while a request for
 * one is under way. Requests and view handlers hold weak pointers, so dropping the captcha ends
 * the chain. The object must be owned by a shared_ptr, as make does, because the steps call
 * shared_from_this.
 */
#include "platform/sdk/SlideCaptcha.h"

#include "platform/core/Application.h"
#include "platform/core/Environment.h"
#include "platform/core/SafeJson.h"
#include "platform/core/WallClock.h"
#include "platform/net/Url.h"
#include "platform/sdk/SlideCaptchaService.h"
#include "platform/ui/AnimationGroup.h"
#include "platform/ui/Window.h"

#include <cstdio>

namespace platform::sdk {

namespace {

constexpr int noChallengeError = -1;
constexpr int exchangeError = -2;
constexpr int noWindowError = -3;
constexpr double fadeInSeconds = 0.3;

std::string exchangeFailure(const net::HttpResponse& response)
{
    // A transport error's own message comes first; an answer with a bad status, say 503, reads
    // "HTTP status 503".
    return response.error ? response.error->message : "HTTP status " + std::to_string(response.status);
}

} // namespace

std::shared_ptr<SlideCaptcha> SlideCaptcha::make(std::string firstEndpoint, std::string secondEndpoint, double timeoutSeconds)
{
    return std::make_shared<SlideCaptcha>(std::move(firstEndpoint), std::move(secondEndpoint), timeoutSeconds);
}

SlideCaptcha::SlideCaptcha(std::string firstEndpoint, std::string secondEndpoint, double timeoutSeconds)
    : m_firstEndpoint(std::move(firstEndpoint))
    , m_secondEndpoint(std::move(secondEndpoint))
    , m_timeout(timeoutSeconds)
{
}

SlideCaptcha::~SlideCaptcha()
{
    // Left on the window, the view's buttons would do nothing, as their handlers could no longer
    // lock this object.
    removeView();
}

void SlideCaptcha::registerCaptcha()
{
    if (!m_challenge.empty() || m_registering)
        return;
    m_registering = true;
    char now[32];
    std::snprintf(now, sizeof now, "%.0f", core::WallClock::current().millisecondsSince1970());
    auto request = net::HttpRequest::get(net::Url::replacingQuery(m_firstEndpoint, "t", now));
    request.headers = { { "Accept", "application/json" } };
    request.timeoutSeconds = m_timeout;
    auto owner = delegate();
    if (!owner) {
        send(std::move(request));
        return;
    }
    // Only the first answer counts; the request goes out once.
    auto answered = std::make_shared<bool>(false);
    // The delegate may keep the callback for later; a strong pointer in it would keep the captcha
    // alive as long.
    std::weak_ptr<SlideCaptcha> weak = shared_from_this();
    owner->captchaWillSendFirstRequest(request, [weak, answered](net::HttpRequest replacement) {
        if (*answered)
            return;
        *answered = true;
        if (auto self = weak.lock())
            self->send(std::move(replacement));
    });
}

void SlideCaptcha::send(net::HttpRequest request)
{
    std::weak_ptr<SlideCaptcha> weak = shared_from_this();
    core::Environment::current().transport->send(std::move(request), [weak](net::HttpResponse response) {
        if (auto self = weak.lock())
            self->receiveChallenge(response);
    });
}

void SlideCaptcha::receiveChallenge(const net::HttpResponse& response)
{
    // Cleared whatever the outcome, so that after a failure the next start can ask again.
    m_registering = false;
    if (!response.isSuccessStatus()) {
        fail({ exchangeError, exchangeFailure(response) });
        return;
    }
    // A body that does not parse becomes JSON null, which fails the is_object test and ends as
    // noChallengeError.
    const auto reply = core::SafeJson::parse(response.body).value_or(nullptr);
    const bool succeeded = reply.is_object() && reply.contains("success")
        && (reply["success"] == 1 || reply["success"] == "1");
    // The contains test must come before each lookup: reply is const, and operator[] on a const
    // json requires the key to exist.
    if (!succeeded || !reply.contains("challenge") || !reply["challenge"].is_string() || reply["challenge"].get<std::string>().empty()) {
        fail({ noChallengeError, "the first endpoint gave no challenge" });
        return;
    }
    m_challenge = reply["challenge"].get<std::string>();
    // The slider was finished before the challenge came, so the result it waited for goes out now.
    if (m_solveWhenRegistered && m_view) {
        m_solveWhenRegistered = false;
        deliverResult();
    }
}

void SlideCaptcha::start(bool animated)
{
    // Counted before the early returns, so a start that finds the captcha shown, or no window,
    // counts as well.
    ++m_starts;
    m_lastStartAnimated = animated;
    if (m_view)
        return;
    auto window = core::Application::current().keyWindow();
    if (!window) {
        fail({ noWindowError, "no key window to show the captcha in" });
        return;
    }
    // The captcha owns the view and the view owns these handlers; strong pointers here would make
    // a cycle that frees neither.
    std::weak_ptr<SlideCaptcha> weak = shared_from_this();
    m_view = std::make_shared<SlideCaptchaView>(window->bounds(), m_backdrop,
        [weak] {
            if (auto self = weak.lock())
                self->solve();
        },
        [weak] {
            if (auto self = weak.lock())
                self->close();
        });
    window->addSubview(m_view);
    if (animated) {
        m_view->setAlpha(0);
        ui::AnimationGroup::animate(fadeInSeconds, [view = m_view] { view->setAlpha(1); });
    }
    // Comes last, so that even a failure reported at once finds the view in place and takes it
    // down.
    registerCaptcha();
}

void SlideCaptcha::solve()
{
    if (!m_view)
        return;
    // Also the way to another try after a rejected result: that challenge is used up, so sliding
    // again asks for a new one. If a request is already under way, registerCaptcha returns and its
    // answer finishes the solve.
    if (m_challenge.empty()) {
        m_solveWhenRegistered = true;
        registerCaptcha();
        return;
    }
    deliverResult();
}

void SlideCaptcha::deliverResult()
{
    // The values the service's servers would hand back for the solved challenge.
    const nlohmann::json result = {
        { "geetest_challenge", m_challenge },
        { "geetest_validate", SlideCaptchaService::validateFor(m_challenge) },
        { "geetest_seccode", SlideCaptchaService::seccodeFor(m_challenge) },
    };
    // Emptied before the delegate is called, so a start or registerCaptcha from its callback
    // fetches a new challenge instead of reusing this one.
    m_challenge.clear();
    // The delegate may drop its last pointer to the captcha in the callbacks below, while this
    // method still needs its members.
    auto keepAlive = shared_from_this();
    auto owner = delegate();
    const bool validatesItself = owner && owner->captchaShouldUseDefaultSecondaryValidation();
    // Without the second check, or without a delegate, nothing would take the view down later.
    // With it, the view stays until the app decides.
    if (!validatesItself)
        removeView();
    if (owner)
        owner->captchaDidReceiveResult("1", result, "success");
    if (validatesItself)
        validateOnSecondEndpoint(result);
}

void SlideCaptcha::validateOnSecondEndpoint(const nlohmann::json& result)
{
    net::FormFields fields;
    // get<std::string> throws on a value that is not a string, so the result may hold only
    // strings, as deliverResult builds it.
    for (const auto& [key, value] : result.items())
        fields.emplace_back(key, value.get<std::string>());
    auto request = net::HttpRequest::formPost(m_secondEndpoint, std::move(fields));
    request.timeoutSeconds = m_timeout;
    std::weak_ptr<SlideCaptcha> weak = shared_from_this();
    core::Environment::current().transport->send(std::move(request), [weak](net::HttpResponse response) {
        auto self = weak.lock();
        if (!self)
            return;
        std::optional<SlideCaptchaError> error;
        if (!response.isSuccessStatus())
            error = SlideCaptchaError { exchangeError, exchangeFailure(response) };
        auto owner = self->delegate();
        if (!owner) {
            // Nobody is left to accept the answer, so the view would otherwise stay up for good.
            self->removeView();
            return;
        }
        owner->captchaDidReceiveSecondaryValidation(response.body, response, error, [weak](SecondaryDecision decision) {
            // A rejected captcha stays for another try, with a new challenge.
            if (auto captcha = weak.lock(); captcha && decision == SecondaryDecision::accept)
                captcha->removeView();
        });
    });
}

void SlideCaptcha::close()
{
    if (!m_view)
        return;
    // A challenge still on its way is then kept for the next start rather than solved for a
    // captcha that was closed.
    m_solveWhenRegistered = false;
    removeView();
    if (auto owner = m_viewDelegate.lock())
        owner->captchaUserDidClose();
}

void SlideCaptcha::fail(SlideCaptchaError error)
{
    m_solveWhenRegistered = false;
    // The view goes before the delegate hears, because start returns early while m_view is set and
    // a restart from captchaDidFail would show nothing.
    removeView();
    if (auto owner = delegate())
        owner->captchaDidFail(error);
}

void SlideCaptcha::removeView()
{
    if (!m_view)
        return;
    m_view->removeFromSuperview();
    m_view.reset();
}

} // namespace platform::sdk
