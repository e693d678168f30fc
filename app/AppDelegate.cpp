/*
 * Brings the app up and passes incoming addresses on. The launch settles the stored login and the
 * login hooks before it builds the first screen, then starts the QQ and WeChat bridges, asks for
 * the launch records and shows the window. Later, openURL offers an address to every receiver,
 * while continueUserActivity picks one bridge by the app id inside it. The window made at launch
 * is kept, and the video tab's notification switches its style.
 */
#include "app/AppDelegate.h"

#include "account/AccountLoginHooks.h"
#include "app/JOVViewController.h"
#include "foundation/net/LaunchRecords.h"
#include "foundation/net/SharedRecordRequest.h"
#include "foundation/net/SYGetBaseSettingTools.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "platform/core/Application.h"
#include "platform/core/Bundle.h"
#include "platform/core/Device.h"
#include "platform/sdk/QQApi.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "video/JOVTabVideoVC.h"
#include "web/JOVWkWebViewVC.h"
#include "web/ZHQQManager.h"
#include "web/ZHWechatManager.h"

#include <cctype>

using namespace platform::ui;
using platform::core::NotificationCenter;

AppDelegate::AppDelegate() = default;

bool AppDelegate::didFinishLaunching(const nlohmann::json&)
{
    // The splash shows the launch image first: it decodes while the rest of the launch goes on.
    JOVViewController::prepareLaunchImage();
    // Before anything reads the login: one that an earlier run ended stays ended.
    JOVLoginInfoTools::forgetLoginEndedEarlier();
    // Before any screen: the base screens open the login screen through these.
    AccountLoginHooks::install();
    // The window and the first screen, as the app's interface description would make them.
    m_window = Window::make();
    auto launch = std::make_shared<NavigationController>(std::make_shared<JOVViewController>());
    launch->setNavigationBarHidden(true, false);
    m_window->setRootViewController(launch);

    // The style override exists only from system version 13 on; statusTabVideoViewDidAppear makes
    // the same test.
    if (platform::core::Device::current().isSystemVersionAtLeast("13"))
        m_window->setOverrideUserInterfaceStyle(InterfaceStyle::light);
    ZHQQManager::shareInstance()->initWithAppId();
    ZHWechatManager::shareInstance()->initWithAppId();
    // The closure holds this delegate bare, so the delegate must outlive the observation kept
    // here.
    m_videoObservation = NotificationCenter::current().addObserver(JOVTabVideoVC::appearNotification,
        [this](const platform::core::Notification& notice) { statusTabVideoViewDidAppear(notice); });
    requestForkGameGetModel();
    requestForkUserAboutUS();

    m_window->makeKeyAndVisible();
    return true;
}

// Both go out at once; whatever needs a record before its reply has come waits for this request.
void AppDelegate::requestForkGameGetModel()
{
    LaunchRecords::switches().ask();
}

void AppDelegate::requestForkUserAboutUS()
{
    LaunchRecords::appInformation().ask();
}

// Compares without regard to case and with digit runs taken as numbers: "App007" matches "app7",
// while "app10" and "app9" differ. Both texts must be used up together, so "app" does not match
// "app1".
bool AppDelegate::schemesMatch(const std::string& a, const std::string& b)
{
    auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        // Only when both sides stand at a digit are runs compared; a digit against a letter fails
        // below as unequal characters. The runs stay text, so their length cannot overflow a
        // number, and "0" and "00" both shrink to an empty run and match.
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Digit runs compare by value: leading zeros do not count.
            auto run = [&](const std::string& text, std::size_t& at) {
                while (at < text.size() && text[at] == '0')
                    ++at;
                const std::size_t start = at;
                while (at < text.size() && isDigit(text[at]))
                    ++at;
                return text.substr(start, at - start);
            };
            if (run(a, i) != run(b, j))
                return false;
            continue;
        }
        // The casts matter: tolower is undefined for a negative char, which a byte beyond ASCII
        // can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[j])))
            return false;
        ++i;
        ++j;
    }
    return i == a.size() && j == b.size();
}

// Treats an address whose scheme is the app's own bundle identifier as a payment result and posts
// the rest to whoever observes it. For the identifier "com.example.app", "com.example.app:paid=1"
// posts "paid=1".
void AppDelegate::tlqSchemeUse(const std::string& url)
{
    const auto colon = url.find(':');
    if (colon == std::string::npos)
        return;
    const std::string identifier = platform::core::Bundle::current().stringForInfoDictionaryKey("CFBundleIdentifier").value_or("");
    if (!schemesMatch(url.substr(0, colon), identifier))
        return;
    // Everything after the first colon goes out unchanged, so slashes that follow it are part of
    // the result.
    NotificationCenter::current().post(JOVWkWebViewVC::kCenterUserPayChange, nullptr, { { "result", url.substr(colon + 1) } });
}

bool AppDelegate::openURL(const std::string& url, const nlohmann::json&)
{
    // Each receiver gets the address and must recognise its own; the answer is true whatever they
    // make of it.
    tlqSchemeUse(url);
    ZHWechatManager::shareInstance()->handleOpenURL(url);
    ZHQQManager::shareInstance()->handleOpenURL(url);
    return true;
}

bool AppDelegate::continueUserActivity(const std::string& webpageURL)
{
    const auto wechatId = SYGetBaseSettingTools::getAPPBaseVAROWXAPPID();
    const auto qqId = SYGetBaseSettingTools::getAPPBaseVAROQQAPPID();
    // The empty test is needed because find("") succeeds in any text, so an id not yet known would
    // claim every address. WeChat is tried first and wins if both ids occur.
    if (!wechatId.empty() && webpageURL.find(wechatId) != std::string::npos) {
        ZHWechatManager::shareInstance()->handleOpenURL(webpageURL);
        // The delegate answers none of WeChat's responses; the bridge handles them.
        return platform::sdk::WechatApi::current().handleOpenUniversalLink(webpageURL, this);
    }
    if (!qqId.empty() && webpageURL.find(qqId) != std::string::npos) {
        ZHQQManager::shareInstance()->handleOpenURL(webpageURL);
        return platform::sdk::QQApi::current().handleUniversalLink(webpageURL);
    }
    // An address that names neither app is reported as handled too, though nothing is done with
    // it.
    return true;
}

InterfaceOrientationMask AppDelegate::supportedInterfaceOrientations(Window&)
{
    // The mask holds one orientation or the other: while allowRotation is set, portrait is not
    // offered.
    return allowRotation ? InterfaceOrientationMask::landscape : InterfaceOrientationMask::portrait;
}

void AppDelegate::statusTabVideoViewDidAppear(const platform::core::Notification& notice)
{
    if (!m_window || !platform::core::Device::current().isSystemVersionAtLeast("13"))
        return;
    // Only the text "1" turns the window dark; any other value brings back the light style set at
    // launch.
    const bool shown = JsonRecord::textOfEntry(notice.userInfo, "appear") == Text("1");
    m_window->setOverrideUserInterfaceStyle(shown ? InterfaceStyle::dark : InterfaceStyle::light);
}
