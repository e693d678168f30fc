/*
 * Carries one comment from its info to its removal, by animating its frame. Creation reads text
 * and start second and measures the label; placement moves it to its lane and adds it to the
 * container; the roll then takes it out on the left. The right edge at placement, `m_originalX`,
 * is also the length of the whole roll, so it yields the speed with which a frozen comment goes
 * on. Most state changes happen inside posted blocks, so a state read straight after a call can
 * still be the earlier one.
 */
#include "video/QHDanmuLabel.h"

#include "foundation/store/JsonRecord.h"
#include "foundation/ui/JOVToolClass.h"
#include "platform/core/LeadingNumber.h"
#include "platform/core/MainQueue.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/AnimationGroup.h"

#include <limits>

using platform::core::MainQueue;
using platform::ui::AnimationGroup;
using platform::ui::Rect;

namespace {

// How faded a stationary comment ends before it goes.
constexpr double fadedAlpha = 0.2;

} // namespace

QHDanmuLabel::QHDanmuLabel() = default;

std::shared_ptr<QHDanmuLabel> QHDanmuLabel::createWithInfo(const nlohmann::json& info, platform::ui::View& inView)
{
    auto label = std::make_shared<QHDanmuLabel>();
    label->m_info = info;
    label->m_superView = inView.weak_from_this();
    label->m_startTime = startTimeOf(info);
    // Container, font and text have to be set before `p_initFrame`, which measures the text and
    // reads the container's width.
    label->p_initData();
    label->p_initFrame(0);
    return label;
}

double QHDanmuLabel::startTimeOf(const nlohmann::json& info)
{
    // Single precision, as the comment clock's texts were always read: 0.3 starts at 0.3f.
    return static_cast<float>(platform::core::LeadingNumber::doubleValue(JsonRecord::textOfEntry(info, "v").str()));
}

void QHDanmuLabel::p_initData()
{
    setFont(platform::graphics::Font::system(JOVToolClass::sizeWithPX(42)));
    setTextColor(platform::graphics::Color::white());
    setText(JsonRecord::textOfEntry(m_info, "c").str());
}

// The width is unbounded, so a long text gets its full length even if that exceeds the container.
// In a container 375 wide a text of 100 starts at x = 375, and `m_originalX` is 475.
void QHDanmuLabel::p_initFrame(double offset)
{
    platform::graphics::TextLayout::Options options;
    options.maxSize = { std::numeric_limits<float>::max(), channelHeight };
    const auto size = platform::graphics::TextLayout::measure(text(), font(), options);
    const double x = containerWidth() + offset;
    setFrame(Rect { x, 0, size.width, size.height });
    m_originalX = x + size.width;
}

double QHDanmuLabel::containerWidth() const
{
    const auto container = m_superView.lock();
    return container ? container->frame().width() : 0;
}

std::shared_ptr<QHDanmuLabel> QHDanmuLabel::self()
{
    return std::static_pointer_cast<QHDanmuLabel>(shared_from_this());
}

void QHDanmuLabel::setDanmuChannel(std::uint64_t channel, double offset)
{
    m_danmuState = State::placed;
    m_nChannel = channel;
    const Rect now = frame();
    // The offset is added to the x the label has now, so a second call would shift it further.
    // From x = 375, an offset of 10 gives 385.
    const double x = now.x() + offset;
    setFrame(Rect { x, static_cast<double>(channel) * channelHeight, now.width(), now.height() });
    m_originalX = x + now.width();
    if (auto container = m_superView.lock())
        container->addSubview(self());
}

void QHDanmuLabel::animationDanmuItem(double delay)
{
    p_rollAnimation(animationDuartion(), delay);
}

void QHDanmuLabel::p_rollAnimation(double duration, double delay)
{
    MainQueue::post([label = self(), duration, delay] {
        label->m_danmuState = State::moving;
        // Read in the posted block, not at the call, so the roll starts from where blocks posted
        // earlier have left the label.
        const Rect from = label->frame();
        AnimationGroup::animate(
            duration, [&] { label->setFrame(Rect { -from.width(), from.y(), from.width(), from.height() }); },
            // Held weakly: a label dropped with its container needs no removal, and the animation that
            // the label holds would otherwise hold the label.
            [weak = std::weak_ptr(label)](bool finished) {
                if (auto rolled = weak.lock(); rolled && finished)
                    rolled->removeDanmu();
            },
            delay);
    });
}

void QHDanmuLabel::pause()
{
    MainQueue::post([label = self()] {
        label->m_danmuState = State::placed;
        // The frame already holds the end of the roll, so the seen place must be stored before the
        // animations go; otherwise the label would jump out on the left.
        label->setFrame(label->presentationFrame());
        label->removeAllAnimations();
    });
}

// The frame is read at the call, so the block of a preceding `pause` must have run by then. With
// `m_originalX` 475 the speed is 95; a label 100 wide frozen at x = 90 has 190 points left and
// takes 2 seconds.
void QHDanmuLabel::resume(double time)
{
    const double delay = m_startTime > time ? m_startTime - time : 0;
    const double rest = frame().x() + frame().width();
    // An empty text placed at the edge of a container without width has no speed: it has nowhere
    // to go, so it finishes at once rather than after an infinite or undefined time.
    const double currentSpeed = speed();
    const double duration = currentSpeed > 0 ? rest / currentSpeed : 0;
    p_rollAnimation(duration, delay);
}

void QHDanmuLabel::removeDanmu()
{
    MainQueue::post([label = self()] {
        label->m_danmuState = State::removed;
        label->removeAllAnimations();
        label->removeFromSuperview();
    });
}

double QHDanmuLabel::animationDuartion()
{
    m_animationDuartion = rollDuration;
    return m_animationDuartion;
}

double QHDanmuLabel::speed()
{
    // Rolling from x to -width covers x + width points, which is exactly the right edge at
    // placement.
    m_speed = m_originalX / animationDuartion();
    return m_speed;
}

// A label placed at x = 385, 100 wide in a container of 375, gives 110. While it moves, the seen
// place counts, as the frame is already at its end; with no animation present, the right edge at
// placement stands in. Before placement the stored value is returned unchanged.
double QHDanmuLabel::currentRightX()
{
    const double width = containerWidth();
    switch (m_danmuState) {
    case State::placed:
        m_currentRightX = frame().x() + frame().width() - width;
        break;
    case State::moving:
        m_currentRightX = hasAnimations() ? presentationFrame().x() + frame().width() - width : m_originalX - width;
        break;
    case State::removed:
        m_currentRightX = -width;
        break;
    case State::created:
        break;
    }
    return m_currentRightX;
}

// With a wait, an animation of no length serves as the timer, and `delay` counts from the showing:
// wait 2, delay 1 and duration 3 show the label at 2, start the fade at 3 and end it at 6.
void QHDanmuLabel::p_fadeAnimation(double duration, double delay, double waitTime)
{
    MainQueue::post([label = self(), duration, delay, waitTime] {
        if (waitTime == 0) {
            label->setAlpha(1);
            label->fadeOut(duration, delay);
            return;
        }
        label->setAlpha(0);
        // It shows after the wait, and fades from then on, however the showing ended.
        AnimationGroup::animate(
            0, [&] { label->setAlpha(1); },
            [weak = std::weak_ptr(label), duration, delay](bool) {
                if (auto shown = weak.lock())
                    shown->fadeOut(duration, delay);
            },
            waitTime);
    });
}

void QHDanmuLabel::fadeOut(double duration, double delay)
{
    m_danmuState = State::moving;
    AnimationGroup::animate(
        duration, [&] { setAlpha(fadedAlpha); },
        [weak = std::weak_ptr(self())](bool finished) {
            if (auto faded = weak.lock(); faded && finished)
                faded->removeDanmu();
        },
        delay);
}
