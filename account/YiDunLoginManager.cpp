/*
 * Takes a login from a prefetched carrier token to a stored account. A start goes straight to the
 * carrier's page when m_token is held, and fetches one first otherwise; the page waits for the
 * agreements, and the access token it yields goes to the server together with m_token. The reply
 * either stores the login or sets off a new prefetch. Prefetches and logins share m_token, which
 * each fetch empties until its answer is in.
 */
#include "account/YiDunLoginManager.h"

#include "account/LoginReply.h"
#include "foundation/net/LaunchRecords.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/FormatText.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/JOVToolClass.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/core/Environment.h"
#include "platform/core/MainQueue.h"
#include "platform/graphics/WebImageLoader.h"
#include "platform/sdk/CarrierLogin.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"

#include <algorithm>
#include <array>

using platform::core::MainQueue;
using platform::sdk::CarrierLogin;

namespace {

constexpr char oneClickLoginPath[] = "user/one_click_login";
constexpr char loginButtonTitle[] = "本机号码一键登录";
constexpr char pageTitle[] = "免密登录";
// The carrier's codes for a refusal that its page has already explained; no result is reported.
constexpr std::array<const char*, 3> quietRefusals { "200087", "200089", "200060" };

bool succeeded(const nlohmann::json& result)
{
    // An answer that is no object counts as a failure; value() would throw on it.
    return result.is_object() && result.value("success", false) == true;
}

std::string textOf(const nlohmann::json& result, const char* key)
{
    return JsonRecord::textOfEntry(result, key).str();
}

} // namespace

std::shared_ptr<YiDunLoginManager> YiDunLoginManager::shareInstance()
{
    return platform::core::Environment::current().shared<YiDunLoginManager>();
}

void YiDunLoginManager::initYiDunLogin()
{
    m_token.clear();
    const Text businessId = JOVLoginInfoTools::getIndexAppInformation()->yidun_business_id;
    if (businessId.isEmpty())
        return;
    CarrierLogin::current().registerBusiness(businessId.str());
    uploadYiDunToken();
    std::weak_ptr<YiDunLoginManager> weak = weak_from_this();
    // The manager owns the timer, so a strong capture in its closure would keep both alive for
    // good.
    m_timer = platform::core::Timer::scheduled(prefetchInterval, platform::core::Timer::Repeats::yes, [weak] {
        if (auto self = weak.lock())
            self->uploadYiDunToken();
    });
    m_timer->fire();
}

void YiDunLoginManager::cancelNSTimer()
{
    if (!m_timer)
        return;
    m_timer->invalidate();
    // isPrefetching() looks only at this pointer, so invalidating the timer is not enough.
    m_timer.reset();
}

void YiDunLoginManager::uploadYiDunToken()
{
    // With true the answer only refills m_token: a failed prefetch shows nothing and reports
    // nothing.
    getYiDunPhoneNumberCompletionIsInit(true);
}

void YiDunLoginManager::getYiDunPhoneNumberCompletionIsInit(bool isInit)
{
    // Emptied before the request goes out, so a login started meanwhile finds no token and makes
    // its own fetch instead of using the old one.
    m_token.clear();
    std::weak_ptr<YiDunLoginManager> weak = weak_from_this();
    CarrierLogin::current().prefetchToken([weak, isInit](const nlohmann::json& result) {
        // The answer comes by reference, so the posted closure keeps its own copy for the later
        // turn of the queue.
        MainQueue::post([weak, isInit, result] {
            if (auto self = weak.lock())
                self->setPhoneNumberCompletionData(result, isInit);
        });
    });
}

void YiDunLoginManager::setPhoneNumberCompletionData(const nlohmann::json& result, bool isInit)
{
    // The token counts whatever "success" says.
    m_token = textOf(result, "token");
    // A background prefetch ends here, since no screen asked for it; what follows serves a login
    // that was waiting for the token.
    if (isInit)
        return;
    if (succeeded(result)) {
        showAuthorizationPage();
        return;
    }
    JOVBaseTipsView::showWithTitle(failureMessage);
    report(2);
    exitDismissVC();
}

void YiDunLoginManager::startYiDunLoginWithVC(const std::shared_ptr<platform::ui::ViewController>& viewController,
    unsigned loginType, Completion completion)
{
    // These three are set before either path is taken: the page setup reads the type and the
    // presenter, and the results go to the completion, possibly many turns later.
    m_quickLoginModelEnum = loginType;
    m_loginManagerBlock = std::move(completion);
    m_viewController = viewController;
    // Passing false makes the answer go on to the page, through setPhoneNumberCompletionData,
    // instead of only being kept.
    if (m_token.empty()) {
        getYiDunPhoneNumberCompletionIsInit(false);
        return;
    }
    showAuthorizationPage();
}

// The page names and links the server's agreements: before they have come, it waits for them; when
// they cannot be had, the login fails as the carrier's failure does.
void YiDunLoginManager::showAuthorizationPage()
{
    std::weak_ptr<YiDunLoginManager> weak = weak_from_this();
    m_agreementsWait.run(
        LaunchRecords::agreements(),
        [weak] {
            if (auto self = weak.lock()) {
                // The page setup must come first: authorize is given nothing but a callback, while
                // the presenter, texts and links reach the carrier through setUpPage.
                self->setQuickLoginModelUI();
                self->authorizeCTCMCULogin();
            }
        },
        [weak] {
            if (auto self = weak.lock()) {
                self->report(2);
                self->exitDismissVC();
            }
        });
}

void YiDunLoginManager::setQuickLoginModelUI()
{
    const auto screen = JOVDeviceFacts::screenBounds().size;
    const auto blue = JOVToolClass::getColorWithHexString("#2089FE", 1);
    const auto appInformation = JOVLoginInfoTools::getIndexAppInformation();
    const auto agreements = JOVLoginInfoTools::getJOVUserProtocolModel();
    const std::string privacyTitle = FormatText::fill("《%@》", { agreements->privacy_title.str() });
    const std::string agreementTitle = FormatText::fill("《%@》", { agreements->post_title.str() });

    platform::sdk::CarrierLoginPageSettings settings;
    settings.presenter = m_viewController;
    settings.presentationDirection = 0;
    if (m_quickLoginModelEnum == 0 || m_quickLoginModelEnum == 1)
        settings.hidesBackArrow = true;
    // The vertical places are shares of the screen's height: at 800 points this is 224,
    // privacyBottom is 368 and the label for other ways starts at 608.
    settings.loginButtonTop = 0.28 * screen.height;
    settings.loginButtonColor = blue;
    settings.loginButtonCornerRadius = 22;
    settings.loginButtonTitle = loginButtonTitle;
    settings.checkBoxUncheckedImage = "ico-xuanze-n";
    settings.checkBoxCheckedImage = "ico-xuanze-s";
    settings.checkBoxSize = 18;
    settings.privacyBottom = 0.46 * screen.height;
    // The three places are filled in order: privacy title, agreement title, app name. The two
    // titles are passed again below as the agreement texts, brackets included, so they must stay
    // the same strings as in this sentence.
    settings.privacyText = FormatText::fill(privacyFormat, { privacyTitle, agreementTitle, appInformation->app_name.str() });
    settings.firstAgreementText = privacyTitle;
    settings.secondAgreementText = agreementTitle;
    settings.agreementColor = blue;
    settings.firstAgreementAddress = agreements->privacy_url.str();
    settings.secondAgreementAddress = agreements->url.str();
    settings.progressColor = blue;
    settings.privacyState = true;
    settings.title = pageTitle;
    settings.hidesTitle = true;
    const std::string logo = appInformation->app_login_logo.str();
    // Forgets the logo of an earlier page, so a picture still loading for that page no longer
    // matches in loadLogo, even when this page has no logo.
    m_logoAddress.clear();
    if (!logo.empty() && logo.find("http") != std::string::npos) {
        // The page shows at once with the logo's place kept; the picture follows when it comes, so a
        // slow picture server holds nothing up.
        settings.logo = platform::graphics::WebImageLoader::shared().memoryCachedImage(logo);
        settings.logoWidth = JOVToolClass::weightWithPX(360);
        settings.logoHeight = JOVToolClass::heightWithPX(186);
    } else {
        settings.hidesLogo = true;
    }
    std::weak_ptr<YiDunLoginManager> weak = weak_from_this();
    settings.customViewHook = [weak](platform::ui::View& customArea) {
        const auto bounds = JOVDeviceFacts::screenBounds().size;
        auto otherWays = platform::ui::View::make<platform::ui::Label>(platform::ui::Rect { 0, 0.76 * bounds.height, bounds.width, 20 });
        labelText(*otherWays, otherWaysTitle, JOVToolClass::getColorWithHexString("#2089FE", 1), 16, "PingFangSC-Regular");
        otherWays->setTextAlignment(platform::graphics::TextAlignment::center);
        // The label must take touches, or its recognizer never sees the tap.
        otherWays->setUserInteractionEnabled(true);
        otherWays->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>([weak](platform::ui::GestureRecognizer&) {
            if (auto self = weak.lock())
                self->labelTapped();
        }));
        customArea.addSubview(otherWays);
    };
    // Worked out before the settings are moved away, after which their logo can no longer be
    // relied on. The load itself starts after setUpPage, so the picture follows the settings it
    // belongs to.
    const bool logoToCome = !settings.hidesLogo && !settings.logo;
    CarrierLogin::current().setUpPage(std::move(settings));
    if (logoToCome)
        loadLogo(logo);
}

void YiDunLoginManager::loadLogo(const std::string& address)
{
    m_logoAddress = address;
    std::weak_ptr<YiDunLoginManager> weak = weak_from_this();
    platform::graphics::WebImageLoader::shared().load(address, [weak, address](std::shared_ptr<platform::graphics::Image> picture, int) {
        auto self = weak.lock();
        // Three things can make the picture useless by now: the manager is gone, the load failed,
        // or a later page setup has changed the address. In each case the page is left as it is.
        if (self && picture && self->m_logoAddress == address)
            CarrierLogin::current().setLogo(std::move(picture));
    });
}

void YiDunLoginManager::getImageWidthWithURL(const std::string& url, std::function<void(double width)> completion)
{
    platform::graphics::WebImageLoader::shared().load(url, [completion = std::move(completion)](std::shared_ptr<platform::graphics::Image> picture, int) {
        // The height is the divisor below, so zero is turned away together with a failed load.
        if (!picture || picture->size().height <= 0) {
            completion(0);
            return;
        }
        // The width follows from the picture's proportions: one of 300 by 150 gives 2 times the
        // height that 180 design pixels make on this screen.
        completion(picture->size().width / picture->size().height * JOVToolClass::heightWithPX(180));
    });
}

void YiDunLoginManager::authorizeCTCMCULogin()
{
    std::weak_ptr<YiDunLoginManager> weak = weak_from_this();
    CarrierLogin::current().authorize([weak](const nlohmann::json& result) {
        MainQueue::post([weak, result] {
            if (auto self = weak.lock())
                self->setCUCMCTAuthorizeLoginCompletionData(result);
        });
    });
}

void YiDunLoginManager::setCUCMCTAuthorizeLoginCompletionData(const nlohmann::json& result)
{
    if (succeeded(result)) {
        // Kept in a member because the request reads both tokens from the manager: m_token from
        // the prefetch and this one from the user's consent.
        m_accessToken = textOf(result, "accessToken");
        requestForUserOneClickLogin();
        return;
    }
    JOVBaseTipsView::showWithTitle(failureMessage);
    const std::string code = textOf(result, "resultCode");
    // The toast above shows for the quiet codes too; only the report is held back. As code is a
    // std::string, find compares characters and not pointers.
    if (std::find(quietRefusals.begin(), quietRefusals.end(), code) == quietRefusals.end())
        report(2);
    // The screen that encloses the presenter goes back one; the login screens present over their own
    // navigation controller, which nothing encloses, so they stay.
    if (auto presenter = m_viewController.lock())
        if (auto* enclosing = presenter->navigationController())
            enclosing->popViewController(true);
}

void YiDunLoginManager::requestForUserOneClickLogin()
{
    std::weak_ptr<YiDunLoginManager> weak = weak_from_this();
    // Sent through m_loginRequest, so that no second login request goes out while one is
    // unanswered.
    m_loginRequest.post(oneClickLoginPath, { { "yidun_token", m_token }, { "accessToken", m_accessToken } },
        [weak](const nlohmann::json& reply) {
            MainQueue::post([weak, reply] {
                if (auto self = weak.lock())
                    self->setUserOneClickLoginData(reply);
            });
        });
}

void YiDunLoginManager::setUserOneClickLoginData(const nlohmann::json& reply)
{
    // A carrier token serves one login request.
    m_token.clear();
    if (const auto* login = LoginReply::login(reply)) {
        exitDismissVC();
        // Stored before the report, so the completion that receives 0 already finds the login in
        // place.
        JOVLoginInfoTools::saveUserLoginInfo(*login);
        report(0);
        return;
    }
    // The token just spent is replaced at once, so that the next start need not wait for a fetch.
    // After a successful login no new one is fetched here.
    uploadYiDunToken();
    // A success without a token is no login: the page stays, as after a refusal.
    JOVBaseTipsView::showWithTitle(RequestHttpEngine::resultIsSuccess(reply) ? failureMessage : ResponseEnvelope::msg(reply));
    report(2);
}

void YiDunLoginManager::labelTapped()
{
    // The screen hears of the choice before the page begins to close, and nothing waits for the
    // closing to finish.
    report(1);
    CarrierLogin::current().closePage([] { });
}

// Closes what the presenter shows; a presenter that shows nothing stays where it is.
void YiDunLoginManager::exitDismissVC()
{
    if (auto presenter = m_viewController.lock(); presenter && presenter->presentedViewController())
        presenter->dismissViewController(true);
}

void YiDunLoginManager::report(int code)
{
    // The completion stays set after a call, so it must bear several for one start: a refused
    // login reports 2 and leaves the page up, where a tap on the other ways then reports 1.
    if (m_loginManagerBlock)
        m_loginManagerBlock(code);
}
