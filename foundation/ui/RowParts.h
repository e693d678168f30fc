#pragma once

#include <memory>

namespace platform::ui {
class Label;
class View;
}

// The parts that list rows build again and again, made and added in one call. Main thread only.
namespace RowParts {

// An empty one-line label in `color` (a hex text) and `fontPx` design pixels, added to `into`.
std::shared_ptr<platform::ui::Label> addLabel(platform::ui::View& into, const char* color, int fontPx);
// The rows' grey line, "#F1F1F1" and 3 design pixels high, across the bottom of `contentView`.
std::shared_ptr<platform::ui::View> addBottomLine(platform::ui::View& contentView);

} // namespace RowParts
