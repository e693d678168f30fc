#pragma once

#include <array>
#include <memory>

namespace platform::ui {
class Label;
class View;
} // namespace platform::ui

// The three coloured tag labels of a game row (orange, blue, red; white text): in a line from the
// name's left edge, 25 design pixels apart, standing 3 px above the icon's bottom, 44 px high, with no
// width until the row fits them to its room.
class GameTagLabels {
public:
    GameTagLabels() = delete;

    using Labels = std::array<std::shared_ptr<platform::ui::Label>, 3>;

    // Adds them to `host`, whose subviews `name` and `icon` are.
    static Labels addTo(platform::ui::View& host, const std::shared_ptr<platform::ui::View>& name,
        const std::shared_ptr<platform::ui::View>& icon);
};
