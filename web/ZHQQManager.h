#pragma once

#include "foundation/net/ActionAwaitingRecord.h"
#include "platform/sdk/QQApi.h"
#include "web/OneHandOffAtATime.h"

#include <memory>
#include <optional>
#include <string>

class ZHOauthManagerDelegate;
namespace platform::ui {
class ViewController;
}

namespace platform::ui {
class ViewController;
}

// The app's one bridge to QQ. At launch it registers the app with QQ; every URL the app is opened
// with passes through it. It runs the QQ login for the login screens, shares news items to a QQ chat
// or Qzone for the share sheet, and opens customer service: a QQ chat with the service number, a QQ
// group card, or the customer-service web page. Outcomes go to the one delegate, held weakly, that
// the last login or share named. A login or a share goes to QQ once until QQ answers it (see
// OneHandOffAtATime). Main thread only.
class ZHQQManager : public platform::sdk::QQLoginDelegate, public std::enable_shared_from_this<ZHQQManager> {
public:
    static std::shared_ptr<ZHQQManager> shareInstance();

    // Registers with QQ: the QQ app id, universal links off, the universal-link base as the link.
    void initWithAppId();
    // A returned URL: a share's outcome ("&error=N&version") goes to the delegate's shareResult; then
    // QQ takes the URL, and its answer is returned.
    bool handleOpenURL(const std::string& url);

    // Asks QQ, in the QQ app, to authorise a login. Without a configured QQ app id it toasts and
    // reports nothing; otherwise `delegate` (held weakly, in place of any earlier one) hears the end.
    // While a login is being answered, another does nothing.
    void qqLoginWithdelegate(std::weak_ptr<ZHOauthManagerDelegate> delegate);
    std::shared_ptr<ZHOauthManagerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<ZHOauthManagerDelegate> delegate) { m_delegate = std::move(delegate); }

    // Sends a news item (the link, title, description and preview image) to a QQ chat for type "qq",
    // to Qzone for any other type. QQ's immediate refusal shows an alert "Error" naming the reason.
    // Nothing while a share awaits its answer.
    void shareGameInfo(const std::string& type, const std::string& infoUrl, const std::string& title,
        const std::string& description, const std::string& previewImageUrl);
    // The alert text for QQ's answer to a news item; empty for a code that shows none (0 among them).
    static std::string messageForShareCode(int code);
    // The share result a returned URL carries: the number after "&error=", when "&version" follows.
    static std::optional<int> shareResultOfURL(const std::string& url);

    // Where the app information decides what customer service opens, it is read at the tap; before
    // it has come, the tap waits for it (one tap at a time).
    //
    // Customer service as the app information says: its web page when "app_kzkf_switch" is "1",
    // else a QQ chat with its "qq", on `vc`'s stack.
    void clickToService(platform::ui::ViewController& vc);
    // A QQ chat with customer service. A number of five characters or fewer (the empty one too)
    // stands for the app information's "qq". Nothing happens without QQ; with no number, a toast.
    void clickToServiceWithQQ(const std::string& qq);
    // The card of the QQ group `number`, when QQ can show it; with no number, a toast.
    void launcherQQGroupByNumber(const std::string& number);
    // Pushes, animated on `vc`'s navigation stack, a plain web page titled "客服中心" with `url`, or
    // with the app information's "app_kzkf_url" when `url` is empty.
    void clickToServicePageWithURL(const std::string& url, platform::ui::ViewController* vc);

    // QQ's reports on the login.
    void qqDidLogin() override;
    void qqDidNotLogin(bool cancelled) override;
    void qqDidNotNetWork() override;

private:
    void reportFailure();

    std::weak_ptr<ZHOauthManagerDelegate> m_delegate;
    OneHandOffAtATime m_login { "a QQ login" };
    OneHandOffAtATime m_share { "a QQ share" };
    // A customer-service tap, while the app information it needs is on its way.
    ActionAwaitingRecord m_serviceWait;
};
