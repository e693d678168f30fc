#include "platform/testing/TestEnvironment.h"
#include "platform/ui/AnimationGroup.h"
#include "platform/ui/View.h"

#include <gmock/gmock.h>

#include <vector>

using namespace platform::ui;
using platform::testing::EnvironmentTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using AnimationTest = EnvironmentTest;

TEST_F(AnimationTest, TheModelChangesAtOnceWhileThePresentationFollowsTheClock)
{
    auto sheet = View::make(Rect { 0, 812, 375, 300 });
    std::vector<bool> completions;
    AnimationGroup::animate(
        0.4,
        [&] {
            sheet->setFrame({ 0, 512, 375, 300 });
            sheet->setAlpha(0.2);
        },
        [&](bool finished) { completions.push_back(finished); });

    EXPECT_EQ(sheet->frame(), (Rect { 0, 512, 375, 300 }));
    EXPECT_DOUBLE_EQ(sheet->alpha(), 0.2);
    EXPECT_EQ(sheet->presentationFrame(), (Rect { 0, 812, 375, 300 }));

    env.advance(0.1);
    EXPECT_NEAR(sheet->presentationFrame().y(), 737, 1e-9);
    EXPECT_NEAR(sheet->presentationAlpha(), 0.8, 1e-9);
    EXPECT_THAT(completions, IsEmpty());

    env.advance(0.3);
    EXPECT_THAT(completions, ElementsAre(true));
    EXPECT_FALSE(sheet->hasAnimations());
    EXPECT_EQ(sheet->presentationFrame(), sheet->frame());
}

TEST_F(AnimationTest, ADelayHoldsTheStartAndRemovingTheAnimationEndsItUnfinished)
{
    auto toast = View::make(Rect { 100, 400, 175, 40 });
    std::vector<bool> completions;
    AnimationGroup::animate(1.0, [&] { toast->setAlpha(0); }, [&](bool finished) { completions.push_back(finished); }, 0.5);

    env.advance(0.5);
    EXPECT_DOUBLE_EQ(toast->presentationAlpha(), 1);
    env.advance(0.5);
    EXPECT_NEAR(toast->presentationAlpha(), 0.5, 1e-9);

    toast->removeAllAnimations();
    EXPECT_DOUBLE_EQ(toast->presentationAlpha(), 0);
    // The completion comes on the next turn, told the animation did not finish, and only once.
    EXPECT_THAT(completions, IsEmpty());
    env.pump();
    EXPECT_THAT(completions, ElementsAre(false));
    env.advance(5);
    EXPECT_THAT(completions, ElementsAre(false));
}

TEST_F(AnimationTest, TheCompletionRunsWhenTheViewIsGoneOrNothingChanged)
{
    int completions = 0;
    {
        auto gone = View::make(Rect { 0, 0, 10, 10 });
        AnimationGroup::animate(0.3, [&] { gone->setFrame({ 10, 0, 10, 10 }); }, [&](bool) { ++completions; });
    }
    AnimationGroup::animate(0.3, [] {}, [&](bool) { ++completions; });
    env.advance(0.3);
    EXPECT_EQ(completions, 2);
}
