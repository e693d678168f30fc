#pragma once

namespace platform::ui {

// How a scroll view's content moves along one axis once no finger holds it: coasting to a stop
// after a flick, springing back to an end that it was pulled past or overshot, or springing onto a
// page. Positions are content offsets along the axis, speeds are points per second, and time is
// seconds since the motion began. A motion is worked out whole when it starts, so a flick ends in the
// same place however often its frames are drawn.
class ScrollMotion {
public:
    // The phone's coasting: the speed falls by this factor every millisecond.
    static constexpr double decelerationPerMillisecond = 0.998;
    // How stiff the spring that brings content back to an end is, and the one that lands it on a page
    // (per second: the larger, the quicker).
    static constexpr double bounceStiffness = 11;
    static constexpr double pagingStiffness = 16;
    // Closer than this to where it rests, the content stops there: less than a pixel at any scale.
    static constexpr double restingDistance = 0.25;

    // Coasting from `position` at `velocity` inside [minimum, maximum]. Meeting an end, the content
    // overshoots it as far as its speed carries it (never more than `overshootLimit`) and springs back,
    // or stops at the end when `bounces` is off. Starting outside the range, it springs back to the
    // nearer end.
    static ScrollMotion coasting(double position, double velocity, double minimum, double maximum, bool bounces,
        double overshootLimit);
    // A spring that brings the content from `position`, moving at `velocity`, to rest at `target`
    // without passing it: speed that would carry it past is not taken.
    static ScrollMotion springing(double position, double velocity, double target, double stiffness);
    static ScrollMotion resting(double position);

    double positionAt(double seconds) const;
    double velocityAt(double seconds) const;
    bool isFinishedAt(double seconds) const;
    // Where it comes to rest, and when.
    double restingPosition() const;
    double duration() const { return m_end; }

private:
    // The content coasts until `m_coastEnd`, then springs to `m_target`.
    double coastPosition(double seconds) const;
    double springOffset(double seconds) const;
    double springSpeed(double seconds) const;
    void finishSpring();

    double m_position { 0 };
    double m_velocity { 0 };
    // Coasting: the time it ends (0 when there is none).
    double m_coastEnd { 0 };
    // The spring from the coast's end: its start, the distance from its target and speed there.
    double m_springFrom { 0 };
    double m_springVelocity { 0 };
    double m_target { 0 };
    double m_stiffness { bounceStiffness };
    bool m_springs { false };
    double m_end { 0 };
};

} // namespace platform::ui
