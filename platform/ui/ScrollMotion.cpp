#include "platform/ui/ScrollMotion.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

// The time in which coasting loses all but 1/e of its speed.
const double coastTime = -1 / (1000 * std::log(ScrollMotion::decelerationPerMillisecond));

// A spring's end is looked for in steps this long, at most this far out.
constexpr double searchStep = 1.0 / 240;
constexpr double longestSpring = 10;

// The least stiffness at which a spring leaving its rest at `speed` goes no further than `limit`
// (a critically damped spring's farthest point is speed / (stiffness * e)).
double stiffnessWithin(double stiffness, double speed, double limit)
{
    if (limit <= 0)
        return stiffness;
    return std::max(stiffness, std::abs(speed) / (std::exp(1.0) * limit));
}

} // namespace

ScrollMotion ScrollMotion::resting(double position)
{
    ScrollMotion motion;
    motion.m_position = position;
    motion.m_target = position;
    return motion;
}

ScrollMotion ScrollMotion::springing(double position, double velocity, double target, double stiffness)
{
    ScrollMotion motion;
    motion.m_position = position;
    motion.m_target = target;
    motion.m_stiffness = stiffness;
    motion.m_springs = true;
    motion.m_springFrom = position - target;
    // A speed towards the target past what the spring absorbs before it arrives would carry the
    // content through it; away from it at the target itself, off it.
    const double from = motion.m_springFrom;
    if (from == 0)
        velocity = 0;
    else if ((from > 0 && velocity + stiffness * from < 0) || (from < 0 && velocity + stiffness * from > 0))
        velocity = -stiffness * from;
    motion.m_springVelocity = velocity;
    motion.m_velocity = velocity;
    motion.finishSpring();
    return motion;
}

ScrollMotion ScrollMotion::coasting(double position, double velocity, double minimum, double maximum, bool bounces,
    double overshootLimit)
{
    maximum = std::max(minimum, maximum);
    if (position > maximum || position < minimum) {
        const double end = position > maximum ? maximum : minimum;
        // Still moving outwards, it goes on a little before it turns, as far as the limit allows.
        const bool outwards = (position > maximum) == (velocity > 0);
        const double stiffness = outwards ? stiffnessWithin(bounceStiffness, velocity, overshootLimit) : bounceStiffness;
        return springing(position, velocity, end, stiffness);
    }
    ScrollMotion motion;
    motion.m_position = position;
    motion.m_velocity = velocity;
    const double travel = velocity * coastTime;
    const double rest = position + travel;
    if (rest >= minimum && rest <= maximum) {
        motion.m_target = rest;
        motion.m_coastEnd = std::abs(travel) > restingDistance ? coastTime * std::log(std::abs(travel) / restingDistance) : 0;
        motion.m_end = motion.m_coastEnd;
        return motion;
    }
    // It meets the end when the distance left to it is all it has yet to travel.
    const double end = velocity > 0 ? maximum : minimum;
    const double fraction = (end - position) / travel;
    motion.m_coastEnd = -coastTime * std::log(1 - fraction);
    motion.m_target = end;
    motion.m_springs = true;
    motion.m_springFrom = 0;
    motion.m_springVelocity = bounces ? velocity * (1 - fraction) : 0;
    motion.m_stiffness = stiffnessWithin(bounceStiffness, motion.m_springVelocity, overshootLimit);
    motion.finishSpring();
    return motion;
}

void ScrollMotion::finishSpring()
{
    // Past the spring's turning point (and its one crossing of the target, if any), the distance to
    // the target only shrinks; its end is the first time after both that it is within reach.
    const double from = m_springFrom;
    const double push = m_springVelocity + m_stiffness * from;
    double monotonicFrom = 0;
    if (push != 0) {
        monotonicFrom = std::max(monotonicFrom, 1 / m_stiffness - from / push);
        monotonicFrom = std::max(monotonicFrom, -from / push);
    }
    double seconds = monotonicFrom;
    while (seconds < longestSpring && std::abs(springOffset(seconds)) >= restingDistance)
        seconds += searchStep;
    m_end = m_coastEnd + seconds;
}

double ScrollMotion::coastPosition(double seconds) const
{
    return m_position + m_velocity * coastTime * (1 - std::exp(-seconds / coastTime));
}

double ScrollMotion::springOffset(double seconds) const
{
    const double push = m_springVelocity + m_stiffness * m_springFrom;
    return (m_springFrom + push * seconds) * std::exp(-m_stiffness * seconds);
}

double ScrollMotion::springSpeed(double seconds) const
{
    const double push = m_springVelocity + m_stiffness * m_springFrom;
    return (push - m_stiffness * (m_springFrom + push * seconds)) * std::exp(-m_stiffness * seconds);
}

double ScrollMotion::positionAt(double seconds) const
{
    if (seconds >= m_end)
        return m_target;
    if (seconds < m_coastEnd)
        return coastPosition(seconds);
    return m_target + springOffset(seconds - m_coastEnd);
}

double ScrollMotion::velocityAt(double seconds) const
{
    if (seconds >= m_end)
        return 0;
    if (seconds < m_coastEnd)
        return m_velocity * std::exp(-seconds / coastTime);
    return springSpeed(seconds - m_coastEnd);
}

bool ScrollMotion::isFinishedAt(double seconds) const
{
    return seconds >= m_end;
}

double ScrollMotion::restingPosition() const
{
    return m_target;
}

} // namespace platform::ui
