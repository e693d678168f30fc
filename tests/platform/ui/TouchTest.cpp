#include "platform/core/NotificationCenter.h"
#include "platform/core/Utf16.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using platform::core::NotificationCenter;
using platform::core::Utf16;
using platform::testing::EnvironmentTest;
using platform::testing::UiDriver;
using ::testing::ElementsAre;

namespace {

class TouchTest : public EnvironmentTest {
protected:
    void SetUp() override
    {
        screen = std::make_shared<ViewController>();
        ui.boot(screen);
        button = View::make<Button>(Rect { 20, 100, 120, 44 });
        button->setTitle("领取");
        button->addAction([this] { ++taps; });
        screen->view()->addSubview(button);
        ui.pump();
    }

    std::shared_ptr<ViewController> screen;
    std::shared_ptr<Button> button;
    int taps { 0 };
    UiDriver ui { env };
};

} // namespace

TEST_F(TouchTest, AButtonTakesATapThroughHitTesting)
{
    ASSERT_TRUE(ui.tapText("领取"));
    EXPECT_EQ(taps, 1);
}

TEST_F(TouchTest, HiddenDisabledAndTransparentButtonsTakeNoTap)
{
    button->setHidden(true);
    EXPECT_FALSE(ui.tap(*button));
    button->setHidden(false);

    button->setEnabled(false);
    EXPECT_FALSE(ui.tap(*button));
    // A tap at the same place by the window goes nowhere either.
    EXPECT_FALSE(ui.window().sendTap({ 80, 122 }));
    button->setEnabled(true);

    button->setAlpha(0);
    EXPECT_FALSE(ui.tap(*button));
    EXPECT_EQ(taps, 0);
}

TEST_F(TouchTest, AFullScreenOverlayTakesEveryTap)
{
    auto overlay = View::make(ui.window().bounds());
    overlay->setBackgroundColor(Color::black(0.3));
    ui.window().addSubview(overlay);

    EXPECT_FALSE(ui.tap(*button));
    ui.window().sendTap({ 80, 122 });
    EXPECT_EQ(taps, 0);

    overlay->removeFromSuperview();
    EXPECT_TRUE(ui.tap(*button));
    EXPECT_EQ(taps, 1);
}

TEST_F(TouchTest, ATapOnAPlainLabelGoesToTheViewBehindIt)
{
    auto card = View::make(Rect { 0, 200, 375, 80 });
    int cardTaps = 0;
    card->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++cardTaps; }));
    auto label = View::make<Label>(Rect { 10, 10, 200, 20 });
    label->setText("王者荣耀");
    card->addSubview(label);
    screen->view()->addSubview(card);

    ASSERT_TRUE(ui.tapText("王者荣耀"));
    EXPECT_EQ(cardTaps, 1);
}

TEST_F(TouchTest, ARecognizerMayDeclineTouchesOnSomeViews)
{
    // A dimmed sheet closes on taps on the dim area only, not on its content.
    auto dim = View::make(ui.window().bounds());
    auto content = View::make(Rect { 0, 500, 375, 312 });
    dim->addSubview(content);
    int closes = 0;
    auto close = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++closes; });
    close->setShouldReceiveTouch([&](View& touched) { return &touched == dim.get(); });
    dim->addGestureRecognizer(close);
    ui.window().addSubview(dim);

    ui.window().sendTap({ 100, 600 });
    EXPECT_EQ(closes, 0);
    ui.window().sendTap({ 100, 100 });
    EXPECT_EQ(closes, 1);
}

TEST_F(TouchTest, ADoubleTapRecognizerTakesOnlyTheSecondTapOfADoubleTap)
{
    // A double tap on the card likes it; a single tap opens it.
    auto card = View::make(Rect { 0, 300, 375, 200 });
    int likes = 0;
    int opens = 0;
    auto like = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++likes; });
    like->setNumberOfTapsRequired(2);
    card->addGestureRecognizer(like);
    card->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++opens; }));
    screen->view()->addSubview(card);

    EXPECT_TRUE(ui.window().sendTap({ 100, 400 }));
    EXPECT_EQ(likes, 0);
    EXPECT_EQ(opens, 1);
    EXPECT_TRUE(ui.window().sendTap({ 100, 400 }, 2));
    EXPECT_EQ(likes, 1);
    EXPECT_EQ(opens, 1);
}

TEST_F(TouchTest, FocusChangesPostTheKeyboardNoticesNamingTheInputTheyConcern)
{
    auto account = View::make<TextField>(Rect { 20, 300, 300, 40 });
    account->setPlaceholder("请输入账号");
    auto password = View::make<TextField>(Rect { 20, 360, 300, 40 });
    password->setPlaceholder("请输入密码");
    screen->view()->addSubview(account);
    screen->view()->addSubview(password);

    std::vector<std::string> notices;
    const auto nameOf = [&](const auto& notice) {
        return notice.sender == account.get() ? "account" : notice.sender == password.get() ? "password" : "?";
    };
    auto& center = NotificationCenter::current();
    auto show = center.addObserver(Keyboard::willShowNotification, [&](const auto& notice) {
        notices.push_back("show " + std::to_string(static_cast<int>(Keyboard::endFrame(notice).height())) + " " + nameOf(notice));
    });
    auto hide = center.addObserver(Keyboard::willHideNotification,
        [&](const auto& notice) { notices.push_back(std::string("hide ") + nameOf(notice)); });

    ASSERT_TRUE(ui.tapText("请输入账号"));
    ASSERT_TRUE(ui.tapText("请输入密码"));
    screen->view()->endEditing();
    // The home-indicator device's keyboard: 216 points of keys and the 34-point inset. The hide names
    // the input that gave the focus up, which no longer holds it.
    EXPECT_THAT(notices, ElementsAre("show 250 account", "show 250 password", "hide password"));
    EXPECT_EQ(ui.window().firstResponder(), nullptr);

    ASSERT_TRUE(ui.tap(*account));
    account->removeFromSuperview();
    EXPECT_EQ(notices.back(), "hide account");

    // An observer of one input hears only that input's notices.
    std::vector<std::string> ownNotices;
    auto own = center.addObserver(Keyboard::willShowNotification, [&](const auto&) { ownNotices.push_back("show"); }, password.get());
    screen->view()->addSubview(account);
    ASSERT_TRUE(ui.tap(*account));
    ASSERT_TRUE(ui.tap(*password));
    EXPECT_THAT(ownNotices, ElementsAre("show"));
}

TEST_F(TouchTest, TypingAsksWithUtf16RangesAndReportsEachChange)
{
    auto field = View::make<TextField>(Rect { 20, 300, 300, 40 });
    screen->view()->addSubview(field);
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    int changes = 0;
    // At most 4 UTF-16 units, as a length limit would count them.
    field->setShouldChangeCharacters([&](platform::graphics::TextRange range, const std::string& replacement) {
        ranges.emplace_back(range.location, range.length);
        return range.location + Utf16::length(replacement) <= 4;
    });
    field->setOnEditingChanged([&] { ++changes; });

    ASSERT_TRUE(ui.type(*field, "ab😀"));
    EXPECT_EQ(field->text(), "ab😀");
    ASSERT_TRUE(ui.type(*field, "c"));
    EXPECT_EQ(field->text(), "ab😀");
    EXPECT_THAT(ranges, ElementsAre(std::pair<std::size_t, std::size_t> { 0, 0 }, std::pair<std::size_t, std::size_t> { 1, 0 },
                            std::pair<std::size_t, std::size_t> { 2, 0 }, std::pair<std::size_t, std::size_t> { 4, 0 }));
    EXPECT_EQ(changes, 3);

    ranges.clear();
    field->deleteBackward();
    // The emoji goes whole: both of its units.
    EXPECT_EQ(field->text(), "ab");
    EXPECT_THAT(ranges, ElementsAre(std::pair<std::size_t, std::size_t> { 2, 2 }));

    field->setText("set in code");
    EXPECT_EQ(changes, 4);
}

TEST_F(TouchTest, ASwipeReachesTheRecognizerOfItsDirectionUpTheTree)
{
    // A sheet that closes on a downward swipe anywhere on it, its content included.
    auto sheet = View::make(Rect { 0, 400, 375, 412 });
    auto content = View::make<Label>(Rect { 20, 20, 200, 30 });
    content->setText("评论");
    sheet->addSubview(content);
    std::vector<std::string> swipes;
    sheet->addGestureRecognizer(std::make_shared<SwipeGestureRecognizer>(SwipeDirection::down, [&](GestureRecognizer&) {
        swipes.push_back("down");
    }));
    screen->view()->addSubview(sheet);
    ui.pump();

    EXPECT_FALSE(ui.swipe(*content, SwipeDirection::up));
    ASSERT_TRUE(ui.swipe(*content, SwipeDirection::down));
    EXPECT_THAT(swipes, ElementsAre("down"));
    EXPECT_FALSE(ui.swipe(*button, SwipeDirection::down));
}

namespace {

// A screen that ends editing when touched outside its controls, as a form does.
class FormScreen : public ViewController {
public:
    bool touchesBegan(const Touch& touch) override
    {
        touches.push_back(touch.locationInWindow);
        view()->endEditing();
        return true;
    }

    std::vector<Point> touches;
};

class ScreenTouchTest : public EnvironmentTest { };

} // namespace

TEST_F(ScreenTouchTest, ATouchNoViewTakesReachesTheScreenUnderIt)
{
    UiDriver ui { env };
    auto form = std::make_shared<FormScreen>();
    ui.boot(form);
    auto card = View::make(Rect { 0, 80, 375, 200 });
    card->setBackgroundColor(Color::white());
    form->view()->addSubview(card);
    auto field = View::make<TextField>(Rect { 20, 20, 200, 40 });
    card->addSubview(field);
    auto title = View::make<Label>(Rect { 20, 120, 200, 30 });
    title->setText("提现金额");
    card->addSubview(title);
    int taps = 0;
    auto button = View::make<Button>(Rect { 20, 300, 200, 44 });
    button->setTitle("确认");
    button->addAction([&] { ++taps; });
    form->view()->addSubview(button);
    ui.pump();

    ASSERT_TRUE(ui.tap(*field));
    ASSERT_TRUE(field->isFirstResponder());
    // A control takes its own touch: the screen never hears of it and the keyboard stays.
    ASSERT_TRUE(ui.tap(*button));
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(form->touches.empty());
    EXPECT_TRUE(field->isFirstResponder());

    // A plain view's area, a label, the screen's own background: each reaches the screen.
    for (const Point empty : { Point { 300, 150 }, Point { 60, 215 }, Point { 100, 600 } }) {
        ASSERT_TRUE(ui.tap(*field));
        EXPECT_TRUE(ui.window().sendTap(empty));
        ASSERT_FALSE(form->touches.empty());
        EXPECT_EQ(form->touches.back().y, empty.y);
        EXPECT_FALSE(field->isFirstResponder());
    }
    EXPECT_EQ(form->touches.size(), 3u);
}

TEST_F(TouchTest, AScreenThatDoesNothingWithTouchesLeavesThemUntaken)
{
    EXPECT_FALSE(ui.window().sendTap({ 100, 600 }));
}
