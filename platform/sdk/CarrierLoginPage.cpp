#include "platform/sdk/CarrierLoginPage.h"

#include "platform/core/Device.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace platform::sdk {

using graphics::Color;
using graphics::Font;
using namespace ui;

CarrierLoginPage::CarrierLoginPage(CarrierLoginPageSettings settings, std::string maskedNumber, std::function<void()> onLogin,
    std::function<void()> onBack)
    : m_settings(std::move(settings))
    , m_maskedNumber(std::move(maskedNumber))
    , m_onLogin(std::move(onLogin))
    , m_onBack(std::move(onBack))
{
}

void CarrierLoginPage::viewDidLoad()
{
    auto& page = *view();
    page.setBackgroundColor(Color::white());
    const double height = core::Device::current().profile().screenHeight;

    // Beneath the page's own controls, so that what the app adds never covers them.
    auto customArea = View::make();
    page.addSubview(customArea);
    customArea->anchors().edges(parent());
    if (m_settings.customViewHook)
        m_settings.customViewHook(*customArea);

    auto number = View::make<Label>();
    number->setText(m_maskedNumber);
    number->setFont(Font::system(26, Font::Weight::bold));
    number->setTextColor(Color::fromRGB(0x222222));
    page.addSubview(number);
    number->anchors().centerX(parent().centerX()).top(parent().top(), 0.16 * height);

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
    m_login->setBackgroundColor(Color::fromRGB(0x2089FE));
    m_login->layer().cornerRadius = 22;
    m_login->addAction([this] { m_onLogin(); });
    page.addSubview(m_login);
    m_login->anchors().left(parent().left(), 36).right(parent().right(), -36).top(parent().top(), 0.28 * height).height(44);

    m_back = View::make<Button>();
    m_back->setTitle("‹");
    m_back->setTitleFont(Font::system(30));
    m_back->setTitleColor(Color::fromRGB(0x333333));
    m_back->setAccessibilityIdentifier(backArrowName);
    m_back->setHidden(m_settings.hidesBackArrow);
    m_back->addAction([this] { m_onBack(); });
    page.addSubview(m_back);
    m_back->anchors().left(parent().left(), 8).top(parent().top(), 44).width(44).height(44);
}

} // namespace platform::sdk
