/*
 * Carries logins, news-item shares and customer-service taps from the app's screens to QQ and
 * brings the answers back. A login or share first asks its hand-off guard, marks it begun, then
 * calls the QQ SDK; a refusal clears the mark at once, otherwise it stands until QQ answers. Login
 * answers arrive through the qqDid callbacks and share answers through handleOpenURL, and both go
 * to the one weakly held delegate. Customer service uses no delegate: it builds a chat URL or a
 * web page from the app information, and a tap that comes before that record waits for it.
 */
#include "web/ZHQQManager.h"

#include "foundation/net/LaunchRecords.h"
#include "foundation/net/SYGetBaseSettingTools.h"
#include "foundation/net/SharedRecordRequest.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/Utf16Text.h"
#include "platform/core/Application.h"
#include "platform/core/Environment.h"
#include "platform/ui/NavigationController.h"
#include "web/BridgeAlert.h"
#include "web/JOVWkWebViewVC.h"
#include "web/ZHOauthManagerDelegate.h"

#include <algorithm>
#include <cctype>
#include <limits>

using platform::core::Application;

namespace {

// A number this short is no QQ number: the configured one serves instead.
constexpr std::size_t shortestServiceNumber = 6;
constexpr char serviceChatURL[] = "mqq://im/chat?chat_type=wpa&uin=%@&version=1&src_type=web";

std::string replacedPlaceholders(std::string format, const std::string& value)
{
    // The search resumes behind the inserted value, so a value that itself contains "%@" is not
    // expanded again and the loop ends. "a=%@&b=%@" with "7" becomes "a=7&b=7".
    for (auto at = format.find("%@"); at != std::string::npos; at = format.find("%@", at + value.size()))
        format.replace(at, 2, value);
    return format;
}

} // namespace

std::shared_ptr<ZHQQManager> ZHQQManager::shareInstance()
{
    // The object has to be owned by a shared_ptr, as it is here: the login and the waiting taps
    // rely on weak_from_this(), which is empty for an object without such an owner.
    return platform::core::Environment::current().shared<ZHQQManager>();
}

void ZHQQManager::initWithAppId()
{
    const auto universalLink = SYGetBaseSettingTools::getUniversalLinkStr();
    if (universalLink.empty())
        JOVBaseTipsView::showWithTitle("QQ初始化失败，请稍后再试~");
    platform::sdk::QQApi::current().registerApp(SYGetBaseSettingTools::getAPPBaseVAROQQAPPID(), universalLink, false);
}

std::optional<int> ZHQQManager::shareResultOfURL(const std::string& url)
{
    // Three marks must be present before a URL counts as a share's answer; any other URL gives
    // nullopt, and handleOpenURL then leaves the share as it was.
    if (url.find("tencent") == std::string::npos)
        return std::nullopt;
    const auto error = url.find("&error=");
    if (error == std::string::npos)
        return std::nullopt;
    const auto start = error + std::string("&error=").size();
    // The search starts behind "&error=", so a "&version" earlier in the URL does not count. A URL
    // with "tencent" that ends in "&error=-4&version=1" gives -4.
    if (url.find("&version", start) == std::string::npos)
        return std::nullopt;
    // The integer the text starts with; no digits read as 0, as a lenient number reader does.
    std::size_t at = start;
    bool negative = false;
    if (at < url.size() && (url[at] == '-' || url[at] == '+'))
        negative = url[at++] == '-';
    long long value = 0;
    // Capping after each digit keeps the next multiplication far inside long long, however many
    // digits follow. "99999999999" stays at 2147483647, and its negative also fits an int.
    constexpr long long largest = std::numeric_limits<int>::max();
    while (at < url.size() && std::isdigit(static_cast<unsigned char>(url[at])))
        value = std::min(largest, value * 10 + (url[at++] - '0'));
    return static_cast<int>(negative ? -value : value);
}

bool ZHQQManager::handleOpenURL(const std::string& url)
{
    // The share is over even when no screen is left to hear it, so end() does not depend on the
    // delegate. It comes before the report, so the share is no longer pending when the screen's
    // callback runs.
    if (const auto result = shareResultOfURL(url)) {
        m_share.end();
        if (auto screen = delegate())
            screen->shareResult(*result);
    }
    return platform::sdk::QQApi::current().handleOpenURL(url);
}

void ZHQQManager::qqLoginWithdelegate(std::weak_ptr<ZHOauthManagerDelegate> delegate)
{
    if (SYGetBaseSettingTools::getAPPBaseVAROQQAPPID().empty()) {
        JOVBaseTipsView::showWithTitle("QQAPPID未配置，登录失败");
        return;
    }
    // Checked before the delegate is replaced: a second tap must not take the answer away from the
    // screen whose login is still pending.
    if (!m_login.mayBegin())
        return;
    m_delegate = std::move(delegate);
    m_login.begin();
    // A request QQ does not take gets no callback to end it here, so the mark is cleared at once;
    // otherwise later logins would be turned away.
    if (!platform::sdk::QQApi::current().authorize({ "get_user_info", "get_simple_userinfo", "get_info", "get_other_info" }, false,
            weak_from_this()))
        m_login.end();
}

std::string ZHQQManager::messageForShareCode(int code)
{
    switch (code) {
    case 1:
        return "未安装手Q";
    case 2:
        return "API接口不支持";
    case 3:
    case 4:
    case 5:
        return "发送参数错误";
    case 6:
        return "App未注册";
    case 10002:
        return "当前QQ版本太低，需要更新";
    case -1:
        return "发送失败";
    default:
        return {};
    }
}

void ZHQQManager::shareGameInfo(const std::string& type, const std::string& infoUrl, const std::string& title,
    const std::string& description, const std::string& previewImageUrl)
{
    if (!m_share.mayBegin())
        return;
    m_share.begin();
    const int code = platform::sdk::QQApi::current().sendNewsMessage(
        { infoUrl, title, description, previewImageUrl, type != "qq" });
    // A share QQ did not take is not answered later.
    if (code != 0)
        m_share.end();
    // An empty text means no alert. Code 0 gives one, so a share QQ accepted shows nothing here
    // and its outcome comes later through handleOpenURL.
    const auto message = messageForShareCode(code);
    if (!message.empty())
        BridgeAlert::show("Error", message, "取消");
}

void ZHQQManager::clickToService(platform::ui::ViewController& vc)
{
    // Both are held weakly, so a tap waiting for the record does not keep a closed screen alive.
    // If either is gone by then, the tap is dropped.
    std::weak_ptr<platform::ui::ViewController> weak = vc.weak_from_this();
    std::weak_ptr<ZHQQManager> self = weak_from_this();
    m_serviceWait.run(LaunchRecords::appInformation(), [weak, self] {
        auto screen = weak.lock();
        auto manager = self.lock();
        if (!screen || !manager)
            return;
        // The empty argument makes either method take its target from the app information, which
        // is read now and not when the tap was made.
        if (JOVLoginInfoTools::getIndexAppInformation()->app_kzkf_switch == Text("1"))
            manager->clickToServicePageWithURL("", screen.get());
        else
            manager->clickToServiceWithQQ("");
    });
}

void ZHQQManager::clickToServiceWithQQ(const std::string& qq)
{
    // Only a short number needs the record: "12345" has five characters and waits for the
    // configured one, while "123456" is used as given and goes on at once.
    if (Utf16Text::length(Text(qq)) < shortestServiceNumber && !LaunchRecords::appInformation().hasArrived()) {
        std::weak_ptr<ZHQQManager> self = weak_from_this();
        m_serviceWait.run(LaunchRecords::appInformation(), [self, qq] {
            if (auto manager = self.lock())
                manager->clickToServiceWithQQ(qq);
        });
        return;
    }
    std::string number = qq;
    if (Utf16Text::length(Text(number)) < shortestServiceNumber)
        number = JOVLoginInfoTools::getIndexAppInformation()->qq.str();
    auto& application = Application::current();
    // This test comes before the one for an empty number, so without QQ the tap ends quietly and
    // the toast about the configuration is not shown.
    if (!application.canOpenURL("mqq://"))
        return;
    if (number.empty()) {
        JOVBaseTipsView::showWithTitle("客服QQ配置有误，请稍后再试~");
        return;
    }
    const auto url = replacedPlaceholders(serviceChatURL, number);
    if (application.canOpenURL(url))
        application.openURL(url);
}

void ZHQQManager::launcherQQGroupByNumber(const std::string& number)
{
    if (number.empty()) {
        JOVBaseTipsView::showWithTitle("QQ群配置有误，请稍后再试~");
        return;
    }
    const auto url = replacedPlaceholders(
        "mqqapi://card/show_pslcard?src_type=internal&version=1&uin=%@&key=%@&card_type=group&source=external", number);
    auto& application = Application::current();
    if (application.canOpenURL(url))
        application.openURL(url);
}

void ZHQQManager::clickToServicePageWithURL(const std::string& url, platform::ui::ViewController* vc)
{
    auto* navigation = vc ? vc->navigationController() : nullptr;
    if (!navigation)
        return;
    // An explicit address needs nothing from the record and opens at once; only the empty one has
    // to wait.
    if (url.empty() && !LaunchRecords::appInformation().hasArrived()) {
        std::weak_ptr<ZHQQManager> self = weak_from_this();
        // The raw pointer may dangle by the time the record comes, so the screen is captured
        // weakly. The second call looks up the navigation controller again, as the screen may have
        // left its stack meanwhile.
        m_serviceWait.run(LaunchRecords::appInformation(), [self, screen = vc->weak_from_this()] {
            auto manager = self.lock();
            auto shown = screen.lock();
            if (manager && shown)
                manager->clickToServicePageWithURL("", shown.get());
        });
        return;
    }
    auto page = std::make_shared<JOVWkWebViewVC>();
    page->setWkWebViewType(WkWebViewType::url);
    page->setUrlStr(url.empty() ? JOVLoginInfoTools::getIndexAppInformation()->app_kzkf_url.str() : url);
    page->setTitleStr("客服中心");
    navigation->pushViewController(std::move(page), true);
}

void ZHQQManager::qqDidLogin()
{
    m_login.end();
    const auto& qq = platform::sdk::QQApi::current();
    // A login reported without a token is of no use to the screen, so it is reported as a failure.
    if (qq.accessToken().empty()) {
        reportFailure();
        return;
    }
    if (auto screen = delegate())
        screen->oauthSuccessWithoauthType(ZHOauthType::qq, { { "access_token", qq.accessToken() }, { "openid", qq.openId() } });
}

void ZHQQManager::qqDidNotLogin(bool)
{
    // The flag is ignored: a cancelled login and a refused one reach the screen as the same
    // oauthFailed.
    reportFailure();
}

void ZHQQManager::qqDidNotNetWork()
{
    reportFailure();
}

void ZHQQManager::reportFailure()
{
    // Shared by every failing login callback, so each of them frees the guard for the next login
    // before the screen hears of it.
    m_login.end();
    if (auto screen = delegate())
        screen->oauthFailed(ZHOauthType::qq);
}

