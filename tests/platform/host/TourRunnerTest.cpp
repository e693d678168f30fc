/*
 * Plays short tours, written as text with one step a line, against a small window of two tabs and
 * checks what each step does to the views, the files in the shots folder and the log. A tour goes
 * through Tour::parse into TourRunner::run, which acts on the window through a WindowDriver and
 * waits through a HostLoop, here one that moves a manual clock. App-side events are timers on that
 * same clock, so a tour's waiting lets them fire and the elapsed time shows how long a step held
 * on. The window, the clock and the log outlive a single run, so a later tour in a test starts
 * from what the earlier one left.
 */
#include "platform/core/Application.h"
#include "platform/core/FileIO.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Timer.h"
#include "platform/core/Utf16.h"
#include "platform/host/HostLoop.h"
#include "platform/host/TerminalShell.h"
#include "platform/host/TourRunner.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/graphics/Image.h"
#include "platform/ui/AnimationGroup.h"
#include "platform/sdk/VideoPictureView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebImage.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Window.h"
#include "platform/web/ScriptMessageHandler.h"
#include "platform/web/UserContentController.h"
#include "platform/web/WebEngineFactory.h"
#include "platform/web/WebView.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <sstream>
#include <unistd.h>

using namespace platform::ui;
using platform::core::Timer;
using platform::host::HostLoop;
using platform::host::Tour;
using platform::host::TourRunner;
using platform::host::WindowDriver;

namespace {

// Lets time pass on the test's manual clock in tenths of a second, so a tour's waits cost nothing.
class ManualTimeLoop final : public HostLoop {
public:
    explicit ManualTimeLoop(platform::testing::TestEnvironment& env)
        : m_env(env)
    {
    }
    // Seconds this loop has let pass, added up over every tour run in a test and not set back
    // between them. A test that times a later tour therefore notes the value first and checks the
    // difference.
    double elapsed { 0 };

    double now() const override { return elapsed; }

protected:
    // True when the condition came to hold, false when the loop ended or the time ran out; a
    // caller tells those two apart by hasEnded(). With 0 seconds it still pumps and asks once,
    // without moving the clock.
    bool runUntilOrEnded(const std::function<bool()>& condition, double seconds) override
    {
        // Ten additions of 0.1 come to just under 1, so a wait of 1 that nothing cuts short takes
        // an eleventh turn and adds 1.1 to the elapsed time. The tolerance of 0.15 in the time
        // checks leaves room for that extra tenth.
        for (double passed = 0;; passed += 0.1) {
            // Work that is due runs before the questions below, so a timer that fired with the
            // last advance already counts for the condition.
            m_env.pump();
            if (hasEnded())
                return false;
            // Asked before the time limit, so something that comes true on the very last turn is
            // still a success.
            if (condition())
                return true;
            if (passed >= seconds)
                return false;
            // The test's clock and the loop's own count move by the same step; if one moved
            // without the other, timers would fire at moments that the elapsed time does not show.
            m_env.advance(0.1);
            elapsed += 0.1;
        }
    }

private:
    platform::testing::TestEnvironment& m_env;
};

// Two tabs: the first has a button whose answer shows two seconds after the tap, and a field.
class TourRunnerTest : public platform::testing::EnvironmentTest {
protected:
    // The views have to be laid out before a tour looks for them, hence the pump at the end. No
    // field is given the focus here; a test that types does that itself.
    void SetUp() override
    {
        auto home = std::make_shared<ViewController>();
        home->tabBarItem().setTitle("首页");
        auto mine = std::make_shared<ViewController>();
        mine->tabBarItem().setTitle("我的");
        tabs->setViewControllers({ home, mine });
        window = Window::make();
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        driver.setWindow(window);

        auto button = View::make<Button>(Rect { 20, 100, 120, 44 });
        button->setTitle("领取");
        button->addAction([this] {
            // The timer is kept in a member so that tests can look at it afterwards: it stays null
            // until this button has been tapped, and each tap puts a new timer in its place.
            answerTimer = Timer::scheduled(2, Timer::Repeats::no, [this] { answer->setText("领取成功"); });
        });
        home->view()->addSubview(button);
        answer = View::make<Label>(Rect { 20, 160, 200, 20 });
        home->view()->addSubview(answer);
        field = View::make<TextField>(Rect { 20, 200, 200, 40 });
        field->setPlaceholder("请输入手机号");
        home->view()->addSubview(field);
        env.pump();
    }

    // Uses EXPECT and not ASSERT because a fatal gtest assertion can only stand in a function that
    // returns void. A text that does not parse marks the test as failed, and the test still goes
    // on with whatever tour came back.
    Tour tour(const std::string& text)
    {
        auto parsed = Tour::parse(text);
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        return parsed.tour;
    }

    std::shared_ptr<TabBarController> tabs = std::make_shared<TabBarController>();
    std::shared_ptr<Window> window;
    std::shared_ptr<Label> answer;
    std::shared_ptr<TextField> field;
    std::shared_ptr<Timer> answerTimer;
    // The order of these members matters: the runner is built from the driver and the loop, and
    // members are built in the order they are declared, so both must stay above it.
    WindowDriver driver { env.runLoop() };
    ManualTimeLoop loop { env };
    TourRunner runner { driver, loop, env.folder() / "shots" };
    // Collects the lines of every tour run in a test. A check that some words are absent has to
    // come before a later tour that is meant to write them.
    std::ostringstream log;
};

} // namespace

TEST_F(TourRunnerTest, AnExpectationWaitsForWhatATapStartsAndThePicturesAreWritten)
{
    // The label is still empty when the second step begins, so that step can pass only by waiting
    // the two seconds until the timer sets the text. The steps after it find the window as it then
    // is.
    const auto result = runner.run(tour("tap 领取\n"
                                        "expect 领取成功\n"
                                        "expect-not 领取失败\n"
                                        "shot home\n"
                                        "draw\n"
                                        "dump home\n"),
        log);
    ASSERT_TRUE(result) << result.message;
    // The whole tour costs no more than the wait for the answer: the tap, the shot, the drawing
    // and the dump add at most a tick or so.
    EXPECT_NEAR(loop.elapsed, 2.0, 0.15);
    EXPECT_TRUE(std::filesystem::is_regular_file(env.folder() / "shots" / "home.png"));

    // The same name serves a shot and a dump without a clash, since one is written as home.png and
    // the other as home.json.
    const auto dump = nlohmann::json::parse(*platform::core::FileIO::read(env.folder() / "shots" / "home.json"));
    EXPECT_EQ(dump["topScreen"], "ViewController");
    EXPECT_EQ(dump["tabs"]["titles"], nlohmann::json({ "首页", "我的" }));
    EXPECT_EQ(dump["tabs"]["selectedIndex"], 0);
    EXPECT_EQ(dump["window"]["class"], "Window");
    // Turning the window's part of the tree back into text lets one search find the words at
    // whatever depth their label lies. The JSON library leaves Chinese characters unescaped by
    // default, so they can be searched for as they are.
    EXPECT_NE(dump["window"].dump().find("领取成功"), std::string::npos);
    // Steps are numbered from 1 but tabs from 0, so the first of the two tabs is logged as "tab 0
    // of 2".
    EXPECT_NE(log.str().find("step 2: expect 领取成功\n  on ViewController, tab 0 of 2\n"), std::string::npos) << log.str();
}

TEST_F(TourRunnerTest, ADumpWritesATextCutInsideACharacterWithAReplacementForItsStrayBytes)
{
    // "领取成功" cut after its first byte of "成".
    answer->setText("领取\xe6");
    const auto result = runner.run(tour("dump cut\n"), log);
    ASSERT_TRUE(result) << result.message;
    // The parser throws on bytes that are not UTF-8, so getting past this line already shows that
    // the stray byte did not reach the file.
    const auto dump = nlohmann::json::parse(*platform::core::FileIO::read(env.folder() / "shots" / "cut.json"));
    // The character's three bytes are E6 88 90; the lone E6 announces two more that never come. In
    // the file it has become EF BF BD, the UTF-8 form of the replacement character U+FFFD, and the
    // two whole characters before it are kept.
    EXPECT_NE(dump["window"].dump().find("领取\xef\xbf\xbd"), std::string::npos);
}

TEST_F(TourRunnerTest, AVideoExpectationWaitsForAVisiblePictureToShowAFrame)
{
    const auto frame = platform::graphics::Image::filled(36, 64, Color::fromRGB(0x1E3A8A));
    auto hiddenPage = View::make(Rect { 0, 300, 90, 160 });
    hiddenPage->setHidden(true);
    tabs->viewControllers()[0]->view()->addSubview(hiddenPage);
    // This picture is not hidden itself; the page that holds it is. The step has to look at the
    // ancestors too, or it would take this frame for a visible one.
    auto hiddenPicture = std::make_shared<platform::sdk::VideoPictureView>();
    hiddenPage->addSubview(hiddenPicture);
    hiddenPicture->setPicture(frame);
    auto page = View::make(Rect { 100, 300, 90, 160 });
    tabs->viewControllers()[0]->view()->addSubview(page);
    auto picture = std::make_shared<platform::sdk::VideoPictureView>();
    page->addSubview(picture);

    // Only the hidden one has a frame: the step waits its patience out.
    const auto missing = runner.run(tour("expect-video\n"), log);
    // Failing here proves that the hidden frame was passed over, as it was the only frame in the
    // window.
    EXPECT_NE(missing.message.find("no visible video shows a frame"), std::string::npos) << missing.message;

    // The failed tour above has already used up time on the same clock, so the next wait is
    // measured from here.
    const double before = loop.elapsed;
    auto frameTimer = Timer::scheduled(1.5, Timer::Repeats::no, [&] { picture->setPicture(frame); });
    const auto result = runner.run(tour("expect-video\n"), log);
    ASSERT_TRUE(result) << result.message;
    EXPECT_NEAR(loop.elapsed - before, 1.5, 0.15);
}

TEST_F(TourRunnerTest, TypingGoesToTheFocusedFieldAndTabsAreTappedByNumber)
{
    // Nothing has been focused yet, so there is no field for the digits to go to, and the step
    // fails instead of choosing one.
    auto result = runner.run(tour("type 138\n"), log);
    EXPECT_FALSE(result);
    EXPECT_NE(result.message.find("nothing has the focus"), std::string::npos);

    field->becomeFirstResponder();
    // Typing comes before the change of tab because the focused field lies on the first tab. Tabs
    // count from 0, so "tap-tab 1" selects the second.
    result = runner.run(tour("type 13800138000\ntap-tab 1\n"), log);
    ASSERT_TRUE(result) << result.message;
    EXPECT_EQ(field->text(), "13800138000");
    EXPECT_EQ(tabs->selectedIndex(), 1u);

    // With two tabs the valid numbers are 0 and 1, so 2 is the first one out of range. The message
    // gives the count along with the number that was asked for.
    result = runner.run(tour("tap-tab 2\n"), log);
    EXPECT_FALSE(result);
    EXPECT_NE(result.message.find("the tab bar has 2 tabs, no tab 2"), std::string::npos);
}

TEST_F(TourRunnerTest, AFailedStepNamesItsLineShowsTheWindowAndEndsTheTour)
{
    // A plain view as large as the window, added last and so on top: the finger meets it before
    // the button, though the button's text can still be found.
    auto cover = View::make(window->bounds());
    window->addSubview(cover);
    const auto result = runner.run(tour("wait 1\n"
                                        "tap 领取\n"
                                        "shot never\n"),
        log);
    ASSERT_FALSE(result);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the line number, the step as written and the reason. The description
    // of the window comes further on.
    EXPECT_EQ(result.message.rfind("line 2 failed: tap 领取\ncovered: ", 0), 0u) << result.message;
    EXPECT_NE(result.message.find("Window:\n"), std::string::npos);
    // It waited its patience out for the cover to go, then gave up.
    EXPECT_GE(loop.elapsed, 1 + TourRunner::patienceSeconds);
    // The shot stood on the line after the failed one, so a missing file shows that the tour went
    // no further.
    EXPECT_FALSE(std::filesystem::exists(env.folder() / "shots" / "never.png"));

    const auto missing = runner.run(tour("expect 没有这个\n"), log);
    EXPECT_NE(missing.message.find("nothing visible shows \"没有这个\""), std::string::npos);
}

TEST_F(TourRunnerTest, AButtonWithoutTextIsTappedByItsName)
{
    // Counts taps, so that the second tour can show that its refused step did not press the button
    // either.
    int closes = 0;
    auto close = View::make<Button>(Rect { 300, 100, 44, 44 });
    close->setAccessibilityIdentifier("close");
    close->addAction([&] { ++closes; });
    tabs->viewControllers()[0]->view()->addSubview(close);

    const auto result = runner.run(tour("tap close\n"), log);
    ASSERT_TRUE(result) << result.message;
    EXPECT_EQ(closes, 1);

    // The button is still found by its name but does not take the tap now; the message says it is
    // disabled, which differs from not being found or being covered.
    close->setEnabled(false);
    const auto refused = runner.run(tour("tap close\n"), log);
    EXPECT_NE(refused.message.find("disabled: "), std::string::npos) << refused.message;
    EXPECT_EQ(closes, 1);
}

TEST_F(TourRunnerTest, ALinkInALabelsTextIsTappedByTheTextItShowsOnceItShowsIt)
{
    using platform::graphics::AttributedString;
    using platform::graphics::TextAttributes;
    auto notice = View::make<Label>(Rect { 20, 300, 300, 60 });
    notice->setNumberOfLines(0);
    std::vector<std::string> opened;
    // The label hands over the link's value and not the words shown, so the list below holds
    // "privacy" where the tour said 《隐私政策》.
    notice->setOnLinkTap([&](const std::string& link) { opened.push_back(link); });
    // Builds the sentence with its two links. Ranges count UTF-16 units: the opening 请阅读 takes 3,
    // so the first link starts at 3. With 《隐私政策》 of 6 units and the one unit of 与 after it, the
    // second starts at 3 + 6 + 1 = 10. A change to the fixed words must change these numbers as
    // well.
    auto linked = [](const std::string& first, const std::string& second) {
        const std::string text = "请阅读" + first + "与" + second + "后继续";
        AttributedString styled(text);
        TextAttributes privacy;
        privacy.link = "privacy";
        styled.addAttributes({ 3, platform::core::Utf16::length(first) }, privacy);
        TextAttributes agreement;
        agreement.link = "agreement";
        styled.addAttributes({ 3 + platform::core::Utf16::length(first) + 1, platform::core::Utf16::length(second) }, agreement);
        return styled;
    };
    notice->setAttributedText(linked("《隐私政策》", "《用户协议》"));
    tabs->viewControllers()[0]->view()->addSubview(notice);
    // The second link changes its text a second into the tour, as a record that comes late does.
    auto renamed = Timer::scheduled(1, Timer::Repeats::no, [&] { notice->setAttributedText(linked("《隐私政策》", "《盒子用户协议》")); });

    // The first link is there at once. The second bears its new name only after the timer has
    // replaced the text, so the second tap passes only if it keeps looking until then.
    const auto result = runner.run(tour("tap 《隐私政策》\ntap 《盒子用户协议》\n"), log);
    ASSERT_TRUE(result) << result.message;
    EXPECT_EQ(opened, (std::vector<std::string> { "privacy", "agreement" }));

    // Text that is no link, or only part of one, is not tapped as one.
    for (const char* shown : { "请阅读", "《隐私" }) {
        // The first text is in the label but outside both links; the second is the beginning of a
        // link's text. A tap needs the link's whole text, so each is refused and the list of
        // opened links stays at two.
        const auto refused = runner.run(tour(std::string("tap ") + shown + "\n"), log);
        EXPECT_FALSE(refused) << shown;
    }
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(TourRunnerTest, PicturesAreTappedByTheirImageNameAndPointsWhereverAFingerLands)
{
    const auto picture = platform::graphics::Image::filled(60, 60, Color::fromRGB(0x2089FE), 2);
    // The files have to be in the bundle folder before Image::named looks for them. The name used
    // there and in the tour leaves out the "@2x.png" ending.
    ASSERT_TRUE(platform::core::FileIO::writeAtomically(env.bundleFolder() / "icon_share@2x.png", *picture->pngData()));
    ASSERT_TRUE(platform::core::FileIO::writeAtomically(env.bundleFolder() / "icon_back@2x.png", *picture->pngData()));
    auto& home = *tabs->viewControllers()[0]->view();
    std::vector<std::string> taps;

    // A button that shows only its image.
    auto share = View::make<Button>(Rect { 300, 100, 44, 44 });
    share->setImage(platform::graphics::Image::named("icon_share"));
    share->addAction([&] { taps.push_back("share"); });
    home.addSubview(share);
    // A picture and a label under transparent tap areas, as bars lay out their back arrows.
    auto backImage = View::make<ImageView>(Rect { 10, 300, 30, 30 });
    backImage->setImage(platform::graphics::Image::named("icon_back"));
    home.addSubview(backImage);
    // Added after the arrow and lying over it: the arrow's middle is at (25, 315), inside this
    // area, which spans x 0 to 60 and y 290 to 340. The area therefore gets the tap that the tour
    // aims at the picture.
    auto backArea = View::make<Button>(Rect { 0, 290, 60, 50 });
    backArea->addAction([&] { taps.push_back("back"); });
    home.addSubview(backArea);
    auto more = View::make<Label>(Rect { 100, 300, 80, 30 });
    more->setText("更多");
    home.addSubview(more);
    auto moreArea = View::make<Button>(Rect { 90, 290, 100, 50 });
    moreArea->addAction([&] { taps.push_back("more"); });
    home.addSubview(moreArea);
    env.pump();

    // The last step gives a bare point: (80, 120) lies in the 领取 button, which spans x 20 to 140
    // and y 100 to 144.
    auto result = runner.run(tour("tap icon_share\ntap icon_back\ntap 更多\ntap-at 80 120\n"), log);
    ASSERT_TRUE(result) << result.message;
    EXPECT_EQ(taps, (std::vector<std::string> { "share", "back", "more" }));
    // Still empty, because the button was tapped by the last step and its answer needs two more
    // seconds. The short tour that follows lets them pass and so proves that the point reached the
    // button.
    EXPECT_EQ(answer->text(), "");
    runner.run(tour("wait 2\n"), log);
    EXPECT_EQ(answer->text(), "领取成功");

    // An area that draws something covers what lies under it.
    moreArea->setBackgroundColor(Color::white());
    result = runner.run(tour("tap 更多\n"), log);
    EXPECT_NE(result.message.find("covered: "), std::string::npos) << result.message;
    // A button with a title shows text, so its image does not name it.
    share->setTitle("分享");
    // A search by image now passes the button over, although the image was never taken away from
    // it. Taps by image name rest on the same rule: the title comes first.
    EXPECT_EQ(driver.findImage("icon_share"), nullptr);
    EXPECT_EQ(WindowDriver::imageNameOf(*backImage), "icon_back");

    // These two points fail for different reasons: x 400 lies outside the window, while (200, 600)
    // is inside it with no view there that takes a tap.
    result = runner.run(tour("tap-at 400 120\n"), log);
    EXPECT_NE(result.message.find("the point is off the window"), std::string::npos) << result.message;
    result = runner.run(tour("tap-at 200 600\n"), log);
    EXPECT_NE(result.message.find("nothing at the point takes a tap"), std::string::npos) << result.message;
    // Three as before, so none of the refused steps set off a handler on its way to failing.
    EXPECT_EQ(taps.size(), 3u);
}

TEST_F(TourRunnerTest, TheAppEndingStopsTheTourAtTheNextStep)
{
    auto quit = View::make<Button>(Rect { 20, 300, 120, 44 });
    quit->setTitle("退出");
    // The loop ends in the middle of the tour, from inside the tap's own handler. The tap still
    // counts as done, and the tour stops when it comes to the next line.
    quit->addAction([this] { loop.end(0); });
    tabs->viewControllers()[0]->view()->addSubview(quit);

    const auto result = runner.run(tour("tap 退出\n"
                                        "expect 领取\n"),
        log);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.message, "the app ended before line 2: expect 领取");
    EXPECT_EQ(loop.exitCode(), 0);
}

TEST_F(TourRunnerTest, AStopFromOutsideEndsTheTourAsStoppedWhereverItCameNotAsFailed)
{
    // Ctrl-C while a step waits: the step is cut short, and the tour says where it stopped.
    auto stopTimer = Timer::scheduled(1, Timer::Repeats::no, [this] { loop.stop(SIGINT); });
    auto result = runner.run(tour("tap 领取\nwait 5\nexpect 领取成功\n"), log);
    EXPECT_EQ(result.outcome, platform::host::TourResult::Outcome::stopped);
    // "At" a line means that the step had begun, "before" a line that it had not; the two halves
    // of this test tell them apart.
    EXPECT_EQ(result.message, "at line 2: wait 5");
    // The wait was for five seconds and the stop came after one. The elapsed time shows that the
    // rest of the wait was dropped.
    EXPECT_NEAR(loop.elapsed, 1.0, 0.15);
    EXPECT_EQ(loop.stopSignal(), SIGINT);

    // A stop that came between steps ends the tour before the next.
    result = runner.run(tour("expect 领取\n"), log);
    EXPECT_EQ(result.outcome, platform::host::TourResult::Outcome::stopped);
    EXPECT_EQ(result.message, "before line 1: expect 领取");
}

TEST_F(TourRunnerTest, ATapTakesTheMatchAFingerMeetsFirstWhereverItLiesInTheViewTree)
{
    auto& home = *tabs->viewControllers()[0]->view();
    std::vector<std::string> taps;
    // A second "领取" drawn over part of the first, each one's middle clear of the other: the finger
    // goes to the one on top.
    auto over = View::make<Button>(Rect { 100, 130, 120, 44 });
    // The first button's middle is (80, 122) and this one's is (160, 152); they overlap only in x
    // 100 to 140 and y 130 to 144. Neither middle is covered, so both could be tapped, and the
    // choice falls on the one added later.
    over->setTitle("领取");
    over->addAction([&] { taps.push_back("over"); });
    home.addSubview(over);
    // Two rows showing the same words, the lower one first in the tree: the higher one is met first.
    for (const auto& [name, y] : { std::pair { "lower", 500.0 }, { "higher", 400.0 } }) {
        auto row = View::make<Button>(Rect { 20, y, 200, 44 });
        row->setTitle("使用说明 ＞");
        // The name is copied into the handler because the loop's own variable is gone by the time
        // the button is tapped.
        row->addAction([&taps, name = std::string(name)] { taps.push_back(name); });
        home.addSubview(row);
    }
    env.pump();

    const auto result = runner.run(tour("tap 领取\ntap 使用说明 ＞\n"), log);
    ASSERT_TRUE(result) << result.message;
    // The tests' own taps by text choose the same way.
    ASSERT_TRUE(driver.tapText("使用说明 ＞"));
    EXPECT_EQ(taps, (std::vector<std::string> { "over", "higher", "higher" }));
    // The first button's handler would have set this timer, so a null here shows that the button
    // underneath was left alone.
    EXPECT_FALSE(answerTimer) << "the covered button was not the one tapped";
}

TEST_F(TourRunnerTest, TheTerminalShellCarriesOutStepsAsTheyAreTypedAndListsWhatCanBeTapped)
{
    int input[2];
    ASSERT_EQ(::pipe(input), 0);
    const std::string typed = "list\ntap 领取\nwait 2\nexpect 领取成功\ntype caf\xe9\njump\nquit\ntap 领取\n";
    // Everything is written before the shell starts, on the same thread, which works because so
    // short a text fits in the pipe's buffer. Closing the write end next gives the reader an end
    // of input after the last line instead of a wait for more.
    ASSERT_EQ(::write(input[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    ::close(input[1]);

    platform::host::TerminalShell shell(driver, loop, env.folder() / "shots");
    std::ostringstream output;
    shell.run(input[0], output);
    ::close(input[0]);

    const std::string text = output.str();
    // The two leading spaces and the line break tie the search to a whole line of the list, so a
    // step that merely mentions the same words does not match.
    EXPECT_NE(text.find("  领取\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  首页\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("  领取成功\n"), std::string::npos) << text;
    // A line that is not UTF-8 is refused, typed into nothing, and the shell reads on.
    EXPECT_NE(text.find("not UTF-8 text: type caf\xef\xbf\xbd"), std::string::npos) << text;
    EXPECT_EQ(field->text(), "");
    EXPECT_NE(text.find("unknown step: jump"), std::string::npos) << text;
    // The steps after the two bad lines and before them share one shell: the tap and the wait had
    // already brought the answer, and the refused lines did not undo it.
    EXPECT_EQ(answer->text(), "领取成功");
    // Nothing after "quit" ran: the answer was not asked for again.
    EXPECT_EQ(answerTimer->isValid(), false);
}

TEST_F(TourRunnerTest, APictureIsTappedByTheWebAddressItWasAskedToLoadWholeOrItsPath)
{
    auto& page = *tabs->viewControllers()[0]->view();
    // A banner whose picture never came (nothing answers on the fake server) and a button that shows
    // only a web image.
    int bannerTaps = 0;
    auto banner = View::make<ImageView>(Rect { 20, 300, 300, 100 });
    // The recognizer below gets a tap only if the image view takes touches, so this is set
    // outright.
    banner->setUserInteractionEnabled(true);
    banner->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++bannerTaps; }));
    page.addSubview(banner);
    WebImage::setImage(*banner, "http://box.example/images/banner-1.png?v=2");
    int avatarTaps = 0;
    auto avatar = View::make<Button>(Rect { 300, 100, 44, 44 });
    avatar->addAction([&] { ++avatarTaps; });
    page.addSubview(avatar);
    WebImage::setImage(*avatar, "http://box.example/avatars/42.png", ControlState::normal);
    env.pump();

    // The banner is named first by its whole address with the query, then by its path without it;
    // the avatar is named by its path. That makes two taps on the banner and one on the avatar.
    for (const char* step : { "tap http://box.example/images/banner-1.png?v=2\n", "tap /images/banner-1.png\n", "tap /avatars/42.png\n" }) {
        const auto result = runner.run(tour(step), log);
        EXPECT_TRUE(result) << step << result.message;
    }
    EXPECT_EQ(bannerTaps, 2);
    EXPECT_EQ(avatarTaps, 1);

    // A button with a title is known by its title only, and part of a path names nothing.
    avatar->setTitle("头像");
    // Each of these fails for its own reason: the avatar now has a title, /images is only the
    // folder, and banner-1.png lacks the folder in front.
    for (const char* step : { "tap /avatars/42.png\n", "tap /images\n", "tap banner-1.png\n" }) {
        const auto refused = runner.run(tour(step), log);
        EXPECT_FALSE(refused) << step;
    }
    EXPECT_EQ(bannerTaps, 2);
    EXPECT_EQ(avatarTaps, 1);
}

TEST_F(TourRunnerTest, TheAppGoesToTheBackgroundAndComesBackAsTheTourSays)
{
    std::vector<std::string> moves;
    auto& center = platform::core::NotificationCenter::current();
    auto out = center.addObserver(platform::core::Application::didEnterBackgroundNotification, [&](const auto&) { moves.push_back("out"); });
    auto back = center.addObserver(platform::core::Application::willEnterForegroundNotification, [&](const auto&) { moves.push_back("back"); });
    // Each move is written twice in a row. The first of each pair changes the state and is
    // announced, the second finds the app already there and passes as a step without a notice.
    const auto result = runner.run(tour("background\nbackground\nforeground\nforeground\n"), log);
    ASSERT_TRUE(result) << result.message;
    // A move to where the app already is announces nothing.
    EXPECT_EQ(moves, (std::vector<std::string> { "out", "back" }));
    EXPECT_FALSE(platform::core::Application::current().isInBackground());
}

TEST_F(TourRunnerTest, APictureFileIsHandedToThePhotoPickerOnScreen)
{
    auto picker = std::make_shared<ImagePickerController>();
    picker->setAllowsEditing(true);
    // Set only by the picker's handler, so while it is null no picture has been handed over. The
    // check after the text file relies on that.
    std::shared_ptr<platform::graphics::Image> edited;
    picker->onFinishPicking = [&](ImagePickerController&, const ImagePickerResult& result) { edited = result.editedImage; };
    const auto photo = env.folder() / "photo.png";
    ASSERT_TRUE(platform::core::FileIO::writeAtomically(photo, *platform::graphics::Image::filled(60, 40, Color::fromRGB(0x3366CC))->pngData()));
    ASSERT_TRUE(platform::core::FileIO::writeAtomically(env.folder() / "note.txt", "no picture"));

    // Nothing to pick from yet.
    auto result = runner.run(tour("pick " + photo.string() + "\n"), log);
    EXPECT_FALSE(result);
    EXPECT_NE(result.message.find("no photo picker is on screen"), std::string::npos) << result.message;

    tabs->presentViewController(picker, false);
    env.pump();
    // The file exists and can be read but holds plain text, so the step is refused for its
    // contents, and the picker's handler is not called.
    result = runner.run(tour("pick " + (env.folder() / "note.txt").string() + "\n"), log);
    EXPECT_FALSE(result);
    EXPECT_NE(result.message.find("no PNG or JPEG picture at"), std::string::npos) << result.message;
    EXPECT_EQ(edited, nullptr);

    result = runner.run(tour("pick " + photo.string() + "\n"), log);
    ASSERT_TRUE(result) << result.message;
    ASSERT_NE(edited, nullptr);
    // The photo is 60 by 40 pixels; with editing allowed the picker hands over a square as wide as
    // the shorter side, hence 40 by 40.
    EXPECT_EQ(edited->pixelWidth(), 40);
    EXPECT_EQ(edited->pixelHeight(), 40);
}

namespace {

// A page's receiver that writes down what the page posts.
class PostedMessages : public platform::web::ScriptMessageHandler {
public:
    void didReceiveScriptMessage(platform::web::UserContentController&, const platform::web::ScriptMessage& message) override
    {
        // Writing the body as JSON text keeps its type visible: the number 12345 stays bare, while
        // a string comes out in quotes.
        heard.push_back(message.name + " " + message.body.dump());
    }
    std::vector<std::string> heard;
};

// Hears the URLs the app is opened with, as an application delegate does.
class OpenedWith : public ApplicationDelegate {
public:
    bool didFinishLaunching(const nlohmann::json&) override { return true; }
    // The tests put up their own window, so this delegate has none to offer.
    std::shared_ptr<Window> window() const override { return nullptr; }
    bool openURL(const std::string& url, const nlohmann::json&) override
    {
        urls.push_back(url);
        return true;
    }
    bool continueUserActivity(const std::string& webpageURL) override
    {
        links.push_back(webpageURL);
        return true;
    }
    // Kept apart from the links below, so that a URL delivered by the wrong one of the two calls
    // shows up in the wrong list.
    std::vector<std::string> urls;
    std::vector<std::string> links;
};

} // namespace

TEST_F(TourRunnerTest, ThePageOnScreenPostsFollowsLinksAndOpensPanelsAndTheAppIsOpenedWithURLs)
{
    auto result = runner.run(tour("page-message pay {}\n"), log);
    EXPECT_FALSE(result);
    EXPECT_NE(result.message.find("no web page is on screen"), std::string::npos) << result.message;

    auto page = View::make<platform::web::WebView>(Rect { 0, 300, 375, 300 });
    tabs->viewControllers()[0]->view()->addSubview(page);
    auto receiver = std::make_shared<PostedMessages>();
    page->configuration().userContentController()->addScriptMessageHandler(receiver, "pay");
    env.pump();
    // The body is read as JSON where it can be: an object and a number arrive as such. 客服 is not
    // valid JSON and arrives as a string, and a message without a body arrives as null.
    result = runner.run(tour("page-message pay {\"orderInfo\":\"o\"}\npage-message pay 12345\npage-message pay 客服\n"
                             "page-message pay\npage-link http://box.example/next\npage-panel alert 好\n"),
        log);
    ASSERT_TRUE(result) << result.message;
    EXPECT_EQ(receiver->heard, (std::vector<std::string> { "pay {\"orderInfo\":\"o\"}", "pay 12345", "pay \"客服\"", "pay null" }));
    EXPECT_EQ(page->url(), "http://box.example/next");
    result = runner.run(tour("page-message refund 1\n"), log);
    EXPECT_FALSE(result);
    EXPECT_NE(result.message.find("no handler for \"refund\""), std::string::npos) << result.message;

    auto delegate = std::make_shared<OpenedWith>();
    platform::core::Application::current().setDelegate(delegate);
    // The two steps look alike but reach the delegate by different calls: open-url ends in
    // openURL, open-link in continueUserActivity.
    result = runner.run(tour("open-url app.example://safepay/?resultStatus=9000\nopen-link https://box.example/mobile/x\n"), log);
    ASSERT_TRUE(result) << result.message;
    EXPECT_EQ(delegate->urls, std::vector<std::string> { "app.example://safepay/?resultStatus=9000" });
    EXPECT_EQ(delegate->links, std::vector<std::string> { "https://box.example/mobile/x" });
}

TEST_F(TourRunnerTest, AShotWaitsUntilNothingMovesAndSaysWhatWasStillBusyWhenItCouldWaitNoLonger)
{
    auto sheet = View::make(Rect { 0, 812, 375, 300 });
    sheet->setBackgroundColor(Color::fromRGB(0x2089FE));
    window->addSubview(sheet);
    auto open = View::make<Button>(Rect { 200, 100, 120, 44 });
    open->setTitle("打开");
    // The sheet starts at y 812 and moves up by its own height of 300 to 512 within a second, so a
    // shot taken straight after the tap would catch it on its way.
    open->addAction([&] { AnimationGroup::animate(1, [&] { sheet->setFrame({ 0, 512, 375, 300 }); }); });
    tabs->viewControllers()[0]->view()->addSubview(open);

    auto result = runner.run(tour("tap 打开\nshot sheet\n"), log);
    ASSERT_TRUE(result) << result.message;
    EXPECT_GE(loop.elapsed, 1.0) << "the shot waited for the sheet to come to rest";
    EXPECT_FALSE(sheet->hasAnimations());
    EXPECT_TRUE(std::filesystem::is_regular_file(env.folder() / "shots" / "sheet.png"));
    EXPECT_EQ(log.str().find("still busy"), std::string::npos) << log.str();

    // Something that never rests in time: the shot is taken all the same, with a word on why it is late.
    AnimationGroup::animate(60, [&] { sheet->setFrame({ 0, 812, 375, 300 }); });
    const double before = loop.elapsed;
    result = runner.run(tour("shot late\n"), log);
    ASSERT_TRUE(result) << result.message;
    // The animation runs for 60 seconds, far beyond the limit for a shot, so the wait ends at that
    // limit. The step still succeeds; being late is told in the log and is not a failure.
    EXPECT_NEAR(loop.elapsed - before, TourRunner::settleSeconds, 0.15);
    EXPECT_TRUE(std::filesystem::is_regular_file(env.folder() / "shots" / "late.png"));
    EXPECT_NE(log.str().find("line 1: shot late, still busy after 3 s: 1 view animating\n"), std::string::npos) << log.str();
}

TEST_F(TourRunnerTest, WithoutStepsTheLogHasALineForEachScreenAndTheShotsAreNumberedInTheTourOrder)
{
    // A second runner on the same driver and clock, with a folder of its own so its numbered files
    // do not mix with those of the fixture's runner.
    TourRunner quiet { driver, loop, env.folder() / "numbered", { .numberShots = true, .logSteps = false } };
    const auto result = quiet.run(tour("shot first\nwait 1\ntap-tab 1\nshot second\nwait 1\ndump third\n"), log);
    ASSERT_TRUE(result) << result.message;
    // Each tab's first screen, untitled, by its tab's title.
    EXPECT_EQ(log.str(), "line 1: 首页\nline 3: 我的\n");
    for (const char* file : { "001-first.png", "002-second.png", "003-third.json" })
        EXPECT_TRUE(std::filesystem::is_regular_file(env.folder() / "numbered" / file)) << file;
}

TEST_F(TourRunnerTest, AShotRightAfterAScreenOpensWaitsForItsAnswersAndPictures)
{
    const auto picture = platform::graphics::Image::filled(60, 60, Color::fromRGB(0x2089FE), 2);
    env.server().route("images/cover.png", platform::testing::FakeReply::bytes(*picture->pngData(), "image/png"));
    // From here on the fake server keeps its replies back until one is delivered by hand, which
    // lets the test set the moment the picture arrives.
    env.server().setHoldsReplies(true);
    auto cover = View::make<ImageView>(Rect { 20, 300, 120, 120 });
    tabs->viewControllers()[0]->view()->addSubview(cover);
    auto open = View::make<Button>(Rect { 200, 100, 120, 44 });
    open->setTitle("打开");
    // The picture's answer comes a second after it was asked for.
    open->addAction([&] {
        WebImage::setImage(*cover, "http://box.example/images/cover.png");
        // Index 0 is the reply held for the picture asked for just above. The request has to be
        // made first, or there would be no reply to deliver.
        answerTimer = Timer::scheduled(1, Timer::Repeats::no, [this] { env.server().deliverHeldReply(0); });
    });
    tabs->viewControllers()[0]->view()->addSubview(open);

    const auto result = runner.run(tour("tap 打开\nshot cover\n"), log);
    ASSERT_TRUE(result) << result.message;
    EXPECT_GE(loop.elapsed, 1.0);
    // The picture can be there only if the clock moved past the delivery while the shot was
    // waiting, as no other step of the tour waits.
    EXPECT_NE(cover->image(), nullptr) << "the shot waited for the picture";
    EXPECT_EQ(log.str().find("still busy"), std::string::npos) << log.str();
}

namespace {

// A web engine that draws its page some time after it loads, as the real one's process does; the
// test says when it has loaded, whether it said a picture is on its way, and when it has drawn.
class LateDrawingEngine final : public platform::web::WebEngine {
public:
    // The test sets these three flags by hand and independently, so it can make up states such as
    // a page that has loaded but is not yet drawn. Apart from load and stopLoading, which touch
    // the first, no method here changes them.
    bool loading { false };
    bool picturePending { false };
    bool drawn { false };

    // Loading a new page leaves the other two flags as they were, so a page drawn earlier still
    // counts as drawn until the test says otherwise.
    std::shared_ptr<const platform::web::NavigationDecision> load(const platform::web::URLRequest& request, const platform::web::NavigationSource&) override
    {
        m_url = request.url;
        loading = true;
        return nullptr;
    }
    std::shared_ptr<const platform::web::NavigationDecision> loadHTMLString(const std::string&, const std::string&) override { return nullptr; }
    std::shared_ptr<const platform::web::NavigationDecision> goBack() override { return nullptr; }
    std::shared_ptr<const platform::web::NavigationDecision> goForward() override { return nullptr; }
    std::shared_ptr<const platform::web::NavigationDecision> reload() override { return nullptr; }
    void stopLoading() override { loading = false; }
    bool canGoBack() const override { return false; }
    bool canGoForward() const override { return false; }
    std::vector<platform::web::BackForwardItem> backList() const override { return {}; }
    std::vector<platform::web::BackForwardItem> forwardList() const override { return {}; }
    std::string url() const override { return m_url; }
    std::string title() const override { return {}; }
    double estimatedProgress() const override { return loading ? 0.5 : 1; }
    bool isLoading() const override { return loading; }
    bool isPicturePending() const override { return picturePending; }
    std::string platformUserAgent() const override { return "LateDrawing/1.0"; }
    void setUserAgent(const std::string&) override { }
    void evaluateJavaScript(const std::string&, platform::web::JavaScriptCompletion completion) override
    {
        // The completion may be empty, and calling an empty std::function throws. When there is
        // one it is called at once, before this method returns.
        if (completion)
            completion(nullptr, std::nullopt);
    }
    void setViewSize(platform::graphics::Size) override { }
    // Paints nothing and only reports whether there is a picture, which is all that the waiting
    // before a shot needs.
    bool draw(platform::graphics::Canvas&, platform::graphics::Rect) const override { return drawn; }
    bool canDraw() const override { return drawn; }
    std::string pageText() const override { return {}; }
    void setOnScreen(bool) override { }
    bool tap(platform::graphics::Point) override { return false; }
    bool scroll(platform::graphics::Point, platform::graphics::Point) override { return false; }
    bool typeText(const std::string&) override { return false; }
    bool deleteBackward() override { return false; }
    bool pressReturn() override { return false; }
    void tapElementShowingText(const std::string&, std::function<void(bool)> completion) override { completion(false); }

private:
    std::string m_url;
};

class LateDrawingEngines final : public platform::web::WebEngineFactory {
public:
    // Points to the engine made last without owning it; the web view that asked for the engine
    // does. It must not be used once that engine is gone.
    LateDrawingEngine* made { nullptr };

    std::unique_ptr<platform::web::WebEngine> makeEngine(platform::web::WebEngineClient&, const platform::web::WebViewConfiguration&, double) override
    {
        auto engine = std::make_unique<LateDrawingEngine>();
        // The pointer has to be taken before the return, which moves ownership of the engine to
        // the caller.
        made = engine.get();
        return engine;
    }
};

} // namespace

TEST_F(TourRunnerTest, AShotOfAWebPageWaitsForItsFirstPictureHoweverLateUpToTheTourPatience)
{
    auto engines = std::make_shared<LateDrawingEngines>();
    env.environment().webEngines = engines;
    auto page = View::make<platform::web::WebView>(Rect { 0, 300, 375, 300 });
    // The factory is in place only while the first page is made. The web view made near the end of
    // this test therefore gets the environment's usual engine, which the last check depends on.
    env.environment().webEngines.reset();
    tabs->viewControllers()[0]->view()->addSubview(page);
    ASSERT_NE(engines->made, nullptr);
    LateDrawingEngine& engine = *engines->made;
    page->load({ "http://box.example/h5/article/1", {} });
    env.pump();

    // On a busy machine: loaded after five seconds, drawn two seconds later.
    auto loaded = Timer::scheduled(5, Timer::Repeats::no, [&] {
        // Both flags change in the same moment, so there is no instant at which the page seems
        // neither loading nor about to be drawn.
        engine.loading = false;
        engine.picturePending = true;
    });
    auto drawn = Timer::scheduled(7, Timer::Repeats::no, [&] {
        engine.picturePending = false;
        engine.drawn = true;
    });
    auto result = runner.run(tour("shot article\n"), log);
    ASSERT_TRUE(result) << result.message;
    // Seven seconds is well past the limit that holds for other busy things and well within the
    // tour's patience, so only a longer wait made for web pages gives this result.
    EXPECT_NEAR(loop.elapsed, 7.0, 0.15) << "the shot waited for the page's first picture";
    EXPECT_EQ(log.str().find("still busy"), std::string::npos) << log.str();

    // An engine in another process has told that the page loaded, and nothing yet of the picture it
    // draws: the shot waits for the picture all the same, not for a wheel in the page's place.
    engine.drawn = false;
    page->load({ "http://box.example/h5/activity", {} });
    // Now neither flag says that anything is still to come: loading is over and no picture is
    // announced. What holds the shot is just that the engine cannot draw yet.
    engine.loading = false;
    env.pump();
    auto pictured = Timer::scheduled(3, Timer::Repeats::no, [&] { engine.drawn = true; });
    double before = loop.elapsed;
    result = runner.run(tour("shot activity\n"), log);
    ASSERT_TRUE(result) << result.message;
    EXPECT_NEAR(loop.elapsed - before, 3.0, 0.15) << "the shot waited for the page's picture";
    // The picture comes after three seconds, which is also the limit for other busy things. The
    // missing "still busy" is what shows that the shot waited for the picture and did not simply
    // give up at that limit.
    EXPECT_EQ(log.str().find("still busy"), std::string::npos) << log.str();

    // A page that never draws holds the tour no longer than its patience, and the log says why.
    page->load({ "http://box.example/h5/never", {} });
    before = loop.elapsed;
    // The engine still counts as drawn from the page before, so it is the loading, which the test
    // never ends, that holds this shot for the full patience. The log line accordingly names a
    // page that is loading.
    result = runner.run(tour("shot never\n"), log);
    ASSERT_TRUE(result) << result.message;
    EXPECT_NEAR(loop.elapsed - before, TourRunner::patienceSeconds, 0.15);
    EXPECT_NE(log.str().find("line 1: shot never, still busy after 60 s: a web page loading (http://box.example/h5/never)\n"), std::string::npos)
        << log.str();

    // A page of the recording engine is drawn from its address alone: it holds a shot no longer than
    // anything else that is busy.
    page->removeFromSuperview();
    // The first page is still loading and would hold the next shot for the whole patience, so it
    // had to leave the window before this one takes its place.
    auto recorded = View::make<platform::web::WebView>(Rect { 0, 300, 375, 300 });
    tabs->viewControllers()[0]->view()->addSubview(recorded);
    recorded->load({ "http://box.example/h5/recorded", {} });
    env.pump();
    // Makes sure that the page is busy when the shot begins; otherwise the wait measured below
    // would have nothing to wait for.
    ASSERT_TRUE(recorded->isLoading());
    before = loop.elapsed;
    result = runner.run(tour("shot recorded\n"), log);
    ASSERT_TRUE(result) << result.message;
    // This page is loading just as the one before was, yet the wait ends at the short limit. What
    // differs is the engine behind the view.
    EXPECT_NEAR(loop.elapsed - before, TourRunner::settleSeconds, 0.15);
}
