/*
 * Builds the captcha's card and turns a finished slide, or a tap on the track, into a call of the
 * handler it was given. SliderTrack keeps the knob's place in m_offset: drags change the offset,
 * and placeKnob carries it over to the knob's frame and the title's fading. The view knows nothing
 * of challenges or results; what follows a slide or a close is up to the handlers.
 */
#include "platform/sdk/SlideCaptchaView.h"

#include "platform/ui/AnimationGroup.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace platform::sdk {

using graphics::Color;
using graphics::Font;
using namespace ui;

namespace {

constexpr Color accent = Color::fromRGB(0x3B7BF6);
constexpr Color titleGrey = Color::fromRGB(0x8A8F99);
// Equals the track's height set below, and the corner radius of 22 is half of it, which makes the
// knob a circle.
constexpr double knobSize = 44;
// How close to the track's end the knob must be let go to count as slid home.
constexpr double slidHomeTolerance = 6;
constexpr double knobReturnSeconds = 0.25;

// The track with its knob: the knob follows a finger dragged along it; let go at the end it slides
// home, anywhere else it goes back to the start. A tap counts as the finished drag.
class SliderTrack final : public Button {
public:
    std::function<void()> onSlidHome;

    void setKnob(std::shared_ptr<View> knob)
    {
        m_knob = std::move(knob);
        addSubview(m_knob);
    }
    double knobOffset() const { return m_offset; }
    // The card is 300 wide with 20 free on each side, so the track is 260 and the knob can travel
    // 216. Before layout the width may be 0; the max keeps the upper limit from falling below 0,
    // which std::clamp does not allow.
    double farthestOffset() const { return std::max(0.0, bounds().width() - knobSize); }

    bool beginsDrag(ScrollAxis axis) override { return axis == ScrollAxis::horizontal && isEnabled(); }

    void dragMoved(Point translation) override
    {
        // The translation sets the offset rather than adding to it: -15 gives 0, 100 gives 100,
        // and 300 stops at 216.
        m_offset = std::clamp(translation.x, 0.0, farthestOffset());
        placeKnob();
    }

    void dragEnded(Point translation, Point) override
    {
        dragMoved(translation);
        // With 216 to travel, letting go at 210 counts as home and at 209 does not.
        if (m_offset >= farthestOffset() - slidHomeTolerance) {
            m_offset = farthestOffset();
            placeKnob();
            if (onSlidHome) {
                // The handler may take the whole captcha view down, and this track with it; the
                // pointer keeps the track alive until the handler returns.
                auto keep = shared_from_this();
                onSlidHome();
            }
            return;
        }
        m_offset = 0;
        // The offset is already 0 here, so knobOffset reports the start at once while the knob is
        // still gliding back.
        AnimationGroup::animate(knobReturnSeconds, [this] { placeKnob(); });
    }

    void layoutSubviews() override
    {
        Button::layoutSubviews();
        // The knob is placed by frame, not by anchors, and the fading depends on the track's
        // width, so both are redone after each layout.
        placeKnob();
    }

    std::string describe() const override
    {
        return Button::describe() + " knob=" + std::to_string(static_cast<int>(m_offset));
    }

private:
    void placeKnob()
    {
        if (m_knob)
            m_knob->setFrame({ m_offset, 0, knobSize, knobSize });
        // The words give way to the knob as it passes them.
        const double farthest = farthestOffset();
        // Halfway, at 108 of 216, the title has alpha 0.5. A track with no room to travel keeps 1,
        // which avoids dividing by zero.
        setTitleColor(titleGrey.withAlpha(farthest > 0 ? 1 - m_offset / farthest : 1));
    }

    std::shared_ptr<View> m_knob;
    double m_offset { 0 };
};

} // namespace

SlideCaptchaView::SlideCaptchaView(Rect frame, CaptchaBackdrop backdrop, std::function<void()> onSlide, std::function<void()> onClose)
    : View(frame)
{
    setBackgroundColor(backdrop == CaptchaBackdrop::dark ? Color::black(0.6) : Color::white(0.6));

    auto card = View::make();
    card->setBackgroundColor(Color::white());
    card->layer().cornerRadius = 10;
    card->layer().shadowOpacity = 0.2;
    card->layer().shadowRadius = 12;
    card->layer().shadowOffset = { 0, 4 };
    addSubview(card);
    card->anchors().center(parent()).width(300).height(176);

    auto heading = View::make<Label>();
    heading->setText(title);
    heading->setFont(Font::system(17, Font::Weight::medium));
    heading->setTextColor(Color::fromRGB(0x222222));
    card->addSubview(heading);
    heading->anchors().centerX(parent().centerX()).top(parent().top(), 22);

    // The track with its knob at the start; the whole track takes the finger.
    auto track = View::make<SliderTrack>();
    // The member is a plain Button, as the header knows no SliderTrack; the local pointer keeps
    // the full type for onSlidHome and setKnob.
    m_slider = track;
    m_slider->setTitle(sliderTitle);
    m_slider->setTitleFont(Font::system(14));
    m_slider->setTitleColor(titleGrey);
    m_slider->setBackgroundColor(Color::fromRGB(0xEEF1F6));
    m_slider->layer().cornerRadius = 22;
    m_slider->setTitleEdgeInsets({ 0, 30, 0, 0 });
    // Tap and drag call one shared function object, so any state it carries is the same for both.
    auto slid = std::make_shared<std::function<void()>>(std::move(onSlide));
    m_slider->addAction([slid] { (*slid)(); });
    track->onSlidHome = [slid] { (*slid)(); };
    card->addSubview(m_slider);
    // The track ends at 62 + 44 = 106 and the close button begins at 176 - 10 - 40 = 126, which
    // leaves 20 between them.
    m_slider->anchors().left(parent().left(), 20).right(parent().right(), -20).top(parent().top(), 62).height(44);

    auto knob = View::make<Label>();
    knob->setText("→");
    knob->setFont(Font::system(18, Font::Weight::bold));
    knob->setTextColor(Color::white());
    knob->setTextAlignment(graphics::TextAlignment::center);
    knob->setBackgroundColor(accent);
    knob->layer().cornerRadius = 22;
    knob->layer().masksToBounds = true;
    // The knob lies on top of the track and would otherwise take the touches meant for it.
    knob->setUserInteractionEnabled(false);
    track->setKnob(knob);

    m_close = View::make<Button>();
    m_close->setTitle(closeTitle);
    m_close->setTitleFont(Font::system(14));
    m_close->setTitleColor(titleGrey);
    m_close->addAction([onClose = std::move(onClose)] { onClose(); });
    card->addSubview(m_close);
    m_close->anchors().centerX(parent().centerX()).bottom(parent().bottom(), -10).width(88).height(40);
}

} // namespace platform::sdk
