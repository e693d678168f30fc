/*
 * Decides which comments enter at a tick, in which lane and how far behind the one before.
 * Settings are stored first, then a rebuild makes the lanes and the container; only after that can
 * a tick place anything. Each slot's tick scans the infos, makes labels, and passes each through
 * the lane search, whose completion places and rolls it before the search returns. A lane
 * remembers just its last label, so freezing, resuming and removal go by the container's subviews
 * instead.
 */
#include "video/QHDanmuManager.h"

#include "platform/core/MainQueue.h"
#include "video/QHDanmuLabel.h"
#include "video/QHDanmuView.h"

#include <algorithm>
#include <cmath>

namespace {

using Entry = QHDanmuManager::ChannelEntry;

// Null when the entry is still a lane number, that is, when the lane is empty.
std::shared_ptr<QHDanmuLabel> labelIn(const Entry& entry)
{
    const auto* label = std::get_if<std::shared_ptr<QHDanmuLabel>>(&entry);
    return label ? *label : nullptr;
}

// Lanes 0 to count - 1, each empty.
std::vector<Entry> emptyLanes(std::int64_t count)
{
    std::vector<Entry> lanes;
    for (std::int64_t lane = 0; lane < count; ++lane)
        lanes.emplace_back(lane);
    return lanes;
}

} // namespace

QHDanmuManager::QHDanmuManager() = default;
QHDanmuManager::~QHDanmuManager() = default;

std::shared_ptr<QHDanmuManager> QHDanmuManager::initWithFrame(platform::ui::Rect frame, const nlohmann::json& infos,
    platform::ui::View& inView, unsigned durationTime)
{
    auto manager = std::make_shared<QHDanmuManager>();
    manager->m_frame = frame;
    manager->resetDanmuInfos(infos);
    manager->m_superView = inView.weak_from_this();
    // A slot of 0 would make the remainder in `rollDanmu` NaN, and no slot would ever begin.
    manager->m_durationTime = std::max(1u, durationTime);
    manager->m_danmuQueue = std::make_unique<platform::core::WorkQueue>(queueLabel);
    manager->p_initInfo();
    return manager;
}

// Leaves the lane arrays empty, so every lane search fails until `p_initData` fills them. A height
// of 110 gives 4 lanes; one below 25, or not finite, gives none.
void QHDanmuManager::p_initInfo()
{
    const double lanes = std::trunc(m_frame.height() / QHDanmuLabel::channelHeight);
    m_countChannel = std::isfinite(lanes) && lanes > 0 ? static_cast<std::int64_t>(lanes) : 0;
    m_arRollChannelInfo.clear();
    m_arRollChannelInfo.reserve(static_cast<std::size_t>(m_countChannel));
    m_arFadeChannelInfo.clear();
    m_arFadeChannelInfo.reserve(2);
    m_upPosition = { 0, m_countChannel };
    m_upFadeOnePosition = { 0, m_countChannel };
    // One lane fewer, as this layer is drawn half a comment lower. Without lanes the length is -1,
    // which `lanesOf` takes as 0.
    m_upFadeTwoPosition = { 0, m_countChannel - 1 };
    m_danmuManagerState = State::ready;
}

void QHDanmuManager::p_initData()
{
    m_arRollChannelInfo = emptyLanes(m_countChannel);
    m_arFadeChannelInfo = { emptyLanes(m_countChannel), emptyLanes(m_countChannel - 1) };
    m_currentIndex = 0;
    // The comments of before go with their container.
    if (m_danmuView)
        m_danmuView->removeFromSuperview();
    m_danmuView = QHDanmuView::initWithFrame(m_frame);
    if (auto host = m_superView.lock())
        host->addSubview(m_danmuView);
    m_danmuManagerState = State::ready;
}

void QHDanmuManager::initStart()
{
    if (m_danmuManagerState == State::ready || m_danmuManagerState == State::stopped)
        p_initData();
}

void QHDanmuManager::rollDanmu(double time)
{
    if (m_danmuManagerState == State::stopped)
        return;
    m_danmuQueue->sync([&] {
        m_danmuManagerState = State::running;
        // With slots of 5 seconds, ticks at 0, 5 and 10 open a slot, and one at 7 only sets the
        // state.
        if (std::fmod(std::trunc(time), static_cast<double>(m_durationTime)) == 0)
            p_danmu(time);
    });
}

// At 10 with slots of 5 seconds this takes the starts from 10 up to but not including 15. The scan
// stops at the first start past the slot, so it relies on the infos being in order.
void QHDanmuManager::p_danmu(double time)
{
    if (!m_infos.is_array())
        return;
    const double slotEnd = time + m_durationTime;
    std::vector<nlohmann::json> collected;
    std::size_t next = 0;
    for (std::size_t i = m_currentIndex; i < m_infos.size(); ++i) {
        const double start = QHDanmuLabel::startTimeOf(m_infos[i]);
        if (start >= slotEnd) {
            next = i;
            break;
        }
        if (start >= time)
            collected.push_back(m_infos[i]);
    }
    // If the list ends within the slot, `next` is still 0 and the following scan begins at the
    // top, where the lower bound passes over what has gone. An empty slot leaves the position
    // alone.
    if (!collected.empty())
        m_currentIndex = next;

    for (const auto& info : collected) {
        if (!m_danmuView)
            return;
        auto label = QHDanmuLabel::createWithInfo(info, *m_danmuView);
        p_getRollBestChannel(label, [&](std::int64_t channel, double offset) {
            if (channel == noChannel)
                return;
            label->setDanmuChannel(static_cast<std::uint64_t>(channel), offset);
            // Never negative, as only starts at or after `time` were collected: a comment for
            // second 12 taken at 10 waits 2 seconds.
            label->animationDanmuItem(label->startTime() - time);
        });
    }
}

// Returns a half-open run cut to the array, so its indices stay valid even when the lanes were
// emptied or the length is negative.
std::pair<std::int64_t, std::int64_t> QHDanmuManager::lanesOf(DanmuPositionStruct position, std::size_t entries)
{
    const auto count = static_cast<std::int64_t>(entries);
    const std::int64_t first = std::clamp<std::int64_t>(position.start, 0, count);
    const std::int64_t length = std::clamp<std::int64_t>(position.length, 0, count);
    return { first, std::min(count, first + length) };
}

// The first pass takes the topmost lane that is empty or whose last comment is old enough, going
// behind whatever still overhangs. Only if there is none does the second pass join a busy lane, at
// least `leastGap` beyond the edge: an overhang of 4 gives an offset of 10, one of 80 gives 80.
void QHDanmuManager::p_getRollBestChannel(const std::shared_ptr<QHDanmuLabel>& label,
    const ChannelCompletion& completion)
{
    std::int64_t channel = noChannel;
    double offset = 0;
    const auto [first, end] = lanesOf(m_upPosition, m_arRollChannelInfo.size());
    for (std::int64_t lane = first; lane < end; ++lane) {
        const Entry& entry = m_arRollChannelInfo[static_cast<std::size_t>(lane)];
        if (const auto last = labelIn(entry)) {
            if (!p_last(entry, *label))
                continue;
            offset = std::max(0.0, last->currentRightX());
        }
        channel = lane;
        break;
    }
    if (channel == noChannel) {
        channel = p_allChannelWithPosition(m_upPosition, *label);
        if (channel != noChannel)
            offset = std::max(leastGap, labelIn(m_arRollChannelInfo[static_cast<std::size_t>(channel)])->currentRightX());
    }
    // The new label becomes the lane's last at once, so the next comment of the same slot is
    // measured against it.
    if (channel != noChannel)
        m_arRollChannelInfo[static_cast<std::size_t>(channel)] = label;
    completion(channel, offset);
}

bool QHDanmuManager::p_last(const ChannelEntry& last, QHDanmuLabel& label)
{
    const auto lastLabel = labelIn(last);
    // Compares start seconds, not positions: after a comment of second 10, one of 15 is refused
    // and one of 15.5 accepted.
    return !lastLabel || label.startTime() - lastLabel->startTime() > label.animationDuartion();
}

std::int64_t QHDanmuManager::p_allChannelWithPosition(DanmuPositionStruct position, QHDanmuLabel&)
{
    std::int64_t best = noChannel;
    double bestOverhang = 0;
    const auto [first, end] = lanesOf(position, m_arRollChannelInfo.size());
    for (std::int64_t lane = first; lane < end; ++lane) {
        const auto last = labelIn(m_arRollChannelInfo[static_cast<std::size_t>(lane)]);
        if (!last)
            continue;
        const double overhang = last->currentRightX();
        // The strict comparison keeps the upper lane on a tie: overhangs of 80, 40 and 40 choose
        // lane 1.
        if (overhang < longestOverhang && (best == noChannel || overhang < bestOverhang)) {
            best = lane;
            bestOverhang = overhang;
        }
    }
    return best;
}

void QHDanmuManager::p_getFadeBestChannel(const std::shared_ptr<QHDanmuLabel>& label,
    const ChannelCompletion& completion)
{
    // Before the first rebuild there are no layers, and the search ends with `noChannel`.
    if (m_arFadeChannelInfo.size() == 2) {
        if (const auto lane = p_arDanmuLabel(m_arFadeChannelInfo[0], m_upFadeOnePosition, label); lane != noChannel)
            return completion(lane, 0);
        // The second layer lies half a comment lower, between the lanes of the first.
        if (const auto lane = p_arDanmuLabel(m_arFadeChannelInfo[1], m_upFadeTwoPosition, label); lane != noChannel)
            return completion(lane, label->frame().height() / 2);
    }
    completion(noChannel, 0);
}

std::int64_t QHDanmuManager::p_arDanmuLabel(std::vector<ChannelEntry>& layer, DanmuPositionStruct position,
    const std::shared_ptr<QHDanmuLabel>& label)
{
    const auto [first, end] = lanesOf(position, layer.size());
    for (std::int64_t lane = first; lane < end; ++lane) {
        auto& entry = layer[static_cast<std::size_t>(lane)];
        const auto last = labelIn(entry);
        // A lane is free here after more than 4 seconds, one less than a roll: after a comment of
        // second 10, one of 14.5 gets it and one of 14 does not. Taking the lane also records the
        // label in it.
        if (!last || label->startTime() - last->startTime() > label->animationDuartion() - 1) {
            entry = label;
            return lane;
        }
    }
    return noChannel;
}

std::vector<std::shared_ptr<QHDanmuLabel>> QHDanmuManager::labelsShown() const
{
    std::vector<std::shared_ptr<QHDanmuLabel>> labels;
    if (!m_danmuView)
        return labels;
    for (const auto& view : m_danmuView->subviews()) {
        if (auto label = std::dynamic_pointer_cast<QHDanmuLabel>(view))
            labels.push_back(std::move(label));
    }
    return labels;
}

void QHDanmuManager::stop()
{
    m_danmuQueue->sync([&] {
        m_danmuManagerState = State::stopped;
        m_arRollChannelInfo.clear();
        for (auto& layer : m_arFadeChannelInfo)
            layer.clear();
    });
    // Container and labels are captured now, so a rebuild made before this block runs keeps its
    // new container.
    platform::core::MainQueue::post([container = m_danmuView, labels = labelsShown()] {
        for (const auto& label : labels)
            label->removeDanmu();
        if (container)
            container->removeFromSuperview();
    });
}

void QHDanmuManager::pause()
{
    if (m_danmuManagerState != State::running)
        return;
    m_danmuQueue->sync([&] {
        m_danmuManagerState = State::paused;
        for (const auto& label : labelsShown())
            label->pause();
    });
}

void QHDanmuManager::resume(double time)
{
    if (m_danmuManagerState != State::paused)
        return;
    m_danmuQueue->sync([&] {
        m_danmuManagerState = State::running;
        for (const auto& label : labelsShown())
            label->resume(time);
    });
}

// Unlike `initStart` this rebuilds in any state. The rebuild ends in `ready`, so `running` has to
// be set after it.
void QHDanmuManager::restart()
{
    p_initData();
    m_danmuQueue->sync([&] { m_danmuManagerState = State::running; });
}

// The label holds its lane but stays at or beyond the right edge until a `resume` after a pause
// rolls it, along with the others in the container.
void QHDanmuManager::insertDanmu(const nlohmann::json& info)
{
    m_danmuQueue->sync([&] {
        if (!m_danmuView)
            return;
        auto label = QHDanmuLabel::createWithInfo(info, *m_danmuView);
        p_getRollBestChannel(label, [&](std::int64_t channel, double offset) {
            if (channel != noChannel)
                label->setDanmuChannel(static_cast<std::uint64_t>(channel), offset);
        });
    });
}

void QHDanmuManager::resetDanmuWithFrame(platform::ui::Rect frame, const std::optional<nlohmann::json>& data,
    platform::ui::View& inView, unsigned durationTime)
{
    m_frame = frame;
    if (data)
        resetDanmuInfos(*data);
    m_superView = inView.weak_from_this();
    m_durationTime = std::max(1u, durationTime);
    // Sets the state to `ready`, which lets `initStart` rebuild; the old container stays in its
    // host until then.
    p_initInfo();
}

void QHDanmuManager::resetDanmuWithFrame(platform::ui::Rect frame)
{
    m_frame = frame;
    p_initInfo();
}

// Anything but an array becomes an empty list. The scan position is kept, so new infos before it
// are not looked at until a rebuild.
void QHDanmuManager::resetDanmuInfos(const nlohmann::json& infos)
{
    m_infos = infos.is_array() ? infos : nlohmann::json::array();
}
