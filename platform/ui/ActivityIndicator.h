#pragma once

#include "platform/ui/View.h"

namespace platform::ui {

// The spinning wheel of a view that waits; shown only while animating unless told otherwise.
class ActivityIndicator : public View {
public:
    explicit ActivityIndicator(Rect frame = { 0, 0, 20, 20 });

    std::string className() const override { return "ActivityIndicator"; }

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);
    Color color() const { return m_color; }
    void setColor(Color color) { m_color = color; }

    void drawContent(graphics::Canvas& canvas) const override;
    // The wheel in `area`, for a view that waits without a spinner of its own.
    static void drawWheel(graphics::Canvas& canvas, Rect area, Color color);
    std::string describe() const override;

private:
    bool m_animating { false };
    bool m_hidesWhenStopped { true };
    Color m_color = Color::fromRGB(0x8e8e93);
};

} // namespace platform::ui
