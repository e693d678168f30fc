#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVToolClass.h"
#include "platform/core/Device.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace platform::ui;
using platform::graphics::Font;
using platform::testing::EnvironmentTest;
using platform::testing::UiDriver;

namespace {

class JOVBaseTipsViewTest : public EnvironmentTest {
protected:
    void SetUp() override
    {
        screen = std::make_shared<ViewController>();
        ui.boot(std::make_shared<NavigationController>(screen));
    }

    std::shared_ptr<ViewController> screen;
    UiDriver ui { env };
};

} // namespace

TEST_F(JOVBaseTipsViewTest, AnEmptyOrMissingTextShowsTheDefault)
{
    for (const Text& title : { Text(), Text("") }) {
        auto toast = JOVBaseTipsView::showWithTitle(title);
        EXPECT_EQ(toast->label().text(), "出现了一个未知错误，请稍后再试哦");
        ui.advance(1.0);
    }
}

TEST_F(JOVBaseTipsViewTest, AShortTextIsItsMeasuredSizePlusTwentyCentred)
{
    auto toast = JOVBaseTipsView::showWithTitle("已复制");
    const Size measured = JOVToolClass::sizeWithString("已复制", Font::system(13), { 0, 0 });
    const Rect frame = toast->label().frame();
    EXPECT_DOUBLE_EQ(frame.width(), measured.width + 20);
    EXPECT_DOUBLE_EQ(frame.height(), measured.height + 20);
    EXPECT_DOUBLE_EQ(frame.midX(), 375.0 / 2);
    EXPECT_DOUBLE_EQ(frame.midY(), 812.0 / 2);
    EXPECT_EQ(toast->frame(), Rect(0, 0, 375, 812));
    EXPECT_TRUE(toast->backgroundColor().isClear());

    // White system text of 13 points, centred, on black at 0.7 with clipped corners of 4.
    const Label& label = toast->label();
    EXPECT_EQ(label.font(), Font::system(13));
    EXPECT_EQ(label.textColor(), Color::white());
    EXPECT_EQ(label.textAlignment(), platform::graphics::TextAlignment::center);
    EXPECT_EQ(label.backgroundColor(), Color::black(0.7));
    EXPECT_EQ(label.layer().cornerRadius, 4);
    EXPECT_TRUE(label.clipsToBounds());
}

TEST_F(JOVBaseTipsViewTest, ALongTextIsCappedAndWrapsInside)
{
    std::string chinese;
    for (int i = 0; i < 60; ++i)
        chinese += "长";
    screen->view()->setBackgroundColor(Color::white());
    auto toast = JOVBaseTipsView::showWithTitle(chinese);
    const Rect frame = toast->label().frame();
    EXPECT_DOUBLE_EQ(frame.width(), 375 * 0.7);
    EXPECT_LE(frame.height(), 60);
    EXPECT_EQ(toast->label().numberOfLines(), 0);
    // Inside the cap the text takes more than one line.
    const Size wrapped = JOVToolClass::sizeWithString(chinese, Font::system(13), { frame.width(), 0 });
    const Size oneLine = JOVToolClass::sizeWithString("长", Font::system(13), { 0, 0 });
    EXPECT_GT(wrapped.height, oneLine.height);
    EXPECT_TRUE(ui.screenshotNamed("toast-long-text"));
}

TEST_F(JOVBaseTipsViewTest, SizesFollowTheScreenOfTheDevice)
{
    auto profile = platform::core::DeviceProfile::classic();
    profile.screenWidth = 320;
    env.environment().device->setProfile(profile);

    auto toast = JOVBaseTipsView::initWithTitle(std::string(60, 'w'));
    EXPECT_EQ(toast->frame(), Rect(0, 0, 320, 667));
    const Rect frame = toast->label().frame();
    EXPECT_DOUBLE_EQ(frame.width(), 320 * 0.7);
    EXPECT_DOUBLE_EQ(frame.midX(), 160);
    EXPECT_DOUBLE_EQ(frame.midY(), 667.0 / 2);
}

TEST_F(JOVBaseTipsViewTest, GoneAfterOneSecondWhileTheScreenBelowChanges)
{
    auto toast = JOVBaseTipsView::showWithTitle("领取成功");
    ASSERT_NE(ui.findText("领取成功"), nullptr);
    auto next = std::make_shared<ViewController>();
    screen->navigationController()->pushViewController(next, true);
    ui.advance(0.99);
    EXPECT_NE(ui.findText("领取成功"), nullptr);
    ui.advance(0.01);
    EXPECT_EQ(ui.findText("领取成功"), nullptr);
    EXPECT_EQ(toast->superview(), nullptr);
}

TEST_F(JOVBaseTipsViewTest, TwoToastsStandEachWithItsOwnSecond)
{
    JOVBaseTipsView::showWithTitle("第一条");
    ui.advance(0.5);
    JOVBaseTipsView::showWithTitle("第二条");
    ui.advance(0.5);
    EXPECT_EQ(ui.findText("第一条"), nullptr);
    EXPECT_NE(ui.findText("第二条"), nullptr);
    ui.advance(0.5);
    EXPECT_EQ(ui.findText("第二条"), nullptr);
}

TEST_F(JOVBaseTipsViewTest, ATapDuringThatSecondReachesNothingBelow)
{
    auto button = View::make<Button>(Rect { 0, 0, 375, 812 });
    button->setTitle("领取");
    int taps = 0;
    button->addAction([&] { ++taps; });
    screen->view()->addSubview(button);
    JOVBaseTipsView::showWithTitle("请稍候");

    EXPECT_FALSE(ui.tapText("领取"));
    ui.window().sendTap({ 10, 10 });
    EXPECT_EQ(taps, 0);
    ui.advance(1);
    EXPECT_TRUE(ui.tapText("领取"));
    EXPECT_EQ(taps, 1);
}

TEST_F(JOVBaseTipsViewTest, ToastOverAScreenRendersAsAPicture)
{
    auto title = View::make<Label>(Rect { 20, 100, 335, 30 });
    title->setText("游戏中心");
    screen->view()->setBackgroundColor(Color::white());
    screen->view()->addSubview(title);
    JOVBaseTipsView::showWithTitle("网络异常，请检查网络后重试");
    const auto path = ui.screenshotNamed("toast-over-screen");
    ASSERT_TRUE(path);
    EXPECT_GT(std::filesystem::file_size(*path), 0u);
}
