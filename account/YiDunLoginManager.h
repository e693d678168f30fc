#pragma once

#include "foundation/net/ActionAwaitingRecord.h"
#include "foundation/net/OneRequestAtATime.h"
#include "platform/core/Timer.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace platform::ui {
class ViewController;
}

// The one-tap carrier login: the carrier confirms the device's own number, and the server trades the
// carrier's token and the authorisation's access token ("user/one_click_login") for a login, which is
// stored as every login is. The service keeps a carrier token fetched ahead, renewed every 110
// seconds while a login screen may start it, and reports one result to the screen that started it:
// 0 logged in, 1 the user chose "其他登录方式" on the carrier's page, 2 failed (a toast has said so).
//
// One per environment, made on first use. Main thread only: the carrier's answers and the server's
// reply are handled one turn of the main queue after they arrive, and so are the results.
class YiDunLoginManager : public std::enable_shared_from_this<YiDunLoginManager> {
public:
    using Completion = std::function<void(int code)>;

    static constexpr double prefetchInterval = 110.0;
    static constexpr char failureMessage[] = "登录失败，请稍后再试~";
    static constexpr char otherWaysTitle[] = "其他登录方式";
    static constexpr char privacyFormat[] = "登录即同意《默认》、%@和%@并授权%@使用本机号码登录";

    static std::shared_ptr<YiDunLoginManager> shareInstance();

    // Drops the held token; with a business id in the app information, registers it with the carrier
    // and fetches a token now and on a repeating timer that fires at once and then every 110 seconds,
    // in place of any timer before.
    void initYiDunLogin();
    // Stops the repeating token prefetch and drops its timer; does nothing when none runs.
    void cancelNSTimer();
    // Shows the carrier's authorisation page over `viewController` and reports to `completion`, which
    // replaces any earlier one. Login types 0 and 1 hide the page's back arrow. Without a held token
    // it fetches one first. The controller is held weakly: a result for a screen that has gone closes
    // nothing, and the screens' completions hold them weakly too.
    void startYiDunLoginWithVC(const std::shared_ptr<platform::ui::ViewController>& viewController, unsigned loginType,
        Completion completion);

    // The width in points at which the picture of `url` shows 180 design px high, handed to
    // `completion` once the picture came; 0 for a picture that does not load or has no height. Nothing
    // waits for it.
    static void getImageWidthWithURL(const std::string& url, std::function<void(double width)> completion);

    // The carrier token held for the next login; "" while none is.
    const std::string& token() const { return m_token; }
    bool isPrefetching() const { return m_timer != nullptr; }

private:
    void uploadYiDunToken();
    void getYiDunPhoneNumberCompletionIsInit(bool isInit);
    void setPhoneNumberCompletionData(const nlohmann::json& result, bool isInit);
    // The carrier's page, once the agreements that it names have come.
    void showAuthorizationPage();
    void setQuickLoginModelUI();
    // Fetches the page's logo and puts it on the page when it comes, unless another logo was asked
    // for since.
    void loadLogo(const std::string& address);
    void authorizeCTCMCULogin();
    void setCUCMCTAuthorizeLoginCompletionData(const nlohmann::json& result);
    void requestForUserOneClickLogin();
    void setUserOneClickLoginData(const nlohmann::json& reply);
    void labelTapped();
    void exitDismissVC();
    void report(int code);

    std::weak_ptr<platform::ui::ViewController> m_viewController;
    std::string m_token;
    std::string m_accessToken;
    Completion m_loginManagerBlock;
    unsigned m_quickLoginModelEnum { 0 };
    std::unique_ptr<platform::core::Timer> m_timer;
    OneRequestAtATime m_loginRequest;
    std::string m_logoAddress;
    ActionAwaitingRecord m_agreementsWait;
};
