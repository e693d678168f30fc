/*
 * Sets two pages side by side in a scroll view and moves between them by the titles above. After
 * set-up, a change of page goes through clickTopTitleExchange, which keeps the selected title, the
 * underline, m_index, the scroll offset and the feed's playing in step. Appearing and disappearing
 * consult m_index, so the feed is left alone while the grid is shown. viewDidLoad has to come
 * first, as it makes the views that the other methods use without a null check.
 */
#include "video/JOVTabVideoVC.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "video/JOVFollowBaseView.h"
#include "video/JOVVideoBaseView.h"
#include "video/JOVVideoView.h"

#include <algorithm>
#include <cmath>

using namespace platform::ui;
using namespace design;
using platform::core::NotificationCenter;

namespace {

constexpr const char* videoTabSelectedLine = "#0092FF";
constexpr int videoTitleBarPx = 130;

// What the tab's sizes depend on: a device with a home indicator gives more room at both ends.
double tabBarAllowance()
{
    // Used as it stands, without the w() or h() scaling that the design measures go through; the
    // grid ends this far above the screen's bottom.
    return JOVDeviceFacts::isHomeIndicatorDevice() ? 88 : 49;
}

double titleTopAllowance()
{
    return JOVDeviceFacts::isHomeIndicatorDevice() ? 44 : 6;
}

double homeIndicatorAllowance()
{
    return JOVDeviceFacts::isHomeIndicatorDevice() ? 30 : 0;
}

} // namespace

// The feed is null when the tab is destroyed before its view was loaded, hence the test.
JOVTabVideoVC::~JOVTabVideoVC()
{
    // The feed's player goes with the tab, whichever page is in view.
    if (m_videoBaseView)
        m_videoBaseView->destoryPlayer();
}

void JOVTabVideoVC::viewDidLoad()
{
    JOVTabBaseViewController::viewDidLoad();
    view()->setBackgroundColor(platform::graphics::Color::black());
    setMainView();
}

void JOVTabVideoVC::setMainView()
{
    const auto screen = JOVDeviceFacts::screenBounds();
    const double width = screen.width();
    const double height = screen.height();

    m_scrollView = View::make<ScrollView>();
    m_scrollView->setBackgroundColor(platform::graphics::Color::clear());
    view()->addSubview(m_scrollView);
    // Because of this lift, a child at y in the container appears at y - h(130) on the screen.
    // Positions worked out for the screen need h(videoTitleBarPx) added before they are used
    // inside it.
    m_scrollView->anchors().left(parent().left()).right(parent().right()).top(parent().top(), -h(videoTitleBarPx)).bottom(parent().bottom());
    // Only the titles change pages.
    m_scrollView->setScrollEnabled(false);
    m_scrollView->setBounces(false);
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->onDidEndDecelerating = [this](ScrollView&) { scrollViewDidEndDecelerating(); };
    // Two screens wide, one for each page, and lower than the container, so there is nothing to
    // scroll vertically.
    m_scrollView->setContentSize({ 2 * width, height - h(videoTitleBarPx) - homeIndicatorAllowance() });

    m_videoBaseView = JOVVideoBaseView::init();
    m_scrollView->addSubview(m_videoBaseView);
    // The container starts a title bar above the screen, so the grid is placed by the screen's
    // measures (below the status bar, the titles' strip and a gap) and ends at the tab bar: placed by
    // the container's, its first row lay under the titles.
    const double statusBar = JOVDeviceFacts::statusBarAllowance();
    const double gridTop = statusBar + h(videoTitleBarPx) + h(40);
    // Only the y is shifted into the container's measure; the height keeps the screen's. Say the
    // screen is 800 high, gridTop 122, h(130) 60 and the tab bar 88: y is 182 and the height 590,
    // so the grid shows from 122 to 712, which is 800 - 88.
    m_followBaseView = View::make<JOVFollowBaseView>(
        Rect { width, gridTop + h(videoTitleBarPx), width, height - gridTop - tabBarAllowance() });
    m_scrollView->addSubview(m_followBaseView);
    m_scrollView->setContentOffset({ 0, 0 });
    m_index = 0;

    addTitle(0, "推荐");
    addTitle(1, "点赞");
    // The comments roll below the titles and the comments button, never through them.
    double titlesBottom = m_commentsBtn->frame().maxY();
    for (const auto& title : m_titleButtons)
        titlesBottom = std::max(titlesBottom, title->frame().maxY());
    // The titles are measured on the screen and the feed lies in the lifted container, hence the
    // added title bar.
    m_videoBaseView->videoView().keepCommentsBelow(titlesBottom + h(videoTitleBarPx));
}

void JOVTabVideoVC::addTitle(int index, const std::string& title)
{
    const double margin = w(300);
    // The titles share what the two margins leave. With a screen of 414 and a margin of 115, each
    // is 92 wide and they start at 115 and 207.
    const double width = (JOVDeviceFacts::screenBounds().width() - 2 * margin) / 2;
    auto button = View::make<Button>(Rect { margin + index * width, titleTopAllowance() + h(50), width, h(90) });
    buttonTitle(*button, title, fontPt(44), hex("#ffffff"));
    // clickTopTitleExchange subtracts the same base to get the page number back.
    button->setTag(firstTitleTag + index);
    // A strong pointer in the button's own action would make the button keep itself alive.
    std::weak_ptr<Button> weak = button;
    button->addAction([this, weak] {
        if (auto tapped = weak.lock())
            clickTitleTypeBtn(*tapped);
    });
    view()->addSubview(button);
    // Titles are added in page order, so a position in m_titleButtons or m_lineMutArr is also the
    // page number.
    m_titleButtons.push_back(button);

    // Measured with the unselected font, before the larger one is set below, and not measured
    // again when the selection changes.
    const double lineWidth = JOVToolClass::sizeWithString(title, button->titleFont(), { 1000, 1000 }).width + w(30);
    const Rect titleFrame = button->frame();
    auto line = View::make(Rect { titleFrame.midX() - lineWidth / 2, titleFrame.maxY() - h(6), lineWidth, h(6) });
    line->setBackgroundColor(platform::graphics::Color::clear());
    view()->addSubview(line);
    m_lineMutArr.push_back(line);

    if (index == 0) {
        // A plain pointer, valid because m_titleButtons keeps the button alive.
        m_selectBtn = button.get();
        setTitle(title);
        // The first selection is made by hand: clickTopTitleExchange would also resume the feed,
        // before the tab is in view.
        button->setSelected(true);
        line->setBackgroundColor(hex(videoTabSelectedLine));
        button->setTitleFont(platform::graphics::Font::system(fontPt(48)));
        return;
    }
    const double side = w(126);
    m_commentsBtn = View::make<Button>(Rect { JOVDeviceFacts::screenBounds().width() - side, titleFrame.midY() - side / 2, side, side });
    buttonNormalImg(*m_commentsBtn, "sp_btn_bullet_on", "sp_btn_bullet_off");
    // Leaves w(62) of the w(126) square for the picture, while the whole square takes taps.
    m_commentsBtn->setImageEdgeInsets({ w(32), w(32), w(32), w(32) });
    std::weak_ptr<Button> weakComments = m_commentsBtn;
    m_commentsBtn->addAction([this, weakComments] {
        if (auto tapped = weakComments.lock())
            clickCommentsBtn(*tapped);
    });
    view()->addSubview(m_commentsBtn);
}

void JOVTabVideoVC::viewDidAppear(bool animated)
{
    JOVTabBaseViewController::viewDidAppear(animated);
    if (m_index == 0)
        m_videoBaseView->resume();
    NotificationCenter::current().post(appearNotification, this, { { "appear", "1" } });
}

void JOVTabVideoVC::viewWillDisappear(bool animated)
{
    JOVTabBaseViewController::viewWillDisappear(animated);
    if (m_index == 0)
        m_videoBaseView->pause();
    NotificationCenter::current().post(appearNotification, this, { { "appear", "0" } });
}

void JOVTabVideoVC::clickTitleTypeBtn(Button& button)
{
    clickTopTitleExchange(button);
}

void JOVTabVideoVC::clickTopTitleExchange(Button& button)
{
    // Keeps a second tap from resuming the feed again, and ends the call that
    // scrollViewDidEndDecelerating makes for the page already selected.
    if (&button == m_selectBtn)
        return;
    // The old title must be put back before m_selectBtn is overwritten, or two titles would look
    // selected.
    if (m_selectBtn) {
        m_selectBtn->setSelected(false);
        m_selectBtn->setTitleFont(platform::graphics::Font::named("PingFang-SC-Regular", fontPt(44)));
    }
    m_selectBtn = &button;
    button.setSelected(true);
    button.setTitleFont(platform::graphics::Font::named("Helvetica-Bold", fontPt(48)));
    // The page shown names the tab's screen.
    setTitle(button.visibleText());
    // A tag of 101 gives page 1. The underlines, the offset and the choice between pause and
    // resume below all read this, so it is set first.
    m_index = button.tag() - firstTitleTag;
    for (std::size_t line = 0; line < m_lineMutArr.size(); ++line)
        m_lineMutArr[line]->setBackgroundColor(static_cast<std::int64_t>(line) == m_index ? hex(videoTabSelectedLine)
                                                                                        : platform::graphics::Color::clear());
    // Page 1 begins one screen width in, where setMainView placed the grid.
    m_scrollView->setContentOffset({ JOVDeviceFacts::screenBounds().width() * static_cast<double>(m_index), 0 }, false);
    if (m_index != 0)
        m_videoBaseView->pause();
    else
        m_videoBaseView->resume();
}

void JOVTabVideoVC::clickCommentsBtn(Button& button)
{
    // Selected means comments off. The status is read after the flip, so the first tap selects the
    // button and sends "0", the next one sends "1".
    button.setSelected(!button.isSelected());
    NotificationCenter::current().post(JOVVideoView::kCommentsButtonStatus, this,
        { { "status", button.isSelected() ? "0" : "1" } });
}

void JOVTabVideoVC::scrollViewDidEndDecelerating()
{
    const double width = JOVDeviceFacts::screenBounds().width();
    // Keeps the division below from a width of zero.
    if (width <= 0)
        return;
    // Cuts down to a whole page: an offset of 620 on a width of 414 is 1.49 and gives page 1. A
    // negative offset is raised to 0 before the cast to an unsigned type, and a page beyond the
    // titles is ignored.
    const auto page = static_cast<std::size_t>(std::max(0.0, std::trunc(m_scrollView->contentOffset().x / width)));
    if (page < m_titleButtons.size())
        clickTopTitleExchange(*m_titleButtons[page]);
}
