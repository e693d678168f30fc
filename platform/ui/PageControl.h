#pragma once

#include "platform/ui/Control.h"

namespace platform::ui {

// A row of dots, one per page, the current one highlighted.
class PageControl : public Control {
public:
    explicit PageControl(Rect frame = {});

    std::string className() const override { return "PageControl"; }

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides) { m_hidesForSinglePage = hides; }
    Color pageIndicatorTintColor() const { return m_tint; }
    void setPageIndicatorTintColor(Color color) { m_tint = color; }
    Color currentPageIndicatorTintColor() const { return m_currentTint; }
    void setCurrentPageIndicatorTintColor(Color color) { m_currentTint = color; }

    Size sizeThatFits(Size size) const override;
    // A tap on the right half moves one page on, on the left half one page back.
    bool handleTap(const Touch& touch) override;
    void drawContent(graphics::Canvas& canvas) const override;
    std::string describe() const override;

private:
    int m_pages { 0 };
    int m_current { 0 };
    bool m_hidesForSinglePage { false };
    Color m_tint = Color::white(0.3);
    Color m_currentTint = Color::white();
};

} // namespace platform::ui
