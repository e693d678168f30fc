#pragma once

#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

namespace platform::sdk {

// What the app sets on the carrier's authorisation page before it is shown.
struct CarrierLoginPageSettings {
    // The screen the page is presented over.
    std::weak_ptr<ui::ViewController> presenter;
    bool hidesBackArrow { false };
    std::string loginButtonTitle;
    // Lets the app add views of its own to the page's free area, which fills the page.
    std::function<void(ui::View& customArea)> customViewHook;
};

// The carrier's authorisation page: a back arrow, the device's masked number, the login button and
// whatever the app added to its free area. It only reports taps; the carrier library decides.
class CarrierLoginPage : public ui::ViewController {
public:
    static constexpr char numberCaption[] = "本机号码";
    static constexpr char backArrowName[] = "carrier_back";

    CarrierLoginPage(CarrierLoginPageSettings settings, std::string maskedNumber, std::function<void()> onLogin,
        std::function<void()> onBack);

    std::string className() const override { return "CarrierLoginPage"; }
    void viewDidLoad() override;

    ui::Button& loginButton() const { return *m_login; }
    ui::Button& backArrow() const { return *m_back; }

private:
    CarrierLoginPageSettings m_settings;
    std::string m_maskedNumber;
    std::function<void()> m_onLogin;
    std::function<void()> m_onBack;
    std::shared_ptr<ui::Button> m_login;
    std::shared_ptr<ui::Button> m_back;
};

} // namespace platform::sdk
