#pragma once

#include "foundation/store/JOVGameOpenAdvModel.h"
#include "platform/core/Timer.h"
#include "platform/ui/ViewController.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class Button;
class ImageView;
} // namespace platform::ui

// The first screen: the launch image until the network answers, then the first-run guide on a new
// build or else the launch advert with its skip countdown, and in the end the tab bar as the window's
// root, installed exactly once whichever way leads there.
class JOVViewController : public platform::ui::ViewController {
public:
    static constexpr double networkCheckInterval = 0.5;
    static constexpr int countdownSeconds = 3;
    // The host whose reachability ends the wait: one that answers whenever the device is online.
    static constexpr const char* reachabilityHost = "www.example.com";

    JOVViewController();
    ~JOVViewController() override;

    std::string className() const override { return "JOVViewController"; }

    std::shared_ptr<platform::ui::ImageView> baseImgView;
    std::shared_ptr<platform::ui::Button> baseImgBtn;
    std::shared_ptr<platform::ui::Button> countDownBtn;
    JOVGameOpenAdvModel model;
    int secondsCountDown { 0 };

    void viewDidLoad() override;
    // Back on top of its stack after a page it showed has gone: the launch screen is black by then
    // and offers nothing, so the tab bar takes over (a close or a pop to the root from anywhere up
    // the advert's stack ends there).
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    std::shared_ptr<platform::graphics::Image> getLaunchImage() const;
    // Starts decoding the launch image that getLaunchImage reads first, while the app launches.
    static void prepareLaunchImage();
    // The launch image of the table keyed by the hardware's machine identifier.
    static std::string iphonePlatform(const std::string& machineIdentifier);
    void internetStatus();
    void reloadMainView();
    void requestForkGameGuide();
    void showGuideViewWithData(const nlohmann::json& reply);
    void requestForkGameOpenAdv();
    void setMainView();
    void startCountdown();
    void timeFireMethod();
    void clickBaseImgBtn();
    void closeImgView();
    void setTabBarVC();

    bool isCountingDown() const { return m_countDownTimer != nullptr; }
    // The advert's picture, filling the advert button.
    const std::shared_ptr<platform::ui::ImageView>& advertImageView() const { return m_advertImgView; }

private:
    void showAdvertImage(std::shared_ptr<platform::graphics::Image> image);
    void setCountdownTitle();
    void showPage(std::shared_ptr<platform::ui::ViewController> page);

    std::unique_ptr<platform::core::Timer> m_downTimer;
    std::unique_ptr<platform::core::Timer> m_countDownTimer;
    std::shared_ptr<platform::ui::ImageView> m_advertImgView;
    // The advert is asked for once: a second request (the guide's button tapped twice) would lay a
    // second advert over the first, and the first would stay over the tab bar.
    bool m_advertRequested { false };
    // Which advert the image load belongs to: a close makes any later load result stale.
    unsigned m_advertGeneration { 0 };
    bool m_tabBarInstalled { false };
    // A page of the advert has been pushed over this screen.
    bool m_showedPage { false };
};
