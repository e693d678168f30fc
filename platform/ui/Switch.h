#pragma once

#include "platform/ui/Control.h"

namespace platform::ui {

// An on/off toggle; a tap flips it and sends value-changed.
class Switch : public Control {
public:
    explicit Switch(Rect frame = { 0, 0, 51, 31 });

    std::string className() const override { return "Switch"; }

    bool isOn() const { return m_on; }
    void setOn(bool on) { m_on = on; }
    Color onTintColor() const { return m_onTint; }
    void setOnTintColor(Color color) { m_onTint = color; }

    bool handleTap(const Touch& touch) override;
    void drawContent(graphics::Canvas& canvas) const override;
    std::string describe() const override;

private:
    bool m_on { false };
    Color m_onTint = Color::fromRGB(0x34c759);
};

} // namespace platform::ui
