#include "app/JOVTabBarViewController.h"

#include "foundation/net/LaunchRecords.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/SharedRecordRequest.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/JOVToolClass.h"
#include "home/JOVTabGameVC.h"
#include "mine/JOVTabMineVC.h"
#include "platform/core/Device.h"
#include "platform/core/LeadingNumber.h"
#include "platform/graphics/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/web/WebView.h"
#include "video/JOVTabVideoVC.h"
#include "web/JOVTabShopViewController.h"
#include "web/JOVTabTransViewController.h"

using namespace platform::ui;
using platform::graphics::Image;
using namespace design;

void JOVTabBarViewController::viewDidLoad()
{
    TabBarController::viewDidLoad();
    setMainView();
    requestForkUserProtocol();
}

void JOVTabBarViewController::viewDidAppear(bool animated)
{
    TabBarController::viewDidAppear(animated);
    // The web pages' engine starts while the user looks at the first tab, so that the trade and earn
    // pages need not wait for it.
    platform::web::WebView::prepareEngine();
}

void JOVTabBarViewController::setMainView()
{
    // The switches as stored now; a record that arrives later takes effect at the next launch.
    const auto switches = JOVLoginInfoTools::getkGameGetModel();
    auto on = [&](const Text& flag) { return switches.isPresent() && flag == Text("1"); };

    addChildVc(std::make_shared<JOVTabGameVC>(), "游戏", "my_tab_btn_game_n", "my_tab_btn_game_s");
    if (on(switches->trade_show)) {
        auto trade = std::make_shared<JOVTabTransViewController>();
        trade->setWebUrl(JOVTabTransViewController::sitePath);
        addChildVc(trade, "交易", "wap_bar_btn_seal_n", "wap_bar_btn_seal_s");
    }
    if (on(switches->video_show))
        addChildVc(std::make_shared<JOVTabVideoVC>(), "", "my_tab_btn_video", "my_tab_btn_video");
    if (on(switches->zhuanjin)) {
        auto shop = std::make_shared<JOVTabShopViewController>();
        shop->setWebUrl(JOVTabShopViewController::sitePath);
        addChildVc(shop, "赚金", "wap_tab_btn_shop_n", "wap_tab_btn_shop_s");
    }
    mineVC = std::make_shared<JOVTabMineVC>();
    addChildVc(mineVC, "我的", "my_tab_btn_my_n", "my_tab_btn_my_s");
    setViewControllers(m_tabs);

    setDefaultTabbarWithType(false);
    auto& center = platform::core::NotificationCenter::current();
    m_observations.push_back(center.addObserver(JOVLoginInfoTools::kDAZADAINFOForUserInfoChange,
        [this](const platform::core::Notification& notice) { statusCenterUserInfoChange(notice); }));
    m_observations.push_back(center.addObserver(JOVTabVideoVC::appearNotification,
        [this](const platform::core::Notification& notice) { statusTabVideoViewDidAppear(notice); }));
}

void JOVTabBarViewController::addChildVc(const std::shared_ptr<ViewController>& root, const std::string& title,
    const std::string& image, const std::string& selectedImage)
{
    auto& item = root->tabBarItem();
    item.setTitle(title);
    // Both images are drawn in their own colours: the bar never tints them.
    item.setImage(Image::named(image));
    item.setSelectedImage(Image::named(selectedImage));
    auto navigation = std::make_shared<NavigationController>(root);
    navigation->setNavigationBarHidden(true, false);
    m_tabs.push_back(navigation);
}

void JOVTabBarViewController::setDefaultTabbarWithType(bool dark)
{
    const Color background = dark ? Color::black() : hex("#ffffff");
    const Color hairline = dark ? Color::black() : hex("#EDEDED");
    auto& bar = tabBar();
    bar.setBackgroundColor(background);
    bar.setBackgroundImage(nullptr);
    bar.setShadowImage(nullptr);
    bar.setShadowColor(hairline);
    bar.setTitleColor(hex("#7E8494"));
    bar.setSelectedTitleColor(hex("#2089FE"));
}

void JOVTabBarViewController::statusTabVideoViewDidAppear(const platform::core::Notification& notice)
{
    setDefaultTabbarWithType(JsonRecord::textOfEntry(notice.userInfo, "appear") == Text("1"));
}

void JOVTabBarViewController::statusCenterUserInfoChange(const platform::core::Notification&)
{
    if (!mineVC)
        return;
    auto& item = mineVC->tabBarItem();
    item.setBadgeValue(std::nullopt);
    if (JOVLoginInfoTools::getUserInfomationToken().isEmpty())
        return;
    const Text count = JOVLoginInfoTools::getUserInformation()->tip_count;
    if (platform::core::LeadingNumber::integerValue(count.str()) > 0)
        item.setBadgeValue(count.str());
}

void JOVTabBarViewController::viewDidLayoutSubviews()
{
    TabBarController::viewDidLayoutSubviews();
    const bool modern = platform::core::Device::current().isSystemVersionAtLeast("13");
    const bool homeIndicator = JOVDeviceFacts::isHomeIndicatorDevice();
    const double titleShift = modern && !homeIndicator ? -10 : -5;
    const EdgeInsets imageInsets = modern && homeIndicator ? EdgeInsets { 4, 0, -5, 0 } : EdgeInsets { 2, 0, -2, 0 };
    for (const auto& tab : viewControllers()) {
        auto& item = itemOf(*tab);
        if (item.titlePositionAdjustment() != Point { 0, titleShift })
            item.setTitlePositionAdjustment({ 0, titleShift });
        if (item.imageInsets() != imageInsets)
            item.setImageInsets(imageInsets);
    }
}

// Whatever shows or opens the agreements before the reply has come waits for this request.
void JOVTabBarViewController::requestForkUserProtocol()
{
    LaunchRecords::agreements().ask(
        [](const nlohmann::json& reply) {
            // A missing message gives the toast's own text.
            if (!RequestHttpEngine::resultIsSuccess(reply))
                JOVBaseTipsView::showWithTitle(JsonRecord::textOfEntry(reply, "msg"));
        },
        true);
}
