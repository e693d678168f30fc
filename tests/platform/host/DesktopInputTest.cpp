#include "platform/host/DesktopInput.h"
#include "platform/host/WindowDriver.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace platform::ui;
using platform::host::DesktopInput;
using platform::host::WindowDriver;

namespace {

// A list with a button at the top, a strip below it that takes sideways swipes, and a field.
class DesktopInputTest : public platform::testing::EnvironmentTest {
protected:
    void SetUp() override
    {
        auto screen = std::make_shared<ViewController>();
        window = Window::make();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        driver.setWindow(window);

        list = View::make<ScrollView>(Rect { 0, 100, 375, 300 });
        list->setContentSize({ 375, 1000 });
        screen->view()->addSubview(list);
        auto button = View::make<Button>(Rect { 20, 20, 120, 44 });
        button->setTitle("领取");
        button->addAction([this] { ++taps; });
        list->addSubview(button);

        auto strip = View::make(Rect { 0, 450, 375, 200 });
        for (auto direction : { SwipeDirection::left, SwipeDirection::right })
            strip->addGestureRecognizer(std::make_shared<SwipeGestureRecognizer>(direction, [this, direction](GestureRecognizer&) { swiped = direction; }));
        screen->view()->addSubview(strip);

        field = View::make<TextField>(Rect { 20, 700, 200, 40 });
        field->setShouldReturn([this] {
            ++returns;
            return true;
        });
        screen->view()->addSubview(field);
        env.pump();
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<ScrollView> list;
    std::shared_ptr<TextField> field;
    int taps { 0 };
    int returns { 0 };
    std::optional<SwipeDirection> swiped;
    WindowDriver driver { env.runLoop() };
    DesktopInput input { driver };
};

struct Stroke {
    const char* name;
    Point from;
    Point to;
    double seconds;
    bool taken;
    int taps;
    double listOffset;
    std::optional<SwipeDirection> swiped;
};

} // namespace

TEST_F(DesktopInputTest, APressAndReleaseIsATapADragOrASwipeByHowFarHowFastAndWhatIsUnderIt)
{
    const Stroke strokes[] = {
        { "still", { 80, 142 }, { 80, 142 }, 0.1, true, 1, 0, std::nullopt },
        { "within the slop", { 80, 142 }, { 83, 146 }, 0.1, true, 1, 0, std::nullopt },
        { "just past the slop drags the list", { 80, 142 }, { 80, 136 }, 0.1, true, 0, 6, std::nullopt },
        { "up the list", { 187, 350 }, { 187, 150 }, 1.0, true, 0, 200, std::nullopt },
        { "quick sideways on the strip", { 300, 550 }, { 100, 550 }, 0.2, true, 0, 0, SwipeDirection::left },
        { "quick sideways the other way", { 100, 550 }, { 300, 560 }, 0.2, true, 0, 0, SwipeDirection::right },
        { "slow sideways on the strip", { 300, 550 }, { 100, 550 }, 1.0, false, 0, 0, std::nullopt },
        { "quick but slanting", { 300, 550 }, { 200, 480 }, 0.2, false, 0, 0, std::nullopt },
        { "sideways on the list, which only scrolls down", { 300, 250 }, { 100, 250 }, 0.2, false, 0, 0, std::nullopt },
    };
    for (const auto& stroke : strokes) {
        SCOPED_TRACE(stroke.name);
        list->setContentOffset({ 0, 0 });
        taps = 0;
        swiped.reset();
        input.press(stroke.from, 10);
        EXPECT_EQ(input.release(stroke.to, 10 + stroke.seconds), stroke.taken);
        EXPECT_EQ(taps, stroke.taps);
        EXPECT_DOUBLE_EQ(list->contentOffset().y, stroke.listOffset);
        EXPECT_EQ(swiped, stroke.swiped);
    }
    // A release without its press (the press was outside the window) does nothing.
    EXPECT_FALSE(input.release({ 80, 142 }, 20));
    EXPECT_EQ(taps, 0);
}

TEST_F(DesktopInputTest, TheWheelScrollsWhatIsUnderThePointer)
{
    EXPECT_TRUE(input.wheel({ 187, 250 }, 0, -3));
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 3 * DesktopInput::wheelNotchPoints);
    EXPECT_TRUE(input.wheel({ 187, 250 }, 0, 1));
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 2 * DesktopInput::wheelNotchPoints);
    // Nothing under the pointer scrolls, nor does the list sideways.
    EXPECT_FALSE(input.wheel({ 187, 550 }, 0, -1));
    EXPECT_FALSE(input.wheel({ 187, 250 }, 1, 0));
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 2 * DesktopInput::wheelNotchPoints);
}

TEST_F(DesktopInputTest, KeysGoToTheFocusedFieldAndReturnOrEscapeTakeTheFocusAway)
{
    EXPECT_FALSE(input.typeText("1"));
    EXPECT_FALSE(input.deleteBackward());
    EXPECT_FALSE(input.pressReturn());
    EXPECT_FALSE(input.dismissKeyboard());

    input.press({ 100, 720 }, 1);
    ASSERT_TRUE(input.release({ 100, 720 }, 1.1));
    ASSERT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(input.typeText("13"));
    EXPECT_TRUE(input.typeText("8手机"));
    EXPECT_TRUE(input.deleteBackward());
    EXPECT_EQ(field->text(), "138手");
    EXPECT_TRUE(input.pressReturn());
    EXPECT_EQ(returns, 1);
    EXPECT_FALSE(field->isFirstResponder());

    field->becomeFirstResponder();
    EXPECT_TRUE(input.dismissKeyboard());
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(returns, 1);
}

TEST_F(DesktopInputTest, TheSecondClickOfADoubleClickIsTheSecondTapOfADoubleTap)
{
    // Remembers the tap counts of the taps that reach it.
    class TapCounts : public View {
    public:
        using View::View;
        std::vector<int> counts;
        bool handleTap(const Touch& touch) override
        {
            counts.push_back(touch.tapCount);
            return true;
        }
    };
    auto picture = View::make<TapCounts>(Rect { 0, 760, 375, 40 });
    window->rootViewController()->view()->addSubview(picture);
    env.pump();
    for (int clicks : { 1, 2, 0 }) {
        input.press({ 100, 780 }, 30);
        EXPECT_TRUE(input.release({ 100, 780 }, 30.05, clicks));
    }
    EXPECT_EQ(picture->counts, (std::vector<int> { 1, 2, 1 }));
}
