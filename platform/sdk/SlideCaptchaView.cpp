#include "platform/sdk/SlideCaptchaView.h"

#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace platform::sdk {

using graphics::Color;
using graphics::Font;
using namespace ui;

namespace {

constexpr Color accent = Color::fromRGB(0x3B7BF6);

} // namespace

SlideCaptchaView::SlideCaptchaView(Rect frame, CaptchaBackdrop backdrop, std::function<void()> onSlide, std::function<void()> onClose)
    : View(frame)
{
    setBackgroundColor(backdrop == CaptchaBackdrop::dark ? Color::black(0.6) : Color::white(0.6));

    auto card = View::make();
    card->setBackgroundColor(Color::white());
    card->layer().cornerRadius = 10;
    card->layer().shadowOpacity = 0.2;
    card->layer().shadowRadius = 12;
    card->layer().shadowOffset = { 0, 4 };
    addSubview(card);
    card->anchors().center(parent()).width(300).height(176);

    auto heading = View::make<Label>();
    heading->setText(title);
    heading->setFont(Font::system(17, Font::Weight::medium));
    heading->setTextColor(Color::fromRGB(0x222222));
    card->addSubview(heading);
    heading->anchors().centerX(parent().centerX()).top(parent().top(), 22);

    // The track with its knob at the start; the whole track takes the finger.
    m_slider = View::make<Button>();
    m_slider->setTitle(sliderTitle);
    m_slider->setTitleFont(Font::system(14));
    m_slider->setTitleColor(Color::fromRGB(0x8A8F99));
    m_slider->setBackgroundColor(Color::fromRGB(0xEEF1F6));
    m_slider->layer().cornerRadius = 22;
    m_slider->setTitleEdgeInsets({ 0, 30, 0, 0 });
    m_slider->addAction([onSlide = std::move(onSlide)] { onSlide(); });
    card->addSubview(m_slider);
    m_slider->anchors().left(parent().left(), 20).right(parent().right(), -20).top(parent().top(), 62).height(44);

    auto knob = View::make<Label>();
    knob->setText("→");
    knob->setFont(Font::system(18, Font::Weight::bold));
    knob->setTextColor(Color::white());
    knob->setTextAlignment(graphics::TextAlignment::center);
    knob->setBackgroundColor(accent);
    knob->layer().cornerRadius = 22;
    knob->layer().masksToBounds = true;
    knob->setUserInteractionEnabled(false);
    m_slider->addSubview(knob);
    knob->anchors().left(parent().left()).top(parent().top()).width(44).height(44);

    m_close = View::make<Button>();
    m_close->setTitle(closeTitle);
    m_close->setTitleFont(Font::system(14));
    m_close->setTitleColor(Color::fromRGB(0x8A8F99));
    m_close->addAction([onClose = std::move(onClose)] { onClose(); });
    card->addSubview(m_close);
    m_close->anchors().centerX(parent().centerX()).bottom(parent().bottom(), -10).width(88).height(40);
}

} // namespace platform::sdk
