/*
 * Builds a row of title buttons over a paging scroll view and keeps the two in step. buildStrip
 * has to run before addPage, a title click or the end of a swipe, since it creates the scroll view
 * that they use. A tapped title and a swipe that came to rest both end in clickTopTitleExchange,
 * which restyles the titles, moves the underline and sets the offset. Title k carries the tag 100
 * + k and its underline the tag k, which is how one is found from the other.
 */
#include "home/TitlePagerView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "platform/core/Device.h"
#include "platform/core/VersionNumber.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

using namespace platform::ui;
using namespace design;

namespace {

constexpr const char* selectedBlue = "#2089FE";
constexpr const char* unselectedGrey = "#999999";
constexpr const char* stripLine = "#EDEEEF";

double pagerScreenWidth()
{
    return platform::core::Device::current().profile().screenWidth;
}

} // namespace

bool TitlePagerView::canSwipePages()
{
    // Zero or more, so the swipe version itself may swipe too.
    return platform::core::VersionNumber::compare(platform::core::Device::current().profile().systemVersion, swipeVersion) >= 0;
}

Rect TitlePagerView::buildStrip(const std::vector<std::string>& titles, const StripGeometry& geometry)
{
    const double width = pagerScreenWidth();
    auto topLine = View::make(Rect { 0, 0, width, h(linePx) });
    topLine->setBackgroundColor(hex(stripLine));
    addSubview(topLine);

    auto bar = View::make(Rect { 0, h(linePx), width, h(barPx) });
    bar->setBackgroundColor(hex("#ffffff"));
    addSubview(bar);

    auto bottomLine = View::make(Rect { 0, h(linePx) + h(barPx), width, h(linePx) });
    bottomLine->setBackgroundColor(hex(stripLine));
    addSubview(bottomLine);

    for (std::size_t index = 0; index < titles.size(); ++index) {
        const int k = static_cast<int>(index);
        // A title without an entry in titleX falls back to the bar's left edge.
        const double x = index < geometry.titleX.size() ? geometry.titleX[index] : 0;
        auto title = View::make<Button>(Rect { x, 0, geometry.titleWidth, h(barPx) });
        title->setTag(firstTitleTag + k);
        buttonTitle(*title, titles[index], fontPt(48), hex(unselectedGrey));
        // The action is held by the button itself, so a strong pointer here would be a cycle that
        // keeps the button alive.
        std::weak_ptr<Button> weak = title;
        title->addAction([this, weak] {
            if (auto self = weak.lock())
                clickTitleTypeBtn(*self);
        });
        bar->addSubview(title);
        m_titleButtons.push_back(title);

        // Centred on its title, resting on the title's (and the bar's) bottom edge.
        auto underline = View::make(Rect { x + (geometry.titleWidth - geometry.underlineWidth) / 2, h(barPx) - h(8),
            geometry.underlineWidth, h(8) });
        underline->setTag(k);
        underline->setBackgroundColor(Color::clear());
        bar->addSubview(underline);
        m_lineMutArr.push_back(underline);
    }
    if (!m_titleButtons.empty()) {
        // Styled by hand because clickTopTitleExchange needs the scroll view, which is not made
        // yet. m_selectBtn is a bare pointer, kept valid by m_titleButtons.
        m_selectBtn = m_titleButtons.front().get();
        styleTitle(*m_selectBtn, true);
        m_lineMutArr.front()->setBackgroundColor(hex(selectedBlue));
    }

    const double stripHeight = h(barPx) + 2 * h(linePx);
    // The page's own height counts here, so the frame must be set before the strip is built. A
    // frame lower than the strip gives pages of height 0, not a negative one.
    const double pageHeight = std::max(0.0, frame().height() - stripHeight);
    m_scrollView = View::make<ScrollView>(Rect { 0, stripHeight, width, pageHeight });
    m_scrollView->setBackgroundColor(hex("#444444"));
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setBounces(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setContentSize({ width * static_cast<double>(titles.size()), pageHeight });
    m_scrollView->setScrollEnabled(canSwipePages());
    m_scrollView->onDidEndDecelerating = [this](ScrollView&) { scrollViewDidEndDecelerating(); };
    addSubview(m_scrollView);
    return { 0, 0, width, pageHeight };
}

void TitlePagerView::addPage(std::size_t index, const std::shared_ptr<View>& page)
{
    Rect frame = page->frame();
    // Only x moves: the frame from buildStrip is that of page 0, and page 2 starts two screen
    // widths in.
    frame.origin.x = pagerScreenWidth() * static_cast<double>(index);
    page->setFrame(frame);
    m_scrollView->addSubview(page);
}

// Once a title has lost the selection it is drawn in the named regular face, not the system one.
void TitlePagerView::styleTitle(Button& button, bool selected)
{
    const auto title = button.title(ControlState::normal).value_or("");
    if (selected)
        buttonTitle(button, title, fontPt(48), hex(selectedBlue), "Helvetica-Bold");
    else
        buttonTitle(button, title, fontPt(48), hex(unselectedGrey), "PingFang-SC-Regular");
}

void TitlePagerView::clickTitleTypeBtn(Button& button)
{
    clickTopTitleExchange(button);
}

void TitlePagerView::clickTopTitleExchange(Button& button)
{
    // A swipe that settles back on the page it left also ends here.
    if (&button == m_selectBtn)
        return;
    if (m_selectBtn)
        styleTitle(*m_selectBtn, false);
    m_selectBtn = &button;
    styleTitle(button, true);
    // With the title tagged 102, only the underline tagged 2 turns blue and the others go clear.
    for (auto& underline : m_lineMutArr)
        underline->setBackgroundColor(underline->tag() + firstTitleTag == button.tag() ? hex(selectedBlue) : Color::clear());
    m_scrollView->setContentOffset({ pagerScreenWidth() * (button.tag() - firstTitleTag), m_scrollView->contentOffset().y }, false);
}

std::size_t TitlePagerView::restingPage(const ScrollView& pager, std::size_t pages)
{
    // Without this, pages - 1 would wrap round to a huge unsigned number.
    if (pages == 0)
        return 0;
    // The fraction is dropped: 1.9 screen widths is page 1. The clamp comes before the cast, since
    // a negative offset has no unsigned value.
    const double page = std::trunc(pager.contentOffset().x / pagerScreenWidth());
    return static_cast<std::size_t>(std::clamp(page, 0.0, static_cast<double>(pages - 1)));
}

void TitlePagerView::scrollViewDidEndDecelerating()
{
    if (!m_titleButtons.empty())
        clickTopTitleExchange(*m_titleButtons[restingPage(*m_scrollView, m_titleButtons.size())]);
}
