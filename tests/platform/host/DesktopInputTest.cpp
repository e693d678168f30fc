/*
 * Checks how mouse, wheel and key input turns into touches, scrolling, text editing and navigation
 * on a real window. The fixture puts one window on a WindowDriver and gives that driver to a
 * DesktopInput; each test calls the input directly and then reads the views for the effect. The
 * calls return whether the input was used, so a false is checked as closely as a true. Times are
 * passed in as plain seconds, which lets a stroke have an exact speed without waiting, while
 * env.advance moves the coasting that follows a release.
 */
#include "platform/host/DesktopInput.h"
#include "platform/host/WindowDriver.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TouchTracker.h"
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
    // The tests' points are window coordinates that rest on this layout. The list covers y 100 to
    // 400, and its button, at 20, 20 inside it, covers x 20 to 140 and y 120 to 164, so { 80, 142
    // } is the button's centre. The strip covers y 450 to 650 and the field y 700 to 740. Moving a
    // view here means moving the points too.
    void SetUp() override
    {
        auto screen = std::make_shared<ViewController>();
        window = Window::make();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        driver.setWindow(window);

        list = View::make<ScrollView>(Rect { 0, 100, 375, 300 });
        // 1000 points of content in a frame 300 high leave 700 to scroll. The width equals the
        // frame's, so there is nothing to scroll sideways.
        list->setContentSize({ 375, 1000 });
        screen->view()->addSubview(list);
        auto button = View::make<Button>(Rect { 20, 20, 120, 44 });
        button->setTitle("领取");
        button->addAction([this] { ++taps; });
        list->addSubview(button);

        auto strip = View::make(Rect { 0, 450, 375, 200 });
        // One recognizer for each direction, with the direction captured by value, so that swiped
        // tells which of the two fired.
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
    // Must stay above input, whose initialiser uses it: members are built in the order of
    // declaration and destroyed in reverse.
    WindowDriver driver { env.runLoop() };
    DesktopInput input { driver };
};

// One press and release with what it should lead to. The field taken is the value release returns,
// and an empty swiped means that neither recognizer fired.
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
    // The rows need a slop that lets 5 points pass as a tap (3 across and 4 down) and makes 12 a
    // drag. A drag loses the slop from its travel: 200 points up scroll the list by 200 - slop. On
    // the strip, 200 points in 0.2 seconds are a swipe at 1000 points a second, but in 1.0 second,
    // at 200 a second, they are not; 100 across with 70 up slants too much, while 200 across with
    // 10 down does not.
    const double slop = platform::ui::TouchTracker::tapSlop;
    const Stroke strokes[] = {
        { "still", { 80, 142 }, { 80, 142 }, 0.1, true, 1, 0, std::nullopt },
        { "within the slop", { 80, 142 }, { 83, 146 }, 0.1, true, 1, 0, std::nullopt },
        { "past the slop drags the list by what lies beyond it", { 80, 142 }, { 80, 130 }, 0.1, true, 0, 12 - slop, std::nullopt },
        { "up the list", { 187, 350 }, { 187, 150 }, 1.0, true, 0, 200 - slop, std::nullopt },
        { "quick sideways on the strip", { 300, 550 }, { 100, 550 }, 0.2, true, 0, 0, SwipeDirection::left },
        { "quick sideways the other way", { 100, 550 }, { 300, 560 }, 0.2, true, 0, 0, SwipeDirection::right },
        { "slow sideways on the strip", { 300, 550 }, { 100, 550 }, 1.0, false, 0, 0, std::nullopt },
        { "quick but slanting", { 300, 550 }, { 200, 480 }, 0.2, false, 0, 0, std::nullopt },
        { "sideways on the list, which only scrolls down", { 300, 250 }, { 100, 250 }, 0.2, false, 0, 0, std::nullopt },
    };
    // Strokes start ten seconds apart, so that none can be taken for a continuation of the one
    // before.
    double clock = 10;
    for (const auto& stroke : strokes) {
        SCOPED_TRACE(stroke.name);
        // What the last stroke left behind would otherwise count towards this one.
        list->setContentOffset({ 0, 0 });
        taps = 0;
        swiped.reset();
        input.press(stroke.from, clock);
        // No move is sent in between, so the release by itself has to account for the whole way
        // from the press.
        EXPECT_EQ(input.release(stroke.to, clock + stroke.seconds), stroke.taken);
        EXPECT_EQ(taps, stroke.taps);
        EXPECT_DOUBLE_EQ(list->contentOffset().y, stroke.listOffset);
        EXPECT_EQ(swiped, stroke.swiped);
        clock += 10;
    }
    // A release without its press (the press was outside the window) does nothing.
    EXPECT_FALSE(input.release({ 80, 142 }, clock));
    EXPECT_EQ(taps, 0);
}

TEST_F(DesktopInputTest, TheListMovesUnderThePointerWhileTheButtonIsHeldAndCoastsOnWhenLetGoMoving)
{
    // Five moves of 30 points, 0.02 seconds apart, go from y 390 to 240: 150 points in 0.1
    // seconds, or 1500 a second.
    input.press({ 187, 390 }, 1);
    for (int step = 1; step <= 5; ++step)
        EXPECT_TRUE(input.move({ 187, 390.0 - 30 * step }, 1 + 0.02 * step));
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 150 - platform::ui::TouchTracker::tapSlop) << "before the release";
    EXPECT_TRUE(list->isDragging());
    // Same place and time as the last move, so the release adds no travel and the speed has to
    // come from the moves before it.
    ASSERT_TRUE(input.release({ 187, 240 }, 1.1));
    const double released = list->contentOffset().y;
    env.advance(0.2);
    // At an unchanged speed 0.2 seconds would add 300 points; asking for 100 leaves room for the
    // slowing down.
    EXPECT_GT(list->contentOffset().y, released + 100) << "a flick of 1500 points a second coasts on";
    env.advance(5);
    EXPECT_FALSE(list->isDecelerating());
    EXPECT_EQ(list->contentOffset().y, list->maximumContentOffset().y);

    // The pointer moving without a press touches nothing.
    list->setContentOffset({ 0, 0 });
    EXPECT_FALSE(input.move({ 187, 100 }, 3));
    EXPECT_EQ(list->contentOffset().y, 0);
}

TEST_F(DesktopInputTest, TheWheelScrollsWhatIsUnderThePointer)
{
    // Negative notches scroll towards the end of the content: three down and one back leave two.
    // The offset is read without advancing the time, so the wheel has to act at once.
    EXPECT_TRUE(input.wheel({ 187, 250 }, 0, -3));
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 3 * DesktopInput::wheelNotchPoints);
    EXPECT_TRUE(input.wheel({ 187, 250 }, 0, 1));
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 2 * DesktopInput::wheelNotchPoints);
    // Nothing under the pointer scrolls, nor does the list sideways.
    EXPECT_FALSE(input.wheel({ 187, 550 }, 0, -1));
    EXPECT_FALSE(input.wheel({ 187, 250 }, 1, 0));
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 2 * DesktopInput::wheelNotchPoints);
}

TEST_F(DesktopInputTest, KeysGoToTheFocusedFieldReturnIsItsReturnKeyAndEscapeTakesTheFocusAway)
{
    // Nothing has the focus yet, so each key is left unused.
    EXPECT_FALSE(input.typeText("1"));
    EXPECT_FALSE(input.deleteBackward());
    EXPECT_FALSE(input.pressReturn());
    EXPECT_FALSE(input.dismissKeyboard());

    // The focus comes from an ordinary tap inside the field, and all the keys below depend on it.
    input.press({ 100, 720 }, 1);
    ASSERT_TRUE(input.release({ 100, 720 }, 1.1));
    ASSERT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(input.typeText("13"));
    EXPECT_TRUE(input.typeText("8手机"));
    // Takes away 机 as one whole character, not a single byte of its UTF-8 form.
    EXPECT_TRUE(input.deleteBackward());
    EXPECT_EQ(field->text(), "138手");
    EXPECT_TRUE(input.moveCaret(DesktopInput::CaretMove::home, false));
    // The true extends the selection: from the start over one character, which selects the "1"
    // that is copied. Moving to the end without it drops the selection, so the paste adds to the
    // text instead of replacing a part.
    EXPECT_TRUE(input.moveCaret(DesktopInput::CaretMove::right, true));
    EXPECT_TRUE(input.copy());
    EXPECT_TRUE(input.moveCaret(DesktopInput::CaretMove::end, false));
    EXPECT_TRUE(input.paste());
    EXPECT_EQ(field->text(), "138手1");
    // Letters being composed show in the displayed text; the character typed next takes their
    // place, so no "ji" is left in the field's text.
    EXPECT_TRUE(input.compose("ji", 2));
    EXPECT_EQ(field->editor().displayed(field->text()), "138手1ji");
    EXPECT_TRUE(input.typeText("机"));
    EXPECT_EQ(field->text(), "138手1机");
    // Return is the field's own key: the field decides whether the keyboard goes.
    EXPECT_TRUE(input.pressReturn());
    EXPECT_EQ(returns, 1);
    EXPECT_TRUE(field->isFirstResponder());

    EXPECT_TRUE(input.escape());
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(returns, 1);
}

TEST_F(DesktopInputTest, TabGoesFromFieldToFieldInReadingOrderAndShiftTabBack)
{
    auto second = View::make<TextField>(Rect { 20, 760, 200, 40 });
    auto beside = View::make<TextField>(Rect { 240, 700, 120, 40 });
    window->rootViewController()->view()->addSubview(second);
    // Added last though it comes second in reading order, so following the order of the subviews
    // would fail here.
    window->rootViewController()->view()->addSubview(beside);
    env.pump();

    // With no field focused, Tab starts at the first one.
    EXPECT_TRUE(input.focusNextField(false));
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(input.focusNextField(false));
    EXPECT_TRUE(beside->isFirstResponder()) << "beside it on the same line comes next";
    EXPECT_TRUE(input.focusNextField(false));
    EXPECT_TRUE(second->isFirstResponder());
    EXPECT_TRUE(input.focusNextField(false));
    EXPECT_TRUE(field->isFirstResponder()) << "round again";
    // Backwards from the first field goes round to the last.
    EXPECT_TRUE(input.focusNextField(true));
    EXPECT_TRUE(second->isFirstResponder());

    // A field that is hidden or disabled is passed over.
    beside->setHidden(true);
    // This is the field that has the focus now. With the other one hidden, the first field is the
    // one left to go to.
    second->setEnabled(false);
    EXPECT_TRUE(input.focusNextField(false));
    EXPECT_TRUE(field->isFirstResponder());
}

TEST_F(DesktopInputTest, EscapeAndAltLeftGoBackAsTheSwipeDoesOrPressTheScreensCloseButton)
{
    auto first = std::make_shared<ViewController>();
    auto navigation = std::make_shared<NavigationController>(first);
    window->setRootViewController(navigation);
    auto pushed = std::make_shared<ViewController>();
    navigation->pushViewController(pushed, false);
    env.pump();

    EXPECT_TRUE(input.escape());
    EXPECT_EQ(navigation->topViewController(), first.get()) << "the swipe back";
    EXPECT_FALSE(input.goBack()) << "a stack's root is where the way back ends";

    // Where the screen turns the swipe off, its close button.
    navigation->pushViewController(pushed, false);
    // With the swipe off, the way back has to go through the button, found by its identifier since
    // it has no title. Its own action pops the screen, and closes shows that it was pressed just
    // once.
    navigation->setInteractivePopEnabled(false);
    int closes = 0;
    auto close = View::make<Button>(Rect { 10, 50, 44, 44 });
    close->setAccessibilityIdentifier("close");
    close->addAction([&] {
        ++closes;
        navigation->popViewController(false);
    });
    pushed->view()->addSubview(close);
    env.pump();
    EXPECT_TRUE(input.goBack());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(navigation->topViewController(), first.get());
}

TEST_F(DesktopInputTest, TheSecondClickOfADoubleClickIsTheSecondTapOfADoubleTap)
{
    // Remembers the tap counts of the taps that reach it.
    class TapCounts : public View {
    public:
        using View::View;
        std::vector<int> counts;
        // Returning true claims the tap, which is what makes the release below return true.
        bool handleTap(const Touch& touch) override
        {
            counts.push_back(touch.tapCount);
            return true;
        }
    };
    auto picture = View::make<TapCounts>(Rect { 0, 760, 375, 40 });
    window->rootViewController()->view()->addSubview(picture);
    env.pump();
    // All three presses share one place and time, so the tap count can come from nothing but the
    // clicks passed in. A count of 0 is taken as a single tap.
    for (int clicks : { 1, 2, 0 }) {
        input.press({ 100, 780 }, 30);
        EXPECT_TRUE(input.release({ 100, 780 }, 30.05, clicks));
    }
    EXPECT_EQ(picture->counts, (std::vector<int> { 1, 2, 1 }));
}

TEST_F(DesktopInputTest, EscapeCancelsAnAlertClosesAPopUpAndLooksPastASmallNote)
{
    auto screen = window->rootViewController();
    std::vector<std::string> chosen;
    auto alert = std::make_shared<AlertController>("温馨提示", "确定要退出吗？", AlertStyle::alert);
    alert->addAction({ "确定", AlertActionStyle::standard, [&] { chosen.push_back("确定"); } });
    alert->addAction({ "取消", AlertActionStyle::cancel, [&] { chosen.push_back("取消"); } });
    screen->presentViewController(alert, false);
    env.pump();
    EXPECT_TRUE(input.escape());
    env.pump();
    EXPECT_EQ(chosen, (std::vector<std::string> { "取消" }));
    EXPECT_EQ(screen->presentedViewController(), nullptr);

    // Without a cancel action the plain one answers; a destructive one is never taken by the key.
    auto notice = std::make_shared<AlertController>("提示", "已保存", AlertStyle::alert);
    // Added first, so that choosing an action by its position would pick the destructive one and
    // fail.
    notice->addAction({ "删除", AlertActionStyle::destructive, [&] { chosen.push_back("删除"); } });
    notice->addAction({ "确认", AlertActionStyle::standard, [&] { chosen.push_back("确认"); } });
    screen->presentViewController(notice, false);
    env.pump();
    EXPECT_TRUE(input.escape());
    env.pump();
    EXPECT_EQ(chosen.back(), "确认");
    auto onlyDestructive = std::make_shared<AlertController>("提示", "删除吗？", AlertStyle::alert);
    onlyDestructive->addAction({ "删除", AlertActionStyle::destructive, [&] { chosen.push_back("删除"); } });
    screen->presentViewController(onlyDestructive, false);
    env.pump();
    EXPECT_FALSE(input.escape());
    EXPECT_EQ(screen->presentedViewController(), onlyDestructive);
    // Answered directly, since the key will not do it and the alert would stand in the way of the
    // pop-ups below.
    onlyDestructive->performAction(0);
    env.pump();
    EXPECT_EQ(chosen, (std::vector<std::string> { "取消", "确认", "删除" }));

    // A pop-up over the whole window: its close button, by its title.
    auto popUp = View::make(window->bounds());
    auto close = View::make<Button>(Rect { 150, 600, 80, 40 });
    close->setTitle("关闭");
    // The pop-up goes through its button's action, so its missing superview shows that the key
    // pressed the button.
    close->addAction([&] { popUp->removeFromSuperview(); });
    popUp->addSubview(close);
    window->addSubview(popUp);
    env.pump();
    EXPECT_TRUE(input.escape());
    EXPECT_EQ(popUp->superview(), nullptr);

    // One that offers no way out keeps the key, and the screen under it stays.
    auto stuck = View::make(window->bounds());
    window->addSubview(stuck);
    EXPECT_FALSE(input.escape());
    // Left in place, it would keep the next key from reaching the screen.
    stuck->removeFromSuperview();

    // A small note (a toast) lets the key go on to the screen under it, here a tab root: the way back
    // ends there.
    auto note = View::make(Rect { 100, 400, 175, 40 });
    window->addSubview(note);
    // False is also what a blocked key gives; the check after it adds that the note itself was not
    // dismissed.
    EXPECT_FALSE(input.goBack());
    EXPECT_EQ(note->superview(), window.get());
}
