#include "platform/testing/TestEnvironment.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

using namespace platform::ui;
using platform::testing::EnvironmentTest;

using AnchorsTest = EnvironmentTest;

TEST_F(AnchorsTest, PlacesRelativeToTheParentAndEarlierSiblings)
{
    auto card = View::make(Rect { 0, 0, 375, 200 });
    auto icon = View::make();
    icon->anchors().left(parent().left(), 15).top(parent().top(), 10).size({ 60, 60 });
    auto title = View::make();
    title->anchors().left(of(icon).right(), 10).right(parent().right(), -15).centerY(of(icon).centerY()).height(20);
    auto footer = View::make();
    footer->anchors().edges(parent(), { 0, 0, 0, 0 }).top(of(icon).bottom(), 8);
    auto badge = View::make();
    badge->anchors().center(of(icon)).width(parent().width(), 0.1).height(10);
    card->addSubview(icon);
    card->addSubview(title);
    card->addSubview(footer);
    card->addSubview(badge);

    card->layoutIfNeeded();
    EXPECT_EQ(icon->frame(), Rect(15, 10, 60, 60));
    EXPECT_EQ(title->frame(), Rect(85, 30, 275, 20));
    EXPECT_EQ(footer->frame(), Rect(0, 78, 375, 122));
    EXPECT_EQ(badge->frame(), Rect(26.25, 35, 37.5, 10));

    // A new parent size moves everything on the next pass.
    card->setFrame({ 0, 0, 320, 200 });
    card->layoutIfNeeded();
    EXPECT_EQ(title->frame(), Rect(85, 30, 220, 20));
}

TEST_F(AnchorsTest, AnAxisWithoutASizeTakesTheFittingSize)
{
    auto bar = View::make(Rect { 0, 0, 375, 44 });
    auto label = View::make<Label>();
    label->setText("礼包");
    label->anchors().right(parent().right(), -10).centerY(parent().centerY());
    bar->addSubview(label);
    bar->layoutIfNeeded();

    const Size fitting = label->sizeThatFits({ 0, 0 });
    EXPECT_GT(fitting.width, 0);
    EXPECT_DOUBLE_EQ(label->frame().width(), fitting.width);
    EXPECT_DOUBLE_EQ(label->frame().maxX(), 365);
    EXPECT_DOUBLE_EQ(label->frame().midY(), 22);
}
