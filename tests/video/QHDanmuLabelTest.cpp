/*
 * Follows one rolling comment label from creation to removal, on a clock that the tests move by
 * hand. A label is made from a record, placed in a lane by setDanmuChannel(), which also fixes its
 * speed, and set rolling by animationDanmuItem(); after five seconds of rolling it leaves its
 * container. pause() takes it back to the placed state where it is seen, and resume() rolls it on
 * from there. Positions are read from the presentation frame, because the label's own frame does
 * not tell where a running animation has got to.
 */
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Renderer.h"
#include "tests/support/AppTest.h"
#include "video/QHDanmuLabel.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::ui::View;

namespace {

constexpr double containerWidth = 300;

class DanmuLabelTest : public AppTest {
protected:
    // White text on a black host lets the drawing test find the label by brightness alone.
    DanmuLabelTest()
    {
        host->setBackgroundColor(platform::graphics::Color::black());
        host->addSubview(container);
    }

    // Gives a label ready to roll: made, put into the container and given its speed, but not yet
    // moving.
    std::shared_ptr<QHDanmuLabel> placed(const std::string& text, double start, std::uint64_t channel = 0,
        double offset = 0)
    {
        auto label = QHDanmuLabel::createWithInfo({ { "c", text }, { "v", std::to_string(start) } }, *container);
        label->setDanmuChannel(channel, offset);
        return label;
    }

    // Where the label is seen now.
    static double seenX(const QHDanmuLabel& label) { return label.presentationFrame().x(); }

    std::shared_ptr<View> host = View::make(platform::ui::Rect { 0, 0, containerWidth, 100 });
    std::shared_ptr<View> container = View::make(platform::ui::Rect { 0, 0, containerWidth, 100 });
};

} // namespace

TEST_F(DanmuLabelTest, IsMadeWhiteAtTheContainersRightEdgeAndPlacedInItsLane)
{
    auto label = QHDanmuLabel::createWithInfo({ { "c", "国战什么时候开" }, { "v", "1.2" } }, *container);
    EXPECT_EQ(label->danmuState(), QHDanmuLabel::State::created);
    EXPECT_EQ(label->superview(), nullptr);
    EXPECT_EQ(label->text(), "国战什么时候开");
    EXPECT_EQ(label->textColor(), platform::graphics::Color::white());
    // The start second goes through a float, so the expected value must too: 1.2f widened to
    // double is not equal to 1.2.
    EXPECT_DOUBLE_EQ(label->startTime(), static_cast<double>(1.2f));
    const double width = label->frame().width();
    EXPECT_GT(width, 0);
    EXPECT_GT(label->frame().height(), 0);
    EXPECT_LE(label->frame().height(), QHDanmuLabel::channelHeight);
    EXPECT_EQ(label->frame().x(), containerWidth);
    // Not the frame's x but the distance to roll at offset 0: from x = 300 until the right edge
    // has left at the other side.
    EXPECT_EQ(label->originalX(), containerWidth + width);

    label->setDanmuChannel(3, 40);
    EXPECT_EQ(label->danmuState(), QHDanmuLabel::State::placed);
    EXPECT_EQ(label->superview(), container.get());
    EXPECT_EQ(label->nChannel(), 3u);
    // Lanes are 25 high, so lane 3 starts at 3 * 25 = 75. The offset of 40 moves the start further
    // right, to 340.
    EXPECT_EQ(label->frame(), (platform::ui::Rect { containerWidth + 40, 75, width, label->frame().height() }));
    // Offset 40: the whole way to x = -width in 5 s.
    EXPECT_DOUBLE_EQ(label->speed(), (containerWidth + 40 + width) / 5);
    // Measured from the container's right edge: 340 + width - 300 = 40 + width still lies outside.
    EXPECT_DOUBLE_EQ(label->currentRightX(), 40 + width);

    // Bad input: no text gives an empty label, no start second starts at 0.
    auto empty = QHDanmuLabel::createWithInfo({ { "v", "oops" } }, *container);
    EXPECT_EQ(empty->text(), "");
    EXPECT_EQ(empty->frame().width(), 0);
    EXPECT_EQ(empty->startTime(), 0);
    empty->setDanmuChannel(0, 0);
    // With no width the label has just the container to cross: 300 / 5 = 60 a second.
    EXPECT_DOUBLE_EQ(empty->speed(), containerWidth / 5);
    EXPECT_EQ(QHDanmuLabel::createWithInfo(nlohmann::json::array(), *container)->text(), "");
}

TEST_F(DanmuLabelTest, TwoLengthsAtTheSameOffsetBothCrossInFiveSecondsTheLongerFaster)
{
    auto shortOne = placed("好", 0, 0);
    auto longOne = placed("御剑飞行那段看了三遍真的是太震撼了", 0, 1);
    ASSERT_GT(longOne->frame().width(), shortOne->frame().width());
    EXPECT_GT(longOne->speed(), shortOne->speed());

    shortOne->animationDanmuItem(0);
    longOne->animationDanmuItem(0);
    // The roll begins with the next pump, not within the call, so the state is still placed here.
    EXPECT_EQ(shortOne->danmuState(), QHDanmuLabel::State::placed);
    env.pump();
    EXPECT_EQ(shortOne->danmuState(), QHDanmuLabel::State::moving);

    env.advance(2.5);
    for (const auto& label : { shortOne, longOne }) {
        const double width = label->frame().width();
        // Half of the way from 300 to -width is (300 - width) / 2, whatever the text's length.
        EXPECT_NEAR(seenX(*label), (containerWidth - width) / 2, 1e-6);
        // Moving: its right edge as seen, against the container's.
        EXPECT_NEAR(label->currentRightX(), (containerWidth - width) / 2 + width - containerWidth, 1e-6);
    }
    // 4.99 s in all: 0.01 s of rolling is left, hence the tolerance of speed * 0.011. The next
    // step goes to 5.01 s, past the end.
    env.advance(2.49);
    EXPECT_EQ(shortOne->superview(), container.get());
    EXPECT_NEAR(seenX(*longOne), -longOne->frame().width(), longOne->speed() * 0.011);
    env.advance(0.02);
    env.pump();
    for (const auto& label : { shortOne, longOne }) {
        EXPECT_EQ(label->danmuState(), QHDanmuLabel::State::removed);
        EXPECT_EQ(label->superview(), nullptr);
        // A removed label reports minus the container's width, the value of a right edge at x = 0,
        // so it no longer takes up room in its lane.
        EXPECT_EQ(label->currentRightX(), -containerWidth);
    }
}

TEST_F(DanmuLabelTest, PausedMidRollItStaysWhereSeenAndResumesAtTheSameSpeed)
{
    auto label = placed("这枪法绝了", 0);
    const double speed = label->speed();
    label->animationDanmuItem(0);
    env.advance(2);
    const double seen = seenX(*label);
    label->pause();
    env.pump();
    EXPECT_EQ(label->danmuState(), QHDanmuLabel::State::placed);
    // The pause writes the seen position into the frame itself; otherwise the label would jump
    // once its animation is gone.
    EXPECT_DOUBLE_EQ(label->frame().x(), seen);
    EXPECT_FALSE(label->hasAnimations());
    // The cut roll does not take it away.
    env.advance(10);
    EXPECT_EQ(label->superview(), container.get());
    EXPECT_DOUBLE_EQ(seenX(*label), seen);

    // The time 12 is past the label's start at 0, so it rolls on without a delay.
    label->resume(12);
    // The speed is (300 + width) / 5 and two seconds are used up, so the way left takes 5 - 2 = 3
    // s. The steps below stop at 2.99 s and 3.01 s.
    const double rest = (seen + label->frame().width()) / speed;
    EXPECT_NEAR(rest, 3, 1e-9);
    env.advance(1.5);
    EXPECT_NEAR(seenX(*label), seen - 1.5 * speed, 1e-6);
    env.advance(1.49);
    EXPECT_EQ(label->superview(), container.get());
    env.advance(0.02);
    EXPECT_EQ(label->superview(), nullptr);
}

TEST_F(DanmuLabelTest, PausedBeforeItsStartItWaitsTheRestOfTheDelayWhenResumed)
{
    auto label = placed("组队开黑来人", 3);
    label->animationDanmuItem(3);
    env.advance(1);
    label->pause();
    env.pump();
    EXPECT_EQ(label->frame().x(), containerWidth);

    // Resumed at second 1 with a start at 3, it has 2 s to wait: after 1.99 s it still stands at
    // the edge, and 0.5 s later it is moving.
    label->resume(1);
    env.advance(1.99);
    EXPECT_EQ(seenX(*label), containerWidth);
    env.advance(0.5);
    EXPECT_LT(seenX(*label), containerWidth);
    env.advance(5);
    EXPECT_EQ(label->danmuState(), QHDanmuLabel::State::removed);
}

TEST_F(DanmuLabelTest, AnEmptyLabelWithoutAWayToGoFinishesAtOnceWhenResumed)
{
    // An empty text at offset 0 in a container without width: no distance and no speed.
    auto flat = View::make(platform::ui::Rect { 0, 0, 0, 100 });
    auto label = QHDanmuLabel::createWithInfo(nlohmann::json::object(), *flat);
    label->setDanmuChannel(0, 0);
    EXPECT_EQ(label->speed(), 0);
    label->resume(0);
    env.pump();
    env.advance(0);
    env.pump();
    EXPECT_EQ(label->danmuState(), QHDanmuLabel::State::removed);
    // The time left is distance over speed, here 0 / 0, which must not reach the frame as NaN.
    EXPECT_FALSE(std::isnan(label->frame().x()));
}

TEST_F(DanmuLabelTest, TheRollTimeIsAlwaysFiveSeconds)
{
    auto label = placed("坐骑好看", 0);
    // Neither 9 nor 1 has an effect: the time reads 5, and the speed stays the full way divided by
    // 5.
    label->setAnimationDuartion(9);
    EXPECT_EQ(label->animationDuartion(), 5);
    label->setAnimationDuartion(1);
    EXPECT_DOUBLE_EQ(label->speed(), label->originalX() / 5);
}

TEST_F(DanmuLabelTest, ALabelHalfwayThroughItsRollIsDrawnHalfwayAcross)
{
    auto label = placed("冲冲冲冲冲", 0);
    const double width = label->frame().width();
    label->animationDanmuItem(0);
    env.advance(2.5);
    // The file is for looking at; the checks below use a separate rendering.
    const auto path = env.folder() / "halfway.png";
    ASSERT_TRUE(platform::ui::Renderer::writePng(*host, path, 1));
    const auto bitmap = platform::ui::Renderer::render(*host, 1);

    // The white text lies between (W - w) / 2 and (W + w) / 2, nowhere near its end place or its start.
    double leftmost = containerWidth;
    double rightmost = 0;
    // Scans the label's lane 0 at pixel centres. Black has red 0 and white 1, so the threshold of
    // 0.5 skips faint edge pixels.
    for (double x = 0; x < containerWidth; ++x) {
        for (double y = 0; y < QHDanmuLabel::channelHeight; ++y) {
            if (bitmap->pixelAt({ x + 0.5, y + 0.5 }).red > 0.5) {
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
        }
    }
    EXPECT_GE(leftmost, (containerWidth - width) / 2 - 1);
    EXPECT_LE(rightmost, (containerWidth + width) / 2 + 1);
    // Needed against a blank picture: leftmost would stay 300 and rightmost 0, which passes both
    // checks above but not this one.
    EXPECT_GT(rightmost, leftmost + width / 2);
}
