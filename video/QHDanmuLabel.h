#pragma once

#include "platform/ui/Label.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>

// One bullet comment: a white label made from a comment info ({"c": text, "v": start second as
// text}), placed beyond the right edge of one 25-point lane of its container and rolled to x = -width
// in 5 seconds, so a longer text, or one placed further right, moves faster. It can be frozen where it
// is seen and rolled on at its own speed, and tells its engine how far its right edge lies beyond the
// container's.
//
// Main thread. Creation and placement happen at once; the roll, the fade, pause and removal are
// posted to the main queue and take effect on a later turn, in the order posted, each keeping the
// label alive until it has run. The container owns the label while it is placed; the label holds its
// container weakly.
class QHDanmuLabel : public platform::ui::Label {
public:
    enum class State { created = 0, placed = 1, moving = 2, removed = 3 };
    // The height of a lane, in points.
    static constexpr double channelHeight = 25;
    static constexpr double rollDuration = 5;

    static std::shared_ptr<QHDanmuLabel> createWithInfo(const nlohmann::json& info, platform::ui::View& inView);
    // The second an info starts: its "v" read in single precision, 0 when it holds no number.
    static double startTimeOf(const nlohmann::json& info);

    std::string className() const override { return "QHDanmuLabel"; }

    // Lane `channel`, the left edge `offset` points beyond the container's right edge; added to it.
    void setDanmuChannel(std::uint64_t channel, double offset);
    // The roll over `animationDuartion`, starting after `delay` seconds.
    void animationDanmuItem(double delay);
    // Freezes the label at the place it is seen; the cut roll leaves it in its container.
    void pause();
    // Rolls the rest of the way at the label's speed, once the engine's clock `time` reaches the
    // label's start.
    void resume(double time);
    void removeDanmu();

    const nlohmann::json& info() const { return m_info; }
    State danmuState() const { return m_danmuState; }
    // Always 5: a value set is overwritten by the next read.
    double animationDuartion();
    void setAnimationDuartion(double seconds) { m_animationDuartion = seconds; }
    // Points a second: `originalX` over the roll time, read afresh.
    double speed();
    // How far the right edge lies beyond the container's right edge (negative inside it), by state;
    // each read stores its value.
    double currentRightX();
    std::uint64_t nChannel() const { return m_nChannel; }
    platform::ui::View* superView() const { return m_superView.lock().get(); }
    double originalX() const { return m_originalX; }
    double startTime() const { return m_startTime; }

    // A stationary comment: fades to 0.2 over `duration` after `delay`, then goes; with a `waitTime`,
    // it first stays invisible that long. No caller yet.
    void p_fadeAnimation(double duration, double delay, double waitTime);

    QHDanmuLabel();

private:
    std::shared_ptr<QHDanmuLabel> self();
    void p_initData();
    void p_initFrame(double offset);
    void p_rollAnimation(double duration, double delay);
    void fadeOut(double duration, double delay);
    double containerWidth() const;

    nlohmann::json m_info;
    State m_danmuState { State::created };
    double m_animationDuartion { rollDuration };
    double m_speed { 0 };
    double m_currentRightX { 0 };
    std::uint64_t m_nChannel { 0 };
    std::weak_ptr<platform::ui::View> m_superView;
    double m_originalX { 0 };
    double m_startTime { 0 };
};
