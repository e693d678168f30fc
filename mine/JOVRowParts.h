#pragma once

#include <memory>

namespace platform::ui {
class ImageView;
class View;
} // namespace platform::ui

// The parts that the user centre's rows share, each added to a cell's content view: the drop-down
// arrow 30 design pixels in from the right, centred, and the grey 3-pixel line along the bottom.
class JOVRowParts {
public:
    JOVRowParts() = delete;

    static std::shared_ptr<platform::ui::ImageView> addArrow(platform::ui::View& contentView);
    static std::shared_ptr<platform::ui::View> addBottomLine(platform::ui::View& contentView);
};
