#include "app/JOVViewController.h"

#include "app/JOVGuideVC.h"
#include "app/JOVTabBarViewController.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/JOVToolClass.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "game/JOVGameDetailVC.h"
#include "home/AdvertTargetType.h"
#include "platform/core/Application.h"
#include "platform/core/Bundle.h"
#include "platform/core/Device.h"
#include "platform/core/MainQueue.h"
#include "platform/core/Reachability.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/WebImageLoader.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "web/JOVWkWebViewVC.h"

#include <cmath>
#include <cstdio>
#include <optional>

using namespace platform::ui;
using platform::core::Timer;
using platform::graphics::Image;

namespace {

std::shared_ptr<Window> keyWindow()
{
    return platform::core::Application::current().keyWindow();
}

// The application delegate's window, where the root screen changes.
std::shared_ptr<Window> delegateWindow()
{
    if (const auto& delegate = platform::core::Application::current().delegate())
        return delegate->window();
    return keyWindow();
}

} // namespace

JOVViewController::JOVViewController() = default;
JOVViewController::~JOVViewController() = default;

void JOVViewController::viewDidLoad()
{
    view()->setBackgroundColor(Color::clear());
    if (auto* navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);

    baseImgView = View::make<ImageView>(JOVDeviceFacts::screenBounds());
    baseImgView->setImage(getLaunchImage());
    baseImgView->setContentMode(platform::graphics::ContentMode::scaleAspectFill);
    if (auto window = keyWindow())
        window->addSubview(baseImgView);

    std::weak_ptr<JOVViewController> weak = std::static_pointer_cast<JOVViewController>(shared_from_this());
    m_downTimer = Timer::scheduled(networkCheckInterval, Timer::Repeats::yes, [weak] {
        if (auto self = weak.lock())
            self->internetStatus();
    });
}

void JOVViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    if (m_showedPage)
        setTabBarVC();
}

void JOVViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    closeImgView();
}

std::string JOVViewController::iphonePlatform(const std::string& machineIdentifier)
{
    static const std::vector<std::pair<std::vector<std::string>, std::string>> table {
        { { "iPhone7,2", "iPhone8,1", "iPhone9,1", "iPhone10,1", "iPhone10,4", "iPhone12,8" }, "LaunchImage_750_1334.png" },
        { { "iPhone11,8", "iPhone12,1" }, "LaunchImage_828_1792.png" },
        { { "iPhone7,1", "iPhone8,2", "iPhone9,2", "iPhone10,2", "iPhone10,5" }, "LaunchImage_1242_2208.png" },
        { { "iPhone10,3", "iPhone10,6", "iPhone11,2", "iPhone12,3" }, "LaunchImage_1125_2436.png" },
    };
    for (const auto& [identifiers, image] : table) {
        for (const auto& identifier : identifiers) {
            if (identifier == machineIdentifier)
                return image;
        }
    }
    return "LaunchImage_1242_2688.png";
}

namespace {

// The name of the bundle's portrait launch image, if it names one.
std::optional<std::string> portraitLaunchImageName()
{
    const auto launchImages = platform::core::Bundle::current().objectForInfoDictionaryKey("UILaunchImages");
    if (!launchImages.is_array())
        return std::nullopt;
    for (const auto& entry : launchImages) {
        if (entry.is_object() && JsonRecord::textOf(entry.value("UILaunchImageOrientation", nlohmann::ordered_json())).str() == "Portrait")
            return JsonRecord::textOf(entry.value("UILaunchImageName", nlohmann::ordered_json())).str();
    }
    return std::nullopt;
}

} // namespace

void JOVViewController::prepareLaunchImage()
{
    if (const auto name = portraitLaunchImageName())
        Image::prepareNamed(*name);
}

std::shared_ptr<Image> JOVViewController::getLaunchImage() const
{
    const auto& profile = platform::core::Device::current().profile();
    const auto name = portraitLaunchImageName();
    if (!name)
        return nullptr;
    const auto image = Image::named(*name);
    // The screen's current mode, in pixels.
    const double pixelWidth = std::round(profile.screenWidth * profile.scale);
    const double pixelHeight = std::round(profile.screenHeight * profile.scale);
    if (image && image->pixelWidth() == pixelWidth && image->pixelHeight() == pixelHeight)
        return image;
    return Image::named(iphonePlatform(profile.machineIdentifier));
}

void JOVViewController::internetStatus()
{
    if (!platform::core::Reachability::current().isReachable(reachabilityHost))
        return;
    m_downTimer.reset();
    reloadMainView();
}

void JOVViewController::reloadMainView()
{
    if (JOVGuideVC::canShowNewFeature())
        requestForkGameGuide();
    else
        requestForkGameOpenAdv();
}

void JOVViewController::requestForkGameGuide()
{
    auto self = std::static_pointer_cast<JOVViewController>(shared_from_this());
    RequestHttpEngine::httpPOSTWithUrl("game/guide", {}, [self](const nlohmann::json& reply) { self->showGuideViewWithData(reply); });
}

void JOVViewController::showGuideViewWithData(const nlohmann::json& reply)
{
    std::vector<std::string> pages;
    bool fromServer = false;
    if (const auto& data = ResponseEnvelope::data(reply); data.is_array()) {
        for (const auto& page : data)
            pages.push_back(JsonRecord::textOf(page).str());
        fromServer = !pages.empty();
    }
    if (pages.empty())
        pages = { "guild_img_1one", "guild_img_2two", "guild_img_3three" };

    auto guide = std::make_shared<JOVGuideVC>();
    guide->setImgNameArr(pages);
    guide->setIsImgURLStr(fromServer);
    // The guide keeps this screen alive until its button continues with the advert.
    auto self = std::static_pointer_cast<JOVViewController>(shared_from_this());
    guide->setBlock([self] { self->requestForkGameOpenAdv(); });
    if (auto window = delegateWindow())
        window->setRootViewController(guide);
}

void JOVViewController::requestForkGameOpenAdv()
{
    if (m_advertRequested)
        return;
    m_advertRequested = true;
    auto self = std::static_pointer_cast<JOVViewController>(shared_from_this());
    RequestHttpEngine::httpPOSTWithUrl("game/open_adv", {}, [self](const nlohmann::json& reply) {
        if (RequestHttpEngine::resultIsSuccess(reply))
            self->model = JsonRecord::read<JOVGameOpenAdvModel>(RequestHttpEngine::dataDicWithData(ResponseEnvelope::data(reply)));
        platform::core::MainQueue::post([self] {
            if (!self->model.data.isEmpty())
                self->setMainView();
            else
                self->setTabBarVC();
        });
    });
}

void JOVViewController::setMainView()
{
    baseImgBtn = View::make<Button>(JOVDeviceFacts::screenBounds());
    baseImgBtn->setBackgroundColor(Color::white());
    baseImgBtn->setAdjustsImageWhenHighlighted(false);
    baseImgBtn->setClipsToBounds(true);
    // A picture has no text to find it by: tours tap it by this name.
    baseImgBtn->setAccessibilityIdentifier("advert");
    std::weak_ptr<JOVViewController> weak = std::static_pointer_cast<JOVViewController>(shared_from_this());
    baseImgBtn->addAction([weak] {
        if (auto self = weak.lock())
            self->clickBaseImgBtn();
    });
    // A button draws its image no larger than the image itself; the advert fills the screen whatever
    // size the server's picture has, so it lies in an image view across the whole button, which leaves
    // the taps to the button.
    m_advertImgView = View::make<ImageView>(baseImgBtn->bounds());
    m_advertImgView->setContentMode(platform::graphics::ContentMode::scaleAspectFill);
    baseImgBtn->addSubview(m_advertImgView);
    if (auto window = keyWindow())
        window->addSubview(baseImgBtn);

    const unsigned generation = ++m_advertGeneration;
    auto self = std::static_pointer_cast<JOVViewController>(shared_from_this());
    platform::graphics::WebImageLoader::shared().load(model.data.str(), { m_advertImgView.get(), 0 },
        [self, generation](std::shared_ptr<Image> image, int errorCode) {
            // A close since then (a tap, the tab bar) makes this result stale.
            if (generation != self->m_advertGeneration || !self->baseImgBtn)
                return;
            if (errorCode != 0 || !image) {
                self->setTabBarVC();
                return;
            }
            self->showAdvertImage(std::move(image));
        });
}

void JOVViewController::showAdvertImage(std::shared_ptr<Image> image)
{
    m_advertImgView->setImage(std::move(image));

    // The skip button sits in the top right corner, below a status bar of 44 points whenever the
    // window has a top safe-area inset at all.
    const auto window = keyWindow();
    const bool modern = platform::core::Device::current().isSystemVersionAtLeast("11");
    const double statusBar = modern && window && window->windowSafeAreaInsets().top > 0 ? 44 : 20;
    const double width = JOVToolClass::weightWithPX(188);
    const double height = JOVToolClass::heightWithPX(74);
    const Rect screen = JOVDeviceFacts::screenBounds();
    countDownBtn = View::make<Button>(Rect { screen.width() - JOVToolClass::weightWithPX(30) - width,
        statusBar + JOVToolClass::heightWithPX(30), width, height });
    countDownBtn->layer().cornerRadius = height / 2;
    countDownBtn->setClipsToBounds(true);
    countDownBtn->setBackgroundColor(JOVToolClass::getColorWithHexString("#242424", 0.5));
    buttonTitle(*countDownBtn, "跳过3s", static_cast<int>(JOVToolClass::sizeWithPX(42)),
        JOVToolClass::getColorWithHexString("#ffffff", 1));
    std::weak_ptr<JOVViewController> weak = std::static_pointer_cast<JOVViewController>(shared_from_this());
    countDownBtn->addAction([weak] {
        if (auto self = weak.lock())
            self->setTabBarVC();
    });
    baseImgBtn->addSubview(countDownBtn);
    startCountdown();
}

void JOVViewController::setCountdownTitle()
{
    char title[32];
    std::snprintf(title, sizeof title, "跳过%ds", secondsCountDown);
    countDownBtn->setTitle(title);
}

void JOVViewController::startCountdown()
{
    secondsCountDown = countdownSeconds;
    setCountdownTitle();
    std::weak_ptr<JOVViewController> weak = std::static_pointer_cast<JOVViewController>(shared_from_this());
    m_countDownTimer = Timer::scheduled(1.0, Timer::Repeats::yes, [weak] {
        if (auto self = weak.lock())
            self->timeFireMethod();
    });
}

void JOVViewController::timeFireMethod()
{
    --secondsCountDown;
    setCountdownTitle();
    if (secondsCountDown <= 0)
        setTabBarVC();
}

void JOVViewController::clickBaseImgBtn()
{
    std::shared_ptr<ViewController> page;
    auto self = std::static_pointer_cast<JOVViewController>(shared_from_this());
    if (model.type == Text(AdvertTargetType::webPage) && !model.url.isEmpty()) {
        auto web = std::make_shared<JOVWkWebViewVC>();
        web->setUrlStr(model.url.str());
        web->setTitleStr(model.title.str());
        web->setWkWebViewType(WkWebViewType::launchAdvert);
        web->setBlock([self] { self->setTabBarVC(); });
        page = web;
    } else if (model.type == Text(AdvertTargetType::gameDetail) && !model.game_id.isEmpty()) {
        auto detail = std::make_shared<JOVGameDetailVC>();
        detail->setGame_id(model.game_id.str());
        detail->setIsStartIcon(true);
        detail->setBlock([self] { self->setTabBarVC(); });
        page = detail;
    }
    // Any other advert is not tappable: the countdown goes on.
    if (page)
        showPage(std::move(page));
}

void JOVViewController::showPage(std::shared_ptr<ViewController> page)
{
    std::shared_ptr<NavigationController> navigation;
    if (auto* current = navigationController(); current && current->isShowing()) {
        navigation = std::static_pointer_cast<NavigationController>(current->shared_from_this());
    } else {
        // After the first-run guide took the window this screen's stack is off screen, and a page
        // pushed there would never be seen while the countdown ran on: put the stack back first.
        auto launch = std::make_shared<NavigationController>(shared_from_this());
        launch->setNavigationBarHidden(true, false);
        if (auto window = delegateWindow())
            window->setRootViewController(launch);
        navigation = launch;
    }
    m_showedPage = true;
    navigation->pushViewController(std::move(page), false);
}

void JOVViewController::closeImgView()
{
    ++m_advertGeneration;
    m_countDownTimer.reset();
    for (auto* shown : { static_cast<View*>(baseImgView.get()), static_cast<View*>(baseImgBtn.get()) }) {
        if (shown) {
            shown->setHidden(true);
            shown->removeFromSuperview();
        }
    }
    // Full-screen pictures that will not be seen again: the launch image and the advert go now,
    // not when this screen does, and the advert leaves the image loader's memory too.
    for (auto* picture : { baseImgView.get(), m_advertImgView.get() }) {
        if (picture)
            picture->setImage(nullptr);
    }
    if (!model.data.isEmpty())
        platform::graphics::WebImageLoader::shared().removeFromMemory(model.data.str());
}

void JOVViewController::setTabBarVC()
{
    if (m_tabBarInstalled)
        return;
    m_tabBarInstalled = true;
    closeImgView();
    if (auto window = delegateWindow())
        window->setRootViewController(std::make_shared<JOVTabBarViewController>());
}
