/*
 * Builds the screen with two title buttons over two gift pages lying side by side in a scroll
 * view. Button tags tie the parts together: a title's tag less firstTitleTag is the index of its
 * page, and the scroll offset is that index times the screen width. Both directions, from title to
 * page and from resting page to title, meet in clickTopTitleExchange.
 */
#include "gift/JOVMyGiftVC.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBarTitleButtons.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "gift/JOVMyGiftListsView.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

using namespace platform::ui;
using namespace design;

void JOVMyGiftVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setMainView();
}

void JOVMyGiftVC::setMainView()
{
    // The order counts: title 0 belongs to the page made with isReceived true, in the loop below.
    const char* titles[] = { "已领取", "已过期" };
    constexpr int pageCount = 2;
    const Rect screen = JOVDeviceFacts::screenBounds();
    const bool homeIndicator = JOVDeviceFacts::isHomeIndicatorDevice();
    const double pageHeight = screen.height() - JOVDeviceFacts::statusBarAllowance() - h(130) - (homeIndicator ? 30 : 0);

    scrollView = View::make<ScrollView>();
    scrollView->setBackgroundColor(hex("#ffffff"));
    scrollView->setBounces(false);
    scrollView->setPagingEnabled(true);
    scrollView->setShowsHorizontalScrollIndicator(false);
    scrollView->setShowsVerticalScrollIndicator(false);
    scrollView->setScrollEnabled(false);
    scrollView->onDidEndDecelerating = [this](ScrollView&) { scrollViewDidEndDecelerating(); };
    bContentView->addSubview(scrollView);
    scrollView->anchors().edges(parent());
    scrollView->setContentSize({ screen.width() * pageCount, pageHeight });

    auto titleButtons = JOVBarTitleButtons::make(*bNaviView, bTitleLab, { titles, titles + pageCount }, firstTitleTag);
    m_titleButtons = std::move(titleButtons.buttons);
    lineMutArr = std::move(titleButtons.lines);
    for (const auto& button : m_titleButtons) {
        // Held weakly because the action is stored in the button itself; a strong copy would keep
        // the button alive through its own action.
        std::weak_ptr<Button> weak = button;
        button->addAction([this, weak] {
            if (auto tapped = weak.lock())
                clickTitleTypeBtn(*tapped);
        });
    }
    // The first title is marked directly, as no earlier choice exists to move from and page 0 is
    // the one laid out at offset 0.
    selectBtn = m_titleButtons.front();
    JOVBarTitleButtons::showChosen(*selectBtn, *lineMutArr.front());

    // Both pages are made at once, so both send their list request when the screen loads, not when
    // their title is first tapped.
    for (int i = 0; i < pageCount; ++i) {
        auto page = JOVMyGiftListsView::initWithFrame({ screen.width() * i, 0, screen.width(), pageHeight }, i == 0);
        scrollView->addSubview(page);
        m_pages.push_back(page);
    }
}

void JOVMyGiftVC::clickTitleTypeBtn(Button& button)
{
    clickTopTitleExchange(button);
}

void JOVMyGiftVC::clickTopTitleExchange(Button& button)
{
    if (!JOVBarTitleButtons::moveChoice(selectBtn, button, lineMutArr, firstTitleTag))
        return;
    const double width = JOVDeviceFacts::screenBounds().width();
    // Tag 101 gives index 1 and so an offset of one screen width, where the loop placed the second
    // page.
    scrollView->setContentOffset({ width * (button.tag() - firstTitleTag), scrollView->contentOffset().y }, false);
}

void JOVMyGiftVC::scrollViewDidEndDecelerating()
{
    const double width = JOVDeviceFacts::screenBounds().width();
    // The reverse of the step above: on a screen 375 wide, an offset of 375 gives 1 and so tag
    // 101. The cast drops fractions, so an offset of 370 still counts as page 0.
    const int tag = static_cast<int>(scrollView->contentOffset().x / width) + firstTitleTag;
    if (auto* button = dynamic_cast<Button*>(view()->viewWithTag(tag)))
        clickTopTitleExchange(*button);
}
