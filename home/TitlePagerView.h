#pragma once

#include "foundation/ui/JOVBaseView.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class Button;
class ScrollView;
} // namespace platform::ui

// A game-tab page made of an inner title strip over a sideways pager, one list a title: a thin line,
// the white bar of titles, another thin line, then the pager down to the page's bottom. The selected
// title is blue and bold with a blue underline; another title, tapped or come to rest under the
// pager, becomes the selected one and its page shows at once. On a system older than the strips
// were made for the pager cannot be swiped, only the titles change pages.
//
// The page that derives from it builds the strip with its own geometry and then adds one list per
// page. Main thread only.
class TitlePagerView : public JOVBaseView {
public:
    static constexpr int firstTitleTag = 100;
    // The system version from which the pager may be swiped.
    static constexpr char swipeVersion[] = "12.4.7";

    struct StripGeometry {
        // The left edge of each title in the bar, and the one width they share.
        std::vector<double> titleX;
        double titleWidth { 0 };
        double underlineWidth { 0 };
    };

    using JOVBaseView::JOVBaseView;

    // Whether the pager may be swiped on the device's system version.
    static bool canSwipePages();
    // The page of a sideways pager of `pages` pages, each a screen wide, where it came to rest; a pager
    // resting outside its pages counts as the page at that end.
    static std::size_t restingPage(const platform::ui::ScrollView& pager, std::size_t pages);

    void clickTitleTypeBtn(platform::ui::Button& button);
    // Selects the title and shows its page without animation; the selected one again does nothing.
    void clickTopTitleExchange(platform::ui::Button& button);
    // Selects the title of the page where the pager came to rest.
    void scrollViewDidEndDecelerating();

    const std::shared_ptr<platform::ui::ScrollView>& scrollView() const { return m_scrollView; }
    platform::ui::Button* selectBtn() const { return m_selectBtn; }
    const std::vector<std::shared_ptr<platform::ui::View>>& lineMutArr() const { return m_lineMutArr; }
    const std::vector<std::shared_ptr<platform::ui::Button>>& titleButtons() const { return m_titleButtons; }

protected:
    static constexpr int barPx = 110;
    static constexpr int linePx = 3;

    // Builds the strip and the pager for `titles` (the first selected) and returns the frame of one
    // page of the pager, in the pager's content, for page 0.
    platform::ui::Rect buildStrip(const std::vector<std::string>& titles, const StripGeometry& geometry);
    // Adds a list to page `index` of the pager.
    void addPage(std::size_t index, const std::shared_ptr<platform::ui::View>& page);

private:
    static void styleTitle(platform::ui::Button& button, bool selected);

    std::shared_ptr<platform::ui::ScrollView> m_scrollView;
    std::vector<std::shared_ptr<platform::ui::View>> m_lineMutArr;
    std::vector<std::shared_ptr<platform::ui::Button>> m_titleButtons;
    platform::ui::Button* m_selectBtn { nullptr };
};
