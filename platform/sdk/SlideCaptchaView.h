#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

namespace platform::sdk {

// What lies behind the captcha's card.
enum class CaptchaBackdrop { light, dark };

// The slide captcha's view over the whole window: a translucent layer, and on it a card with the
// request "请完成安全验证", the slider "拖动滑块完成验证" (a tap is the finished drag) and "关闭".
class SlideCaptchaView : public ui::View {
public:
    static constexpr char title[] = "请完成安全验证";
    static constexpr char sliderTitle[] = "拖动滑块完成验证";
    static constexpr char closeTitle[] = "关闭";

    SlideCaptchaView(ui::Rect frame, CaptchaBackdrop backdrop, std::function<void()> onSlide, std::function<void()> onClose);

    std::string className() const override { return "SlideCaptchaView"; }

    ui::Button& slider() const { return *m_slider; }
    ui::Button& closeButton() const { return *m_close; }

private:
    std::shared_ptr<ui::Button> m_slider;
    std::shared_ptr<ui::Button> m_close;
};

} // namespace platform::sdk
