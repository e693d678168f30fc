#pragma once

#include "platform/core/WorkQueue.h"
#include "platform/ui/View.h"
#include "video/DanmuPositionStruct.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QHDanmuLabel;
class QHDanmuView;

// The bullet-comment engine over a video. It holds the comment infos ({"c": text, "v": start second},
// in order of their start), a clipping container (`QHDanmuView`) in a host view, and lanes 25 points
// high. Its host ticks it once a second with the elapsed whole seconds; each tick whose seconds are a
// multiple of the slot length takes the infos that start within the slot, makes a label for each,
// chooses a lane (an empty one, one whose last comment started more than 5 s before, else the one
// whose last comment overhangs the right edge least, if below 120 points), and rolls the label with
// the delay that starts it at its own second. A comment without a lane is dropped.
//
// Main thread. The lane work and the state changes run synchronously on the serial queue
// "com.danmu.queue" (on the calling thread, with the queue held), so they never interleave;
// everything that animates or removes a label is posted to the main queue.
class QHDanmuManager {
public:
    enum class State { ready = 1, stopped = 2, running = 3, paused = 4 };
    // The lane search's "no lane".
    static constexpr std::int64_t noChannel = std::numeric_limits<std::int64_t>::max();
    // A comment overhanging the right edge by this much or more leaves its lane to no one.
    static constexpr double longestOverhang = 120;
    // The least gap behind a comment in a lane that is still busy.
    static constexpr double leastGap = 10;
    static constexpr char queueLabel[] = "com.danmu.queue";

    // A lane's entry: its number while it has held no label since the last rebuild, else its last label.
    using ChannelEntry = std::variant<std::int64_t, std::shared_ptr<QHDanmuLabel>>;
    using ChannelCompletion = std::function<void(std::int64_t channel, double offset)>;

    // `infos` a JSON array; `durationTime` seconds a slot (0 is taken as 1). Ready; the container is
    // made by the first rebuild (`initStart` or `restart`).
    static std::shared_ptr<QHDanmuManager> initWithFrame(platform::ui::Rect frame, const nlohmann::json& infos,
        platform::ui::View& inView, unsigned durationTime);
    QHDanmuManager();
    ~QHDanmuManager();
    QHDanmuManager(const QHDanmuManager&) = delete;
    QHDanmuManager& operator=(const QHDanmuManager&) = delete;

    // Rebuilds lanes and container while ready or stopped; otherwise does nothing.
    void initStart();
    // The tick: `time` the seconds of the host's clock.
    void rollDanmu(double time);
    // Empties the lanes and takes the container and its comments away; ticks do nothing until a rebuild.
    void stop();
    // Freezes every comment where it is seen (running only).
    void pause();
    // Rolls the frozen comments on from the clock's `time` (paused only).
    void resume(double time);
    // A rebuild, and running.
    void restart();
    // Places one comment in a lane without rolling it.
    void insertDanmu(const nlohmann::json& info);

    // New settings and a new set-up; the caller rebuilds before the next tick. Infos change only
    // when `data` is given.
    void resetDanmuWithFrame(platform::ui::Rect frame, const std::optional<nlohmann::json>& data,
        platform::ui::View& inView, unsigned durationTime);
    void resetDanmuWithFrame(platform::ui::Rect frame);
    // The infos of the next scan; the scan position goes back to 0 with the next rebuild.
    void resetDanmuInfos(const nlohmann::json& infos);

    // The container the comments show in; null before the first rebuild.
    const std::shared_ptr<QHDanmuView>& danmuView() const { return m_danmuView; }
    State danmuManagerState() const { return m_danmuManagerState; }
    platform::ui::Rect frame() const { return m_frame; }
    const nlohmann::json& infos() const { return m_infos; }
    platform::ui::View* superView() const { return m_superView.lock().get(); }
    unsigned durationTime() const { return m_durationTime; }
    std::size_t currentIndex() const { return m_currentIndex; }
    const std::vector<ChannelEntry>& arRollChannelInfo() const { return m_arRollChannelInfo; }
    const std::vector<std::vector<ChannelEntry>>& arFadeChannelInfo() const { return m_arFadeChannelInfo; }
    std::int64_t countChannel() const { return m_countChannel; }
    DanmuPositionStruct upPosition() const { return m_upPosition; }
    DanmuPositionStruct upFadeOnePosition() const { return m_upFadeOnePosition; }
    DanmuPositionStruct upFadeTwoPosition() const { return m_upFadeTwoPosition; }

    // The lane of a stationary comment, over the two fade layers; the completion gets the lane (or
    // `noChannel`) and the offset. No caller yet.
    void p_getFadeBestChannel(const std::shared_ptr<QHDanmuLabel>& label, const ChannelCompletion& completion);

private:
    void p_initInfo();
    void p_initData();
    void p_danmu(double time);
    void p_getRollBestChannel(const std::shared_ptr<QHDanmuLabel>& label, const ChannelCompletion& completion);
    bool p_last(const ChannelEntry& last, QHDanmuLabel& label);
    std::int64_t p_allChannelWithPosition(DanmuPositionStruct position, QHDanmuLabel& label);
    std::int64_t p_arDanmuLabel(std::vector<ChannelEntry>& layer, DanmuPositionStruct position,
        const std::shared_ptr<QHDanmuLabel>& label);
    // The lanes of a run that a lane array holds.
    static std::pair<std::int64_t, std::int64_t> lanesOf(DanmuPositionStruct position, std::size_t entries);
    std::vector<std::shared_ptr<QHDanmuLabel>> labelsShown() const;

    std::shared_ptr<QHDanmuView> m_danmuView;
    State m_danmuManagerState { State::ready };
    platform::ui::Rect m_frame;
    nlohmann::json m_infos = nlohmann::json::array();
    std::weak_ptr<platform::ui::View> m_superView;
    unsigned m_durationTime { 1 };
    std::size_t m_currentIndex { 0 };
    std::vector<ChannelEntry> m_arRollChannelInfo;
    std::vector<std::vector<ChannelEntry>> m_arFadeChannelInfo;
    std::int64_t m_countChannel { 0 };
    DanmuPositionStruct m_upPosition;
    DanmuPositionStruct m_upFadeOnePosition;
    DanmuPositionStruct m_upFadeTwoPosition;
    std::unique_ptr<platform::core::WorkQueue> m_danmuQueue;
};
