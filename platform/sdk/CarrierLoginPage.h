#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::graphics {
class Image;
}

namespace platform::ui {
class Button;
class ImageView;
class Label;
} // namespace platform::ui

namespace platform::sdk {

// What the app sets on the carrier's authorisation page before it is shown. Places and sizes are in
// points; the page keeps the settings it does not draw (addresses, the progress colour) for the app
// to read back.
struct CarrierLoginPageSettings {
    // The screen the page is presented over.
    std::weak_ptr<ui::ViewController> presenter;
    int presentationDirection { 0 };
    bool hidesBackArrow { false };
    double loginButtonTop { 0 };
    graphics::Color loginButtonColor { graphics::Color::fromRGB(0x2089FE) };
    double loginButtonCornerRadius { 0 };
    std::string loginButtonTitle;
    std::string checkBoxUncheckedImage;
    std::string checkBoxCheckedImage;
    double checkBoxSize { 0 };
    // From the page's bottom to the privacy text's bottom.
    double privacyBottom { 0 };
    // Where it holds agreementMark, the page shows the carrier's own agreement.
    std::string privacyText;
    std::string firstAgreementText;
    std::string secondAgreementText;
    graphics::Color agreementColor { graphics::Color::fromRGB(0x2089FE) };
    std::string firstAgreementAddress;
    std::string secondAgreementAddress;
    graphics::Color progressColor { graphics::Color::fromRGB(0x2089FE) };
    // Whether the agreement's check box starts checked.
    bool privacyState { false };
    std::string title;
    bool hidesTitle { false };
    std::shared_ptr<graphics::Image> logo;
    double logoWidth { 0 };
    double logoHeight { 0 };
    bool hidesLogo { false };
    // Lets the app add views of its own to the page's free area, which fills the page.
    std::function<void(ui::View& customArea)> customViewHook;
};

// The carrier's authorisation page: a back arrow, the logo, the device's masked number, the login
// button, the agreement's check box with the privacy text, and whatever the app added to its free
// area. It only reports taps on its own controls; the carrier library decides.
class CarrierLoginPage : public ui::ViewController {
public:
    static constexpr char numberCaption[] = "本机号码";
    static constexpr char backArrowName[] = "carrier_back";
    static constexpr char logoName[] = "carrier_logo";
    static constexpr char checkBoxName[] = "carrier_check_box";
    // The place of the carrier's own agreement in the privacy text.
    static constexpr char agreementMark[] = "《默认》";

    CarrierLoginPage(CarrierLoginPageSettings settings, std::string maskedNumber, std::string carrierAgreement,
        std::function<void()> onLogin, std::function<void()> onBack);

    std::string className() const override { return "CarrierLoginPage"; }
    void viewDidLoad() override;

    // The logo's picture, which may come after the page is up: its place is kept from the start.
    void setLogo(std::shared_ptr<graphics::Image> logo);

    ui::Button& loginButton() const { return *m_login; }
    ui::Button& backArrow() const { return *m_back; }
    ui::Label& privacyLabel() const { return *m_privacy; }

private:
    void addLogo(ui::View& page, double numberTop);
    void addAgreement(ui::View& page, double screenHeight);

    CarrierLoginPageSettings m_settings;
    std::string m_maskedNumber;
    std::string m_carrierAgreement;
    std::function<void()> m_onLogin;
    std::function<void()> m_onBack;
    std::shared_ptr<ui::Button> m_login;
    std::shared_ptr<ui::Button> m_back;
    std::shared_ptr<ui::Label> m_privacy;
    std::shared_ptr<ui::ImageView> m_logo;
};

} // namespace platform::sdk
