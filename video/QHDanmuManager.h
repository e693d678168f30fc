#pragma once

#include "platform/ui/View.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

// The bullet-comment engine over a video, as far as the pager uses it for now: it keeps the comment
// infos ({"c": text, "v": start second}), rebuilds its comment container in the host view, and
// follows the pager's clock. The comments themselves roll once the engine's lanes and labels land.
// Main thread only.
class QHDanmuManager {
public:
    enum class State { ready = 1, stopped = 2, running = 3, paused = 4 };

    // `infos` as a JSON array; `durationTime` seconds a slot (at least 1).
    static std::shared_ptr<QHDanmuManager> initWithFrame(platform::ui::Rect frame, const nlohmann::json& infos,
        platform::ui::View& inView, unsigned durationTime);

    // Rebuilds the container while ready or stopped; otherwise does nothing.
    void initStart();
    // The infos for the next rebuild.
    void resetDanmuInfos(const nlohmann::json& infos);
    // A new, empty container, and running.
    void restart();
    // The pager's clock: the whole seconds since the restart.
    void rollDanmu(double time);

    // The container the comments show in; null before the first rebuild.
    const std::shared_ptr<platform::ui::View>& danmuView() const { return m_danmuView; }
    const nlohmann::json& infos() const { return m_infos; }
    State danmuManagerState() const { return m_state; }
    // The time of the last tick, if one came since the last rebuild.
    std::optional<double> lastRolledTime() const { return m_lastRolledTime; }

private:
    void rebuild();

    platform::ui::Rect m_frame;
    nlohmann::json m_infos = nlohmann::json::array();
    std::weak_ptr<platform::ui::View> m_superView;
    unsigned m_durationTime { 1 };
    State m_state { State::ready };
    std::shared_ptr<platform::ui::View> m_danmuView;
    std::optional<double> m_lastRolledTime;
};
