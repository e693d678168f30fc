/*
 * Builds the authorisation page once, when its view loads, from a copy of the settings taken at
 * construction. The app's free area goes in first, then title, logo, number, login button,
 * agreement and back arrow on top of it. Vertical places are worked out from the screen height or
 * given by the settings, and the two buttons do nothing but call the functions passed to the
 * constructor. After loading, only the logo's picture can be changed through the page's own
 * methods.
 */
#include "platform/sdk/CarrierLoginPage.h"

#include "platform/core/Device.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace platform::sdk {

using graphics::Color;
using graphics::Font;
using namespace ui;

namespace {

constexpr double privacyHeight = 48;
constexpr double sideInset = 36;

// The privacy text as shown: each agreement mark names the carrier's agreement.
std::string withCarrierAgreement(std::string text, const std::string& agreement)
{
    const std::string mark = CarrierLoginPage::agreementMark;
    // The search goes on after the inserted text, so an agreement title that itself holds the mark
    // is not replaced again and the loop ends. With "X" as the agreement, "a《默认》b" is matched at
    // 1, becomes "aXb", and the next search starts at 2.
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + agreement.size()))
        text.replace(at, mark.size(), agreement);
    return text;
}

} // namespace

// Both functions must be set: the buttons call them without a check, and an empty std::function
// throws when called.
CarrierLoginPage::CarrierLoginPage(CarrierLoginPageSettings settings, std::string maskedNumber, std::string carrierAgreement,
    std::function<void()> onLogin, std::function<void()> onBack)
    : m_settings(std::move(settings))
    , m_maskedNumber(std::move(maskedNumber))
    , m_carrierAgreement(std::move(carrierAgreement))
    , m_onLogin(std::move(onLogin))
    , m_onBack(std::move(onBack))
{
}

void CarrierLoginPage::viewDidLoad()
{
    auto& page = *view();
    page.setBackgroundColor(Color::white());
    // The device's full height serves for the layout, which fits a page presented full screen, as
    // CarrierLogin presents it.
    const double height = core::Device::current().profile().screenHeight;

    // Beneath the page's own controls, so that what the app adds never covers them.
    auto customArea = View::make();
    page.addSubview(customArea);
    customArea->anchors().edges(parent());
    // The hook runs before the page's controls are made, so it must not ask the page for
    // loginButton(), backArrow() or privacyLabel(), which would dereference null pointers.
    if (m_settings.customViewHook)
        m_settings.customViewHook(*customArea);

    // The controller's title is set even when the label is hidden, so it can still be read from
    // the controller.
    setTitle(m_settings.title);
    if (!m_settings.hidesTitle) {
        auto title = View::make<Label>();
        title->setText(m_settings.title);
        title->setFont(Font::system(17, Font::Weight::bold));
        title->setTextColor(Color::fromRGB(0x222222));
        page.addSubview(title);
        title->anchors().centerX(parent().centerX()).top(parent().top(), 44).height(44);
    }

    // The number's top also fixes the logo's place above it. On a screen 800 points high it is
    // 128.
    const double numberTop = 0.16 * height;
    addLogo(page, numberTop);

    auto number = View::make<Label>();
    number->setText(m_maskedNumber);
    number->setFont(Font::system(26, Font::Weight::bold));
    number->setTextColor(Color::fromRGB(0x222222));
    page.addSubview(number);
    number->anchors().centerX(parent().centerX()).top(parent().top(), numberTop);

    auto caption = View::make<Label>();
    caption->setText(numberCaption);
    caption->setFont(Font::system(13));
    caption->setTextColor(Color::fromRGB(0x999999));
    page.addSubview(caption);
    caption->anchors().centerX(parent().centerX()).top(of(number).bottom(), 8);

    m_login = View::make<Button>();
    m_login->setTitle(m_settings.loginButtonTitle);
    m_login->setTitleFont(Font::system(16));
    m_login->setTitleColor(Color::white());
    m_login->setBackgroundColor(m_settings.loginButtonColor);
    m_login->layer().cornerRadius = m_settings.loginButtonCornerRadius;
    // The page owns the button, so the action captures a plain this; a shared pointer to the page
    // would make a cycle.
    m_login->addAction([this] { m_onLogin(); });
    page.addSubview(m_login);
    m_login->anchors()
        .left(parent().left(), sideInset)
        .right(parent().right(), -sideInset)
        .top(parent().top(), m_settings.loginButtonTop)
        .height(44);

    addAgreement(page, height);

    m_back = View::make<Button>();
    m_back->setTitle("‹");
    m_back->setTitleFont(Font::system(30));
    m_back->setTitleColor(Color::fromRGB(0x333333));
    m_back->setAccessibilityIdentifier(backArrowName);
    // The arrow is made even when hidden, so that backArrow() has a button to return once the view
    // has loaded.
    m_back->setHidden(m_settings.hidesBackArrow);
    m_back->addAction([this] { m_onBack(); });
    page.addSubview(m_back);
    m_back->anchors().left(parent().left(), 8).top(parent().top(), 44).width(44).height(44);
}

void CarrierLoginPage::addLogo(View& page, double numberTop)
{
    // No view is made for a hidden logo, so m_logo stays null and setLogo has to check it.
    if (m_settings.hidesLogo)
        return;
    m_logo = View::make<ImageView>();
    auto& logo = m_logo;
    logo->setImage(m_settings.logo);
    logo->setContentMode(graphics::ContentMode::scaleAspectFit);
    logo->setAccessibilityIdentifier(logoName);
    page.addSubview(logo);
    // The logo's bottom edge stays 12 points above the number whatever its height: with the number
    // at 128 and a height of 60, the logo runs from 56 to 116. The size comes from the settings,
    // not the picture, so a late picture moves nothing.
    logo->anchors()
        .centerX(parent().centerX())
        .top(parent().top(), numberTop - 12 - m_settings.logoHeight)
        .width(m_settings.logoWidth)
        .height(m_settings.logoHeight);
}

void CarrierLoginPage::setLogo(std::shared_ptr<graphics::Image> logo)
{
    // Saved even without a view, so that a logo set before the page loads is picked up by addLogo.
    m_settings.logo = std::move(logo);
    if (m_logo)
        m_logo->setImage(m_settings.logo);
}

// The check box stands at the left of the privacy text, level with its first line.
void CarrierLoginPage::addAgreement(View& page, double screenHeight)
{
    // Measured up from the bottom edge: with a height of 800 and privacyBottom of 30, the text
    // starts at 722 and its 48 points end at 770, which is 30 above the bottom.
    const double privacyTop = screenHeight - m_settings.privacyBottom - privacyHeight;
    auto checkBox = View::make<ImageView>();
    // The picture is chosen from privacyState as the page loads.
    checkBox->setImage(graphics::Image::named(m_settings.privacyState ? m_settings.checkBoxCheckedImage : m_settings.checkBoxUncheckedImage));
    checkBox->setAccessibilityIdentifier(checkBoxName);
    page.addSubview(checkBox);
    checkBox->anchors()
        .left(parent().left(), sideInset)
        .top(parent().top(), privacyTop)
        .width(m_settings.checkBoxSize)
        .height(m_settings.checkBoxSize);

    m_privacy = View::make<Label>();
    // The marks are replaced only in the label's text; the stored settings keep the text as the
    // app gave it.
    m_privacy->setText(withCarrierAgreement(m_settings.privacyText, m_carrierAgreement));
    m_privacy->setFont(Font::system(12));
    m_privacy->setTextColor(Color::fromRGB(0x666666));
    m_privacy->setNumberOfLines(0);
    page.addSubview(m_privacy);
    m_privacy->anchors()
        .left(of(checkBox).right(), 6)
        .right(parent().right(), -sideInset)
        .top(parent().top(), privacyTop)
        .height(privacyHeight);
}

} // namespace platform::sdk
