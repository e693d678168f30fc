/*
 * Drives the bullet-comment engine by hand: a test builds it over a shared host view, calls
 * rollDanmu with the clock's second, lets test time pass through env, and reads back the labels in
 * the engine's container. The engine has no lanes or container until initStart has run, so the
 * helper that makes one calls it at once. Each tick walks the list from currentIndex and places
 * the comments of its slot, and a comment's second decides both its delay and whether a lane
 * counts as free. The later tests cover the states, rebuilding, and the lanes for stationary
 * comments.
 */
#include "tests/support/AppTest.h"
#include "video/QHDanmuLabel.h"
#include "video/QHDanmuManager.h"
#include "video/QHDanmuView.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using platform::ui::Rect;
using platform::ui::View;

namespace {

// Host and strips share this width, so a label's x less this value tells how far beyond the right
// edge it starts.
constexpr double stripWidth = 375;

// The start second is passed as text so that a test can also give an empty one.
nlohmann::json comment(const std::string& text, const char* start)
{
    // The nested pairs make nlohmann build an object. A list of several such objects in braces
    // therefore becomes an array, while lists of one are spelled with json::array, because braces
    // around a single value may just copy it.
    return { { "c", text }, { "v", start } };
}

// Where a comment stands: its text, lane and left edge measured from the container's right edge.
struct Placed {
    std::string text;
    std::uint64_t lane;
    // At 0 the left edge touches the container's right edge, so the comment waits just out of
    // sight; at 10 it starts 10 points farther out.
    double offset;
    bool operator==(const Placed&) const = default;
};

// Lets a failed matcher print the placement in words instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Placed& placed)
{
    return out << placed.text << " lane " << placed.lane << " +" << placed.offset;
}

class DanmuManagerTest : public AppTest {
protected:
    // Returns an engine that is ready for its first tick. `slot` is the number of seconds one scan
    // covers, and the height decides the lanes: 100 gives four of 25 points.
    std::shared_ptr<QHDanmuManager> engine(double height, nlohmann::json infos, unsigned slot = 1)
    {
        auto made = QHDanmuManager::initWithFrame({ 0, 0, stripWidth, height }, infos, *host, slot);
        made->initStart();
        return made;
    }

    // The comments in the engine's container, in the order they were placed.
    static std::vector<std::shared_ptr<QHDanmuLabel>> labels(const QHDanmuManager& manager)
    {
        std::vector<std::shared_ptr<QHDanmuLabel>> found;
        for (const auto& view : manager.danmuView()->subviews())
            found.push_back(std::dynamic_pointer_cast<QHDanmuLabel>(view));
        return found;
    }

    // Reads the frames as they stand now, so the tests call it right after a tick, before time
    // passes.
    static std::vector<Placed> placed(const QHDanmuManager& manager)
    {
        std::vector<Placed> found;
        for (const auto& label : labels(manager))
            found.push_back({ label->text(), label->nChannel(), label->frame().x() - stripWidth });
        return found;
    }

    // Whether the comment has left its start place by now.
    static bool moved(const QHDanmuLabel& label)
    {
        // Compares the position on screen with the left edge at the start, which is originalX less
        // the width. The strict comparison keeps a comment that still waits out its delay from
        // counting as moved.
        return label.presentationFrame().x() < label.originalX() - label.frame().width();
    }

    std::shared_ptr<View> host = View::make(platform::ui::Rect { 0, 0, stripWidth, 400 });
};

} // namespace

TEST_F(DanmuManagerTest, TheLanesAre25PointsOfTheStripsHeightAndARebuildPutsANewContainerOnTop)
{
    // Made without engine() so that the state before initStart can be seen. 172.9 / 25 is 6.916,
    // which gives 6 whole lanes; the second layer of fade lanes has one fewer, 5.
    auto manager = QHDanmuManager::initWithFrame({ 0, 0, stripWidth, 172.9 }, nlohmann::json::array(), *host, 1);
    EXPECT_EQ(manager->countChannel(), 6);
    EXPECT_EQ(manager->danmuManagerState(), QHDanmuManager::State::ready);
    EXPECT_EQ(manager->danmuView(), nullptr);
    EXPECT_EQ(manager->upFadeTwoPosition().length, 5);

    // Added between the two calls: the container can be the last subview only if initStart, not
    // initWithFrame, puts it there.
    host->addSubview(View::make());
    manager->initStart();
    ASSERT_NE(manager->danmuView(), nullptr);
    EXPECT_EQ(host->subviews().back(), manager->danmuView());
    EXPECT_TRUE(manager->danmuView()->clipsToBounds());
    EXPECT_EQ(manager->arRollChannelInfo().size(), 6u);
    ASSERT_EQ(manager->arFadeChannelInfo().size(), 2u);
    EXPECT_EQ(manager->arFadeChannelInfo()[1].size(), 5u);

    // Bad input: a strip lower than a lane shows nothing.
    auto low = engine(24, nlohmann::json::array({ comment("看不见", "0") }));
    // 24 points hold no whole lane, so the tick below has nowhere to put its comment.
    EXPECT_EQ(low->countChannel(), 0);
    low->rollDanmu(0);
    env.advance(1);
    EXPECT_THAT(labels(*low), IsEmpty());
}

TEST_F(DanmuManagerTest, ATickStartsTheSlotsCommentsInFreeLanesWithTheDelaysToTheirSeconds)
{
    // With a slot of 1, the tick at 0 covers the seconds from 0 up to but not including 1. It
    // takes the first three comments and stops at "1.2", which leaves currentIndex at 3.
    auto manager = engine(172.9, { comment("一", "0.0"), comment("二", "0.3"), comment("三", "0.3"), comment("四", "1.2") });
    manager->rollDanmu(0);
    EXPECT_EQ(manager->danmuManagerState(), QHDanmuManager::State::running);
    EXPECT_THAT(placed(*manager), ElementsAre(Placed { "一", 0, 0 }, Placed { "二", 1, 0 }, Placed { "三", 2, 0 }));
    EXPECT_EQ(manager->currentIndex(), 3u);
    for (const auto& label : labels(*manager))
        EXPECT_EQ(label->frame().y(), 25.0 * static_cast<double>(label->nChannel()));

    // At 0.3 the delay of the second and third comments has just run out, so they still stand at
    // their start; 0.05 s later they have moved.
    env.advance(0.3);
    auto first = labels(*manager);
    EXPECT_TRUE(moved(*first[0]));
    EXPECT_FALSE(moved(*first[1]));
    EXPECT_FALSE(moved(*first[2]));
    env.advance(0.05);
    EXPECT_TRUE(moved(*first[1]));
    EXPECT_TRUE(moved(*first[2]));

    // Completes the first second (0.3 + 0.05 + 0.65), so that the tick at 1 matches the time
    // passed. The comment at 1.2 then waits 0.2 s, and it takes lane 3 because lanes 0 to 2 were
    // used about a second ago.
    env.advance(0.65);
    manager->rollDanmu(1);
    auto fourth = labels(*manager).back();
    EXPECT_EQ(fourth->text(), "四");
    EXPECT_EQ(fourth->nChannel(), 3u);
    env.advance(0.2);
    EXPECT_FALSE(moved(*fourth));
    env.advance(0.05);
    EXPECT_TRUE(moved(*fourth));

    // After the last comment the scan starts at the head again and finds nothing new.
    EXPECT_EQ(manager->currentIndex(), 0u);
    manager->rollDanmu(2);
    EXPECT_EQ(labels(*manager).size(), 4u);
    EXPECT_EQ(manager->currentIndex(), 0u);
}

TEST_F(DanmuManagerTest, WithEveryLaneBusyACommentGoesBehindTheLeastOverhangAtLeastTenPointsOut)
{
    // 150 points give six lanes, and the first six comments fill them in order, which puts the
    // empty text in lane 3.
    auto manager = engine(150, { comment("一二三四五", "0"), comment("一二三四", "0"), comment("一二三四五六", "0"),
                                   comment("", "0"), comment("一二三", "0"), comment("一二三四五六七", "0"),
                                   comment("嗨", "0.5"), comment("二", "0.6") });
    manager->rollDanmu(0);
    const auto shown = labels(*manager);
    ASSERT_EQ(shown.size(), 8u);
    // No lane is free within 5 s: the seventh goes behind the empty comment of lane 3, which does not
    // overhang at all, yet 10 points out; the eighth behind the seventh, right after its right edge.
    EXPECT_EQ(shown[6]->nChannel(), 3u);
    EXPECT_DOUBLE_EQ(shown[6]->frame().x() - stripWidth, 10);
    EXPECT_EQ(shown[7]->nChannel(), 3u);
    // The eighth comment's place adds up from the seventh's: it starts 10 points out and its width
    // follows. That is still less than the three or more characters waiting in the other lanes.
    EXPECT_DOUBLE_EQ(shown[7]->frame().x() - stripWidth, 10 + shown[6]->frame().width());
}

TEST_F(DanmuManagerTest, ALaneIsFreeOnlyMoreThanFiveSecondsAfterItsLastCommentStarted)
{
    struct Case {
        const char* second;
        double offset;
    };
    // Busy, the comment goes behind the last one (gone by now) at least 10 points out; free, at the edge.
    for (const auto& [second, offset] : { Case { "5.0", 10 }, Case { "5.1", 0 } }) {
        SCOPED_TRACE(second);
        // 25 points give a single lane, so the second comment has no other choice. Its lane was
        // last used at 0: 5.0 - 0 is not more than 5, so it is busy, while 5.1 - 0 is.
        auto manager = engine(25, { comment("早", "0"), comment("晚", second) });
        manager->rollDanmu(0);
        // Long enough for the first comment to cross and leave the container. The offset of 10 in
        // the busy case thus comes from the recorded start second, not from a label still on
        // screen.
        env.advance(5.5);
        EXPECT_THAT(labels(*manager), IsEmpty());
        manager->rollDanmu(5);
        EXPECT_THAT(placed(*manager), ElementsAre(Placed { "晚", 0, offset }));
    }
}

TEST_F(DanmuManagerTest, ACommentIsDroppedWhenEveryLaneOverhangs120PointsOrMore)
{
    // Two lanes, each taken by ten characters, which is wide enough to reach the 120-point limit;
    // the third comment finds both busy half a second later.
    auto manager = engine(50, { comment("一二三四五六七八九十", "0"), comment("一二三四五六七八九十", "0"),
                                  comment("没有位置", "0.5") });
    manager->rollDanmu(0);
    EXPECT_EQ(placed(*manager).size(), 2u);
    // The dropped comment was still walked past: the walk reached the end of the list and went
    // back to the head.
    EXPECT_EQ(manager->currentIndex(), 0u);
    // Dropped for good: it is not tried again.
    env.advance(1);
    manager->rollDanmu(1);
    EXPECT_EQ(placed(*manager).size(), 2u);
}

TEST_F(DanmuManagerTest, StopEndsTheTicksUntilARebuild)
{
    auto manager = engine(100, { comment("甲", "0"), comment("乙", "3") });
    manager->rollDanmu(0);
    const auto oldContainer = manager->danmuView();
    const auto first = labels(*manager).front();
    manager->stop();
    EXPECT_EQ(manager->danmuManagerState(), QHDanmuManager::State::stopped);
    EXPECT_THAT(manager->arRollChannelInfo(), IsEmpty());
    env.pump();
    env.pump();
    EXPECT_EQ(oldContainer->superview(), nullptr);
    EXPECT_EQ(first->danmuState(), QHDanmuLabel::State::removed);

    // A stopped engine ignores the tick: the state stays as it was and the comment at 3 is not
    // shown.
    manager->rollDanmu(3);
    EXPECT_EQ(manager->danmuManagerState(), QHDanmuManager::State::stopped);
    EXPECT_THAT(labels(*manager), IsEmpty());
    // Nothing has lanes: an inserted comment is dropped.
    manager->insertDanmu(comment("插入", "0"));
    EXPECT_THAT(labels(*manager), IsEmpty());

    manager->initStart();
    EXPECT_EQ(manager->danmuManagerState(), QHDanmuManager::State::ready);
    EXPECT_NE(manager->danmuView(), oldContainer);
    EXPECT_EQ(manager->danmuView()->superview(), host.get());
    manager->rollDanmu(3);
    // Lane 0 shows that the rebuild made fresh lanes: "甲" had used it at second 0, which would
    // otherwise keep it busy at 3.
    EXPECT_THAT(placed(*manager), ElementsAre(Placed { "乙", 0, 0 }));
}

TEST_F(DanmuManagerTest, ALongerSlotScansOnlyOnItsMultiplesButEveryTickRuns)
{
    // With a slot of 2 the tick at 3 only changes the state, since 3 is not a multiple of 2. The
    // tick at 4 covers 4 up to but not including 6: "3.5" is already past and skipped, "4.5" is
    // shown, and "6" stops the walk at index 2.
    auto manager = engine(100, { comment("三秒", "3.5"), comment("四秒", "4.5"), comment("六秒", "6") }, 2);
    manager->rollDanmu(3);
    EXPECT_EQ(manager->danmuManagerState(), QHDanmuManager::State::running);
    EXPECT_THAT(labels(*manager), IsEmpty());
    manager->rollDanmu(4);
    EXPECT_THAT(placed(*manager), ElementsAre(Placed { "四秒", 0, 0 }));
    EXPECT_EQ(manager->currentIndex(), 2u);
}

TEST_F(DanmuManagerTest, CommentsOutOfOrderWaitBehindTheFirstLaterOne)
{
    auto manager = engine(100, { comment("先", "0"), comment("后", "3"), comment("迟到", "1"), comment("没秒数", "") });
    manager->rollDanmu(0);
    // The walk stops at "后": the others behind it wait.
    EXPECT_THAT(placed(*manager), ElementsAre(Placed { "先", 0, 0 }));
    // The walk resumes at "后", whose second 3 is not due yet, so even the comment for second 1
    // behind it is not reached.
    manager->rollDanmu(1);
    EXPECT_EQ(placed(*manager).size(), 1u);
    manager->rollDanmu(3);
    // By then "迟到" and the comment without a second (second 0) lie behind the clock: never shown.
    EXPECT_EQ(placed(*manager).back().text, "后");
    EXPECT_EQ(placed(*manager).size(), 2u);
}

TEST_F(DanmuManagerTest, PauseAndResumeWorkOnlyInTheirStates)
{
    auto manager = engine(100, nlohmann::json::array({ comment("停一下", "0") }));
    // Pausing and resuming before the first tick leave the engine ready.
    manager->pause();
    EXPECT_EQ(manager->danmuManagerState(), QHDanmuManager::State::ready);
    manager->resume(0);
    EXPECT_EQ(manager->danmuManagerState(), QHDanmuManager::State::ready);

    manager->rollDanmu(0);
    env.advance(1);
    const auto label = labels(*manager).front();
    manager->resume(1);
    EXPECT_EQ(manager->danmuManagerState(), QHDanmuManager::State::running);
    manager->pause();
    EXPECT_EQ(manager->danmuManagerState(), QHDanmuManager::State::paused);
    env.pump();
    // Taken after the pause: the label's own frame now holds the place where it froze, and three
    // more seconds do not change what is on screen.
    const double frozen = label->frame().x();
    env.advance(3);
    EXPECT_EQ(label->presentationFrame().x(), frozen);
    // A tick runs again without rolling the frozen comments on.
    manager->rollDanmu(4);
    EXPECT_EQ(manager->danmuManagerState(), QHDanmuManager::State::running);
    // The tick has already set the state to running, and resume works from paused, so the engine
    // is paused once more before the comments are let go.
    manager->pause();
    manager->resume(4);
    EXPECT_EQ(manager->danmuManagerState(), QHDanmuManager::State::running);
    env.advance(1);
    EXPECT_LT(label->presentationFrame().x(), frozen);
}

TEST_F(DanmuManagerTest, ARestartRunsAtOnceInANewContainerWithTheNewInfos)
{
    auto manager = engine(100, nlohmann::json::array({ comment("旧的", "0") }));
    manager->rollDanmu(0);
    const auto oldContainer = manager->danmuView();
    // The new list is set before restart, so that the rebuilt engine reads it from its head.
    manager->resetDanmuInfos(nlohmann::json::array({ comment("新的", "0") }));
    manager->restart();
    EXPECT_EQ(manager->danmuManagerState(), QHDanmuManager::State::running);
    EXPECT_EQ(oldContainer->superview(), nullptr);
    EXPECT_EQ(manager->currentIndex(), 0u);
    manager->initStart();
    manager->rollDanmu(0);
    EXPECT_THAT(placed(*manager), ElementsAre(Placed { "新的", 0, 0 }));

    // An inserted comment takes a lane but does not roll.
    manager->insertDanmu(comment("插入", "1"));
    const auto inserted = labels(*manager).back();
    // "新的" took lane 0 at second 0, and one second later that lane is still busy, so the inserted
    // comment gets the next one.
    EXPECT_EQ(inserted->nChannel(), 1u);
    env.advance(1);
    EXPECT_FALSE(moved(*inserted));
}

TEST_F(DanmuManagerTest, AStationaryCommentTakesTheFirstFadeLaneThenTheLowerLayer)
{
    // Two lanes in the upper layer and one in the lower. The calls at 0, 1 and 2 fill them in that
    // order, and the lower one is set half a label's height down.
    auto manager = engine(50, nlohmann::json::array());
    std::vector<std::pair<std::int64_t, double>> chosen;
    // At 3 the oldest comment, 3 s old, still holds its lane, so there is no place; at 4.5 lane 0
    // is free again.
    for (const char* second : { "0", "1", "2", "3", "4.5" }) {
        auto label = QHDanmuLabel::createWithInfo(comment("静", second), *manager->danmuView());
        manager->p_getFadeBestChannel(label, [&](std::int64_t lane, double offset) { chosen.emplace_back(lane, offset); });
    }
    const auto half = QHDanmuLabel::createWithInfo(comment("静", "0"), *manager->danmuView())->frame().height() / 2;
    EXPECT_THAT(chosen, ElementsAre(std::pair<std::int64_t, double> { 0, 0 }, std::pair<std::int64_t, double> { 1, 0 },
                            std::pair<std::int64_t, double> { 0, half },
                            std::pair<std::int64_t, double> { QHDanmuManager::noChannel, 0 },
                            std::pair<std::int64_t, double> { 0, 0 }));
}
