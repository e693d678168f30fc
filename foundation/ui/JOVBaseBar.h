#pragma once

#include <functional>
#include <memory>

namespace platform::ui {
class Label;
class View;
} // namespace platform::ui

// The own bar that pushed pages and titled tab roots share: the bar at the top of `page` (the status
// bar's allowance plus 130 design pixels high, white), its centred title and its bottom hairline.
struct JOVBaseBar {
    std::shared_ptr<platform::ui::View> bar;
    std::shared_ptr<platform::ui::Label> title;
    std::shared_ptr<platform::ui::View> line;

    // Makes the bar on `page`; the title and hairline are added to it in the order the look needs,
    // with `between` (if any) called once bar and title exist so that its views lie between title and hairline.
    static JOVBaseBar make(platform::ui::View& page, const std::function<void(const JOVBaseBar& made)>& between = {});
    static double height();
    // The white content area from the bar's bottom to `bottomInset` points above the page's bottom.
    std::shared_ptr<platform::ui::View> makeContentView(platform::ui::View& page, double bottomInset) const;
};
