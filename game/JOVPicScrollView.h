#pragma once

#include "foundation/ui/JOVBaseView.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class ScrollView;
}

// A game's screenshots over the whole screen, black, one picture a page, with a row of page dots.
// Opened at one picture by a tap on the detail page's screenshot strip and added to the key window;
// a tap on any picture removes it. The dot of the page shown is marked when a swipe comes to rest.
// Main thread only.
class JOVPicScrollView : public JOVBaseView {
public:
    static constexpr int dotTagBase = 100;

    // The viewer for the pictures at `picArr`, showing `index` first ("ViewView" as the opener calls it).
    static std::shared_ptr<JOVPicScrollView> initPicViewViewWithPicArr(std::vector<std::string> picArr, int index);

    JOVPicScrollView();
    std::string className() const override { return "JOVPicScrollView"; }

    const std::vector<std::string>& dataArr() const { return m_dataArr; }
    int index() const { return m_index; }
    platform::ui::ScrollView& pager() const { return *m_pager; }
    // The dot of the page marked now; none when the first page asked for does not exist.
    platform::ui::View* selectedPointView() const { return m_selectedPointView.get(); }

    void clickImgBtn();
    void clickExitBtn();
    void scrollViewDidEndDecelerating(platform::ui::ScrollView& pager);

private:
    void setMainView();

    std::vector<std::string> m_dataArr;
    int m_index { 0 };
    std::shared_ptr<platform::ui::ScrollView> m_pager;
    std::shared_ptr<platform::ui::View> m_selectedPointView;
    // The page dots in page order.
    std::vector<std::shared_ptr<platform::ui::View>> m_points;
};
