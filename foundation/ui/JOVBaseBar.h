#pragma once

#include <functional>
#include <memory>

namespace platform::ui {
class Button;
class ImageView;
class Label;
class View;
} // namespace platform::ui

// The own bar that pushed pages, titled tab roots and full-screen page overlays share: the bar at the
// top of `page` (the status bar's allowance plus 130 design pixels high, white), its centred title, the
// back image and tap area when the page has a way back, and the bottom hairline, in that order.
struct JOVBaseBar {
    std::shared_ptr<platform::ui::View> bar;
    std::shared_ptr<platform::ui::Label> title;
    std::shared_ptr<platform::ui::ImageView> backImage;
    std::shared_ptr<platform::ui::Button> backButton;
    std::shared_ptr<platform::ui::View> line;

    // A bar with title and hairline only.
    static JOVBaseBar make(platform::ui::View& page);
    // A bar with the back image and the back tap area, whose touch-up runs `onBack`.
    static JOVBaseBar makeWithBack(platform::ui::View& page, std::function<void()> onBack);
    static double height();

    // The white content area from the bar's bottom to `bottomInset` points above the page's bottom.
    std::shared_ptr<platform::ui::View> makeContentView(platform::ui::View& page, double bottomInset) const;
    // Below the bar to the page's bottom, 30 points short of it on a home-indicator device: where a
    // pushed page's content ends.
    static double pageBottomInset();

private:
    static JOVBaseBar build(platform::ui::View& page, std::function<void()> onBack);
};
