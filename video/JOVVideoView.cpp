#include "video/JOVVideoView.h"

#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/Utf16Text.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/MainQueue.h"
#include "platform/sdk/VideoPlayerFactory.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/ScrollView.h"
#include "video/JOVVideoControlView.h"
#include "video/JOVVideoPlayerTools.h"
#include "video/LikedGamesFollower.h"
#include "video/QHDanmuManager.h"
#include "video/QHDanmuView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <utility>

using namespace platform::ui;
using namespace design;

namespace {

// An offset within this of a page boundary is on it (offsets are sums of doubles).
constexpr double pagerTolerance = 1e-6;

std::function<std::uint32_t()> pagerRandomSource()
{
    auto engine = std::make_shared<std::mt19937>(std::random_device {}());
    return [engine] { return static_cast<std::uint32_t>((*engine)()); };
}

} // namespace

std::shared_ptr<JOVVideoView> JOVVideoView::initWithType(bool isPush)
{
    return View::make<JOVVideoView>(isPush);
}

JOVVideoView::JOVVideoView(bool isPush)
    : m_isPush(isPush)
    , m_random(pagerRandomSource())
{
    // The video platform starts loading (on a thread of its own) as the pager is made, while the
    // screen is built and its first list is on its way: the first start then does not wait for it.
    platform::sdk::VideoPlayerFactory::current().prepare();
    // Black like its pages: with no page in view (an empty list kept for a pull, the room below the
    // last page) the owner's black shows through, and the white texts over the pager stay readable.
    setBackgroundColor(platform::graphics::Color::black());
    m_scrollView = View::make<ScrollView>();
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->onDidScroll = [this](ScrollView&) { scrollViewDidScroll(); };
    m_scrollView->onDidEndDecelerating = [this](ScrollView&) { scrollViewDidEndDecelerating(); };
    m_topView = JOVVideoControlView::initWithType(isPush);
    m_ctrView = JOVVideoControlView::initWithType(isPush);
    m_btmView = JOVVideoControlView::initWithType(isPush);
    for (auto* page : { m_topView.get(), m_ctrView.get(), m_btmView.get() }) {
        page->setHidden(true);
        m_scrollView->addSubview(page->shared_from_this());
    }
    addSubview(m_scrollView);
    // A pull past the last video closes again at once: nothing is loaded from here, and an open
    // footer would shift every page after it.
    auto footer = LoadMoreFooter::make({});
    footer->setAction([footer = std::weak_ptr<LoadMoreFooter>(footer)] {
        if (auto shown = footer.lock())
            shown->endRefreshing();
    });
    m_scrollView->setLoadMoreFooter(footer);

    const double width = platform::core::Device::current().profile().screenWidth;
    m_commentView = View::make(Rect { 0, h(300), width, h(500) });
    // The comments lie over the picture without taking the taps and swipes meant for it.
    m_commentView->setUserInteractionEnabled(false);
    addSubview(m_commentView);
    m_danmuManager = QHDanmuManager::initWithFrame({ 0, 0, width, h(500) }, nlohmann::json::array(), *m_commentView, 1);
    m_countTime = -1;
    m_danmuManager->initStart();
    auto& center = platform::core::NotificationCenter::current();
    m_commentsObservation = center.addObserver(kCommentsButtonStatus,
        [this](const platform::core::Notification& notice) { statuskCommentsButtonStatus(notice); });
    for (const char* move : { platform::core::Application::didEnterBackgroundNotification,
             platform::core::Application::willEnterForegroundNotification })
        m_appObservations.push_back(center.addObserver(move, [this](const platform::core::Notification&) { shownChanged(); }));
}

void JOVVideoView::keepCommentsBelow(double top)
{
    Rect strip = m_commentView->frame();
    if (strip.y() >= top)
        return;
    strip.origin.y = top;
    m_commentView->setFrame(strip);
}

JOVVideoView::~JOVVideoView()
{
    m_scrollView->onDidScroll = nullptr;
    m_scrollView->onDidEndDecelerating = nullptr;
}

std::shared_ptr<JOVVideoView> JOVVideoView::self()
{
    return std::static_pointer_cast<JOVVideoView>(shared_from_this());
}

JOVVideoPlayerTools& JOVVideoView::player()
{
    if (!m_player) {
        m_player = JOVVideoPlayerTools::init();
        m_player->setDelegate(self());
    }
    return *m_player;
}

double JOVVideoView::pageHeight() const
{
    if (const double scrolled = m_scrollView->bounds().height(); scrolled > 0)
        return scrolled;
    if (const double own = bounds().height(); own > 0)
        return own;
    return platform::core::Device::current().profile().screenHeight;
}

void JOVVideoView::layoutSubviews()
{
    m_scrollView->setFrame(bounds());
    const double width = m_scrollView->bounds().width();
    const double height = m_scrollView->bounds().height();
    m_topView->setFrame({ 0, 0, width, height });
    m_ctrView->setFrame({ 0, height, width, height });
    m_btmView->setFrame({ 0, 2 * height, width, height });
    if (height <= 0 || height == m_laidOutHeight)
        return;
    // The same page stays in view at the new height, without counting as a move of the user's.
    const double slot = m_laidOutHeight > 0 ? std::round(m_scrollView->contentOffset().y / m_laidOutHeight) : 0;
    m_laidOutHeight = height;
    m_relayingOut = true;
    m_scrollView->setContentSize({ 0, m_pagesInUse * height });
    m_scrollView->setContentOffset({ 0, slot * height });
    m_relayingOut = false;
}

void JOVVideoView::usePages(int count)
{
    m_pagesInUse = count;
    JOVVideoControlView* pages[] = { m_topView.get(), m_ctrView.get(), m_btmView.get() };
    for (int slot = 0; slot < 3; ++slot) {
        auto page = pages[slot]->shared_from_this();
        if (slot < count && page->superview() != m_scrollView.get())
            m_scrollView->addSubview(page);
        else if (slot >= count)
            page->removeFromSuperview();
    }
    m_laidOutHeight = pageHeight();
    m_scrollView->setContentSize({ 0, count * m_laidOutHeight });
}

void JOVVideoView::showPageAt(int slot)
{
    m_scrollView->setContentOffset({ 0, slot * pageHeight() });
}

void JOVVideoView::setModels(const std::vector<JOVVideoListsModel>& list, std::int64_t index)
{
    m_videos = list;
    const auto count = static_cast<std::int64_t>(m_videos.size());
    // A position past the list (a reply that brought nothing, an index from elsewhere) is the last.
    index = count == 0 ? index : std::clamp<std::int64_t>(index, 0, count - 1);
    m_index = index;
    m_currentPlayIndex = index;
    if (count == 0)
        return;
    if (count == 1) {
        usePages(1);
        m_topView->setHidden(false);
        m_topView->setModel(m_videos[0]);
        // The one page is the one in view, wherever a longer list left the pager.
        showPageAt(0);
        playVideoFrom(*m_topView);
        return;
    }
    if (count == 2) {
        usePages(2);
        m_topView->setHidden(false);
        m_ctrView->setHidden(false);
        m_topView->setModel(m_videos.front());
        m_ctrView->setModel(m_videos.back());
        showPageAt(static_cast<int>(index));
        playVideoFrom(index == 1 ? *m_ctrView : *m_topView);
        return;
    }
    usePages(3);
    for (auto* page : { m_topView.get(), m_ctrView.get(), m_btmView.get() })
        page->setHidden(false);
    const std::int64_t first = index == 0 ? 0 : (index == count - 1 ? index - 2 : index - 1);
    m_topView->setModel(m_videos[static_cast<std::size_t>(first)]);
    m_ctrView->setModel(m_videos[static_cast<std::size_t>(first + 1)]);
    m_btmView->setModel(m_videos[static_cast<std::size_t>(first + 2)]);
    const int slot = static_cast<int>(index - first);
    showPageAt(slot);
    playVideoFrom(slot == 0 ? *m_topView : (slot == 1 ? *m_ctrView : *m_btmView));
}

void JOVVideoView::clearModels()
{
    dropDue();
    if (m_player)
        m_player->removeVideo();
    if (m_currentPlayView)
        m_currentPlayView->setDelegate({});
    m_currentPlayView.reset();
    m_currentPlayId.clear();
    m_model = {};
    m_videos.clear();
    m_index = 0;
    m_currentPlayIndex = 0;
    usePages(1);
    m_topView->setHidden(true);
    showPageAt(0);
    // The comments of the video that went go with it.
    m_timer.reset();
    if (m_canShowCommentsView) {
        m_danmuManager->resetDanmuInfos(nlohmann::json::array());
        m_danmuManager->restart();
    }
}

void JOVVideoView::resetModels(const std::vector<JOVVideoListsModel>& list)
{
    m_videos.insert(m_videos.end(), list.begin(), list.end());
}

void JOVVideoView::setLikedGames(const std::set<std::string>& likedGameIds)
{
    LikedGamesFollower::mark(m_videos, likedGameIds);
    m_model.follow_status = likedGameIds.contains(m_model.game_id.str()) ? "1" : "0";
    for (auto* page : { m_topView.get(), m_ctrView.get(), m_btmView.get() })
        page->setLiked(likedGameIds.contains(page->model().game_id.str()));
}

void JOVVideoView::scrollViewDidScroll()
{
    if (m_relayingOut)
        return;
    const double height = pageHeight();
    // The first video cannot be pulled down.
    if (m_currentPlayIndex == 0 && m_scrollView->contentOffset().y < 0)
        m_scrollView->setContentOffset({ 0, 0 });
    const double y = m_scrollView->contentOffset().y;
    const auto count = static_cast<std::int64_t>(m_videos.size());
    if (count <= 3)
        return;
    if (m_index == 0 && y <= height + pagerTolerance)
        return;
    if (m_index >= 1 && m_index == count - 1 && y > height + pagerTolerance)
        return;
    const auto record = [this](std::int64_t position) { return m_videos[static_cast<std::size_t>(position)]; };
    if (y >= 2 * height - pagerTolerance) {
        // Forward: the bottom page has fully arrived.
        dropDue();
        player().removeVideo();
        const bool fromFirst = m_index == 0;
        m_index = fromFirst ? 2 : m_index + 1;
        if (!fromFirst && m_index == count - 1) {
            m_ctrView->setModel(record(m_index - 1));
        } else {
            showPageAt(1);
            m_topView->setModel(m_ctrView->model());
            m_ctrView->setModel(m_btmView->model());
        }
        if (m_index < count - 1)
            m_btmView->setModel(record(m_index + 1));
    } else if (y <= pagerTolerance) {
        // Backward: the top page has fully arrived.
        dropDue();
        player().removeVideo();
        if (m_index == 1) {
            m_topView->setModel(record(0));
            m_ctrView->setModel(record(1));
            m_btmView->setModel(record(2));
            m_index = 0;
        } else {
            m_index -= m_index == count - 1 ? 2 : 1;
            showPageAt(1);
            m_btmView->setModel(m_ctrView->model());
            m_ctrView->setModel(m_topView->model());
            if (m_index >= 1)
                m_topView->setModel(record(m_index - 1));
        }
    }
}

void JOVVideoView::scrollViewDidEndDecelerating()
{
    const double height = pageHeight();
    // The room that a load-more footer holds open below the last page while it closes is no page
    // of its own: a pull past the last video comes to rest on it.
    const double y = std::min(m_scrollView->contentOffset().y, (m_pagesInUse - 1) * height);
    JOVVideoControlView* arrived = nullptr;
    if (std::abs(y) <= pagerTolerance)
        arrived = m_topView.get();
    else if (std::abs(y - height) <= pagerTolerance)
        arrived = m_ctrView.get();
    else if (std::abs(y - 2 * height) <= pagerTolerance)
        arrived = m_btmView.get();
    // Without videos the pages are empty: a pull only asks for the list again, and the first video
    // it brings waits paused like any first video.
    if (m_videos.empty())
        arrived = nullptr;
    // From the first swipe on, every new video plays at once.
    if (arrived)
        m_playerIndex = 1;
    if (arrived && arrived->model().game_id.str() == m_currentPlayId)
        return;
    if (arrived)
        playVideoFrom(*arrived);
    const auto count = static_cast<std::int64_t>(m_videos.size());
    if (m_currentPlayIndex == 0 && y < height - pagerTolerance) {
        m_page = 1;
        m_currentPlayIndex = 0;
        requestForReloadGameVideoList();
    }
    if (m_currentPlayIndex >= 1 && m_currentPlayIndex == count - 1 && y > height + pagerTolerance) {
        ++m_page;
        requestForReloadGameVideoList();
    }
}

void JOVVideoView::playVideoFrom(JOVVideoControlView& page)
{
    dropDue();
    player().removeVideo();
    if (m_currentPlayView)
        m_currentPlayView->setDelegate({});
    m_currentPlayId = page.model().game_id.str();
    m_currentPlayView = std::static_pointer_cast<JOVVideoControlView>(page.shared_from_this());
    m_currentPlayIndex = indexOfModel(page.model());
    m_model = page.model();
    page.setDelegate(self());
    scheduleStart();
    if (m_canShowCommentsView)
        clickCommentsView();
}

bool JOVVideoView::mayPlay() const
{
    return !m_playerDestroyed && !m_heldByOwner && window() && !platform::core::Application::current().isInBackground();
}

void JOVVideoView::scheduleStart()
{
    if (!m_currentPlayView)
        return;
    if (!mayPlay()) {
        m_owed = Due::start;
        return;
    }
    m_due = Due::start;
    const std::uint64_t ticket = ++m_dueTicket;
    // The wait counts from now: setting the player up below takes a while on a busy machine.
    platform::core::MainQueue::after(startDelay, [weak = std::weak_ptr<JOVVideoView>(self()), ticket] {
        if (auto pager = weak.lock())
            pager->runDue(ticket);
    });
    // The player fetches and decodes while the page settles, so that the picture follows the wait.
    player().prepareVideo(m_currentPlayView->model().video_url.str());
}

void JOVVideoView::scheduleLoop()
{
    if (!mayPlay()) {
        m_owed = Due::loop;
        return;
    }
    m_due = Due::loop;
    const std::uint64_t ticket = ++m_dueTicket;
    platform::core::MainQueue::after(loopDelay, [weak = std::weak_ptr<JOVVideoView>(self()), ticket] {
        if (auto pager = weak.lock())
            pager->runDue(ticket);
    });
}

void JOVVideoView::runDue(std::uint64_t ticket)
{
    if (ticket != m_dueTicket || m_due == Due::nothing)
        return;
    const Due due = std::exchange(m_due, Due::nothing);
    if (!mayPlay()) {
        m_owed = due;
        return;
    }
    if (due == Due::loop) {
        // The video plays again from its start: the feed loops.
        player().resetPlay();
        return;
    }
    if (m_isPush)
        m_playerIndex = 1;
    player().playVideoWithView(m_currentPlayView->coverImgView(), m_currentPlayView->model().video_url.str(), m_playerIndex);
}

void JOVVideoView::shownChanged()
{
    if (!mayPlay()) {
        if (m_due == Due::nothing)
            return;
        m_owed = std::exchange(m_due, Due::nothing);
        ++m_dueTicket;
        // What the player readied for the start goes until the start runs.
        if (m_owed == Due::start && m_player)
            m_player->removeVideo();
        return;
    }
    switch (std::exchange(m_owed, Due::nothing)) {
    case Due::start:
        scheduleStart();
        break;
    case Due::loop:
        scheduleLoop();
        break;
    case Due::nothing:
        break;
    }
}

void JOVVideoView::dropDue()
{
    ++m_dueTicket;
    m_due = Due::nothing;
    m_owed = Due::nothing;
}

void JOVVideoView::didMoveToWindow()
{
    shownChanged();
}

std::int64_t JOVVideoView::indexOfModel(const JOVVideoListsModel& model) const
{
    for (auto position = static_cast<std::int64_t>(m_videos.size()) - 1; position >= 0; --position) {
        if (m_videos[static_cast<std::size_t>(position)].game_id.str() == model.game_id.str())
            return position;
    }
    return 0;
}

void JOVVideoView::clickCommentsView()
{
    auto infos = nlohmann::json::array();
    double start = 0;
    for (const Text& comment : m_model.comment) {
        std::string text = comment.str();
        if (Utf16Text::length(text) > longestComment)
            text = Utf16Text::prefix(text, longestComment) + "...";
        // A few tenths of a second apart, in list order.
        start += static_cast<double>(m_random() % 10) / 10;
        char second[32];
        std::snprintf(second, sizeof second, "%.1f", start);
        infos.push_back({ { "c", text }, { "v", second } });
    }
    m_danmuManager->resetDanmuInfos(infos);
    m_countTime = -1;
    m_danmuManager->restart();
    m_timer.reset();
    m_danmuManager->initStart();
    m_timer = platform::core::Timer::scheduled(commentTick, platform::core::Timer::Repeats::yes, [this] { progressVideo(); });
}

void JOVVideoView::progressVideo()
{
    m_countTime += 1;
    m_danmuManager->rollDanmu(m_countTime);
}

void JOVVideoView::requestForReloadGameVideoList()
{
    platform::core::NotificationCenter::current().post(kReloadWithScrollViewDidEnd, static_cast<const void*>(this),
        { { "index", std::to_string(m_currentPlayIndex) }, { "page", std::to_string(m_page) } });
}

void JOVVideoView::statuskCommentsButtonStatus(const platform::core::Notification& notice)
{
    const bool show = JsonRecord::textOfEntry(notice.userInfo, "status").str() == "1";
    // Switched on, the playing video's comments start over; switched off, they run on unseen.
    if (show && !m_canShowCommentsView)
        clickCommentsView();
    if (const auto& container = m_danmuManager->danmuView())
        container->setHidden(!show);
    m_canShowCommentsView = show;
}

void JOVVideoView::pause()
{
    // A video about to go on after the app's return counts as playing.
    m_isPlayingBeforeScroll = player().isPlaying() || player().isResumeDue();
    m_heldByOwner = true;
    shownChanged();
    player().pausePlay();
}

void JOVVideoView::resume()
{
    m_heldByOwner = false;
    shownChanged();
    if (m_isPlayingBeforeScroll && mayPlay())
        player().resumePlay();
}

void JOVVideoView::destoryPlayer()
{
    m_scrollView->onDidScroll = nullptr;
    m_scrollView->onDidEndDecelerating = nullptr;
    m_playerDestroyed = true;
    dropDue();
    // A pager that never made its player has no video to let go.
    if (m_player)
        m_player->removeVideo();
}

void JOVVideoView::player(JOVVideoPlayerTools&, VideoPlayerStatus status)
{
    if (!m_currentPlayView)
        return;
    switch (status) {
    case VideoPlayerStatus::loading:
    case VideoPlayerStatus::playing:
        m_currentPlayView->hidePlayBtn();
        break;
    case VideoPlayerStatus::paused:
        m_currentPlayView->showPlayBtn();
        break;
    case VideoPlayerStatus::ended:
        scheduleLoop();
        break;
    default:
        break;
    }
}

void JOVVideoView::videoControlViewDidClickFollow(JOVVideoControlView& view)
{
    if (auto owner = m_delegate.lock())
        owner->videoViewDidClickFollow(*this, view.model());
}

void JOVVideoView::videoControlViewDidClickShare(JOVVideoControlView& view)
{
    if (auto owner = m_delegate.lock())
        owner->videoViewDidClickShare(*this, view.model());
}

void JOVVideoView::videoControlViewDidClickDetail(JOVVideoControlView& view)
{
    if (auto owner = m_delegate.lock())
        owner->videoViewDidClickDetail(*this, view.model());
}

void JOVVideoView::videoControlViewDidClickPlayerStatus(JOVVideoControlView&)
{
    if (player().isPlaying())
        player().pausePlay();
    else if (mayPlay())
        player().resumePlay();
}
