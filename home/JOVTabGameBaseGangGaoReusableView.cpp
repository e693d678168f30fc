/*
 * Rolls a column of title labels, each one line high, through a paged scroll view. A new list of
 * announcements tears down the scroll view and its timer and builds them again, with a copy of the
 * first title at the end. The timer calls changeView, which works out the next line from the
 * current offset alone, so no separate position has to be kept in step with drags. A tap leaves
 * through m_block as an index recovered from the label's tag.
 */
#include "home/JOVTabGameBaseGangGaoReusableView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/core/Device.h"
#include "platform/core/Environment.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <cmath>

using namespace platform::ui;
using namespace design;
using platform::core::Timer;

JOVTabGameBaseGangGaoReusableView::JOVTabGameBaseGangGaoReusableView()
{
    setBackgroundColor(Color::white(0.5));
    const double screenWidth = platform::core::Device::current().profile().screenWidth;
    m_bottomViewH = h(80);
    // The w(124) is what lies left of the titles inside the pill: w(40) of inset, w(40) of icon
    // and w(44) of gap.
    m_rotateScrollViewW = screenWidth - 2 * w(35) - w(124);

    m_bottomView = View::make();
    // Half the height of h(80), which makes the ends semicircles.
    m_bottomView->layer().cornerRadius = h(40);
    m_bottomView->setBackgroundColor(hex("#FFA8A7").withAlpha(0.1));
    contentView().addSubview(m_bottomView);
    m_bottomView->anchors().right(parent().right(), -w(35)).width(screenWidth - 2 * w(35)).top(parent().top(), h(10)).height(m_bottomViewH);

    m_imgView = View::make<ImageView>();
    m_imgView->setImage(platform::graphics::Image::named("gonggao"));
    m_imgView->setContentMode(platform::graphics::ContentMode::scaleAspectFit);
    m_bottomView->addSubview(m_imgView);
    m_imgView->anchors().left(parent().left(), w(40)).centerY(parent().centerY()).width(w(40)).height(h(36));
}

void JOVTabGameBaseGangGaoReusableView::setTabGameGangGaoReusableViewWithGangGaoArr(std::vector<JOVInfomationListModel> announcements)
{
    m_gonggaoArr = std::move(announcements);
    reloadViewWithGangGao();
}

void JOVTabGameBaseGangGaoReusableView::reloadViewWithGangGao()
{
    if (m_gonggaoScrollView) {
        m_gonggaoScrollView->removeFromSuperview();
        m_gonggaoScrollView.reset();
        // A list of one title starts no timer below, so without this reset the timer of a longer
        // list before it would go on rolling.
        m_rotateTimer.reset();
    }
    const bool empty = m_gonggaoArr.empty();
    m_bottomView->setHidden(empty);
    m_imgView->setHidden(empty);
    // Must come before the copy is made, as front() on an empty vector is undefined.
    if (empty)
        return;

    const int count = static_cast<int>(m_gonggaoArr.size());
    m_gonggaoScrollView = View::make<ScrollView>();
    m_gonggaoScrollView->setPagingEnabled(true);
    m_gonggaoScrollView->setShowsHorizontalScrollIndicator(false);
    m_gonggaoScrollView->setShowsVerticalScrollIndicator(false);
    // Counts the titles without the copy: with three of them the content ends at three lines, just
    // where the copy begins.
    m_gonggaoScrollView->setContentSize({ m_rotateScrollViewW, m_bottomViewH * count });
    // A drag parks the timer; the rolling goes on a full interval after the list comes to rest.
    m_gonggaoScrollView->onWillBeginDragging = [this](ScrollView&) {
        if (m_rotateTimer)
            m_rotateTimer->setFireDate(Timer::distantFuture);
    };
    m_gonggaoScrollView->onDidEndDecelerating = [this](ScrollView&) {
        if (m_rotateTimer)
            m_rotateTimer->setFireDate(platform::core::Environment::current().runLoop->now() + rotateInterval);
    };
    m_bottomView->addSubview(m_gonggaoScrollView);
    m_gonggaoScrollView->anchors().left(of(m_imgView).right(), w(44)).right(parent().right()).top(parent().top()).bottom(parent().bottom());

    for (int index = 0; index < count; ++index)
        m_gonggaoScrollView->addSubview(makeTitle(m_gonggaoArr[static_cast<std::size_t>(index)].post_title.str(), index, firstTitleTag + index));
    // The copy of the first title under the last: the roll lands on it and jumps back unseen.
    m_gonggaoScrollView->addSubview(makeTitle(m_gonggaoArr.front().post_title.str(), count, firstTitleTag));

    // The closure may hold a plain pointer because the timer is a member and ends with the view.
    if (count > 1)
        m_rotateTimer = Timer::scheduled(rotateInterval, Timer::Repeats::yes, [this] { changeView(); });
}

std::shared_ptr<Label> JOVTabGameBaseGangGaoReusableView::makeTitle(const std::string& text, int line, int tag) const
{
    auto title = View::make<Label>(Rect { 0, m_bottomViewH * line, m_rotateScrollViewW, m_bottomViewH });
    title->setTag(tag);
    title->setUserInteractionEnabled(true);
    labelText(*title, text, hex("#FF3736"), whole(JOVToolClass::sizeWithPX(40)));
    // The label holds the recognizer and so this closure; a strong pointer back would be a cycle
    // that keeps the label alive.
    std::weak_ptr<Label> weak = title;
    title->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([this, weak](GestureRecognizer&) {
        if (auto tapped = weak.lock())
            scrollTitleClick(*tapped);
    }));
    return title;
}

void JOVTabGameBaseGangGaoReusableView::changeView()
{
    // Also keeps the division below from a zero line height.
    if (!m_gonggaoScrollView || m_bottomViewH <= 0)
        return;
    const int count = static_cast<int>(m_gonggaoArr.size());
    // Counted in whole lines, so that sums of fractional heights never miss the copy.
    int next = static_cast<int>(std::lround(m_gonggaoScrollView->contentOffset().y / m_bottomViewH)) + 1;
    if (next > count) {
        m_gonggaoScrollView->setContentOffset({ 0, 0 }, false);
        next = 1;
    }
    m_gonggaoScrollView->setContentOffset({ 0, m_bottomViewH * next }, true);
}

void JOVTabGameBaseGangGaoReusableView::scrollTitleClick(const Label& title) const
{
    // Without a block set, a tap does nothing.
    if (m_block)
        m_block(title.tag() - firstTitleTag);
}
