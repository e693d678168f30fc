#include "platform/testing/UiDriver.h"
#include "platform/ui/BannerCarousel.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace platform::ui;
using platform::testing::EnvironmentTest;
using platform::testing::UiDriver;
using ::testing::ElementsAre;

namespace {

// A 300 x 150 carousel whose pages are labels "banner N", counted as they are made.
class BannerCarouselTest : public EnvironmentTest {
protected:
    void SetUp() override
    {
        screen = std::make_shared<ViewController>();
        ui.boot(screen);
        carousel = View::make<BannerCarousel>(Rect { 0, 100, 300, 150 });
        carousel->numberOfPages = [this] { return pages; };
        carousel->pageForIndex = [this](int index, std::shared_ptr<View> reusable) {
            auto label = std::dynamic_pointer_cast<Label>(reusable);
            if (!label) {
                label = View::make<Label>();
                label->setUserInteractionEnabled(true);
                ++pagesMade;
            }
            label->setText("banner " + std::to_string(index));
            return label;
        };
        carousel->onTapPage = [this](int index) { taps.push_back(index); };
        screen->view()->addSubview(carousel);
    }

    void load(int count, double interval = 2.0, bool loops = true)
    {
        pages = count;
        carousel->setLoops(loops);
        carousel->setAutoScrollInterval(interval);
        carousel->reloadData();
        ui.pump();
    }

    std::shared_ptr<ViewController> screen;
    UiDriver ui { env };
    std::shared_ptr<BannerCarousel> carousel;
    int pages { 0 };
    int pagesMade { 0 };
    std::vector<int> taps;
};

} // namespace

TEST_F(BannerCarouselTest, AutoScrollMovesOnAPageEveryIntervalAndGoesRound)
{
    load(3);
    std::vector<int> seen;
    for (int tick = 0; tick < 4; ++tick) {
        ui.advance(2.0);
        seen.push_back(carousel->currentIndex());
    }
    EXPECT_THAT(seen, ElementsAre(1, 2, 0, 1));
    // After going round it rests in the middle copy, so it can go round again either way.
    EXPECT_EQ(carousel->contentOffset().x, (3 + 1) * 300);
    EXPECT_NE(ui.findText("banner 1", carousel.get()), nullptr);
    EXPECT_LE(pagesMade, 3) << "pages that scrolled out were reused";
}

TEST_F(BannerCarouselTest, WithoutLoopingAutoScrollGoesBackToTheFirstPage)
{
    load(2, 1.5, false);
    ui.advance(1.5);
    EXPECT_EQ(carousel->currentIndex(), 1);
    ui.advance(1.5);
    EXPECT_EQ(carousel->currentIndex(), 0);
    ASSERT_TRUE(ui.drag(*carousel, 200, 0));
    EXPECT_EQ(carousel->currentIndex(), 0) << "nothing before the first page";
}

TEST_F(BannerCarouselTest, OnePageOrNoneHasNoTimer)
{
    for (int count : { 1, 0 }) {
        load(count);
        EXPECT_FALSE(carousel->isAutoScrolling());
        ui.advance(10);
        EXPECT_EQ(carousel->currentIndex(), 0);
        EXPECT_FALSE(ui.drag(*carousel, -200, 0)) << "a lone page does not move";
    }
    load(2);
    EXPECT_TRUE(carousel->isAutoScrolling());
}

TEST_F(BannerCarouselTest, ADragPausesAutoScrollUntilItHasSettled)
{
    load(3);
    ui.advance(1.5);
    ASSERT_TRUE(ui.drag(*carousel, -200, 0));
    EXPECT_EQ(carousel->currentIndex(), 1);

    // The tick due at 2 s was put off: a full interval runs from the end of the drag.
    ui.advance(0.5);
    EXPECT_EQ(carousel->currentIndex(), 1);
    ui.advance(1.4);
    EXPECT_EQ(carousel->currentIndex(), 1);
    ui.advance(0.1);
    EXPECT_EQ(carousel->currentIndex(), 2);
}

TEST_F(BannerCarouselTest, OutOfTheWindowAutoScrollRestsAndComesBackWithAFullInterval)
{
    load(3);
    ui.advance(2.0);
    ASSERT_EQ(carousel->currentIndex(), 1);
    // Its tab left for another: no page moves in, so none loads a picture no one sees.
    carousel->removeFromSuperview();
    EXPECT_FALSE(carousel->isAutoScrolling());
    ui.advance(10);
    EXPECT_EQ(carousel->currentIndex(), 1);

    ui.advance(1.0);
    screen->view()->addSubview(carousel);
    EXPECT_TRUE(carousel->isAutoScrolling());
    ui.advance(1.9);
    EXPECT_EQ(carousel->currentIndex(), 1);
    ui.advance(0.1);
    EXPECT_EQ(carousel->currentIndex(), 2);
}

TEST_F(BannerCarouselTest, DragsGoRoundBothWaysWhenLooping)
{
    load(3, 0);
    ASSERT_TRUE(ui.drag(*carousel, 200, 0));
    EXPECT_EQ(carousel->currentIndex(), 2);
    ASSERT_TRUE(ui.drag(*carousel, -200, 0));
    ASSERT_TRUE(ui.drag(*carousel, -200, 0));
    EXPECT_EQ(carousel->currentIndex(), 1);
}

TEST_F(BannerCarouselTest, ATapReportsTheIndexOfThePageUnderTheFinger)
{
    load(3, 0);
    ASSERT_TRUE(ui.tapText("banner 0"));
    carousel->scrollToIndex(2, false);
    ASSERT_TRUE(ui.tapText("banner 2"));
    EXPECT_THAT(taps, ElementsAre(0, 2));
}

TEST_F(BannerCarouselTest, NarrowPagesPeekAtTheSidesAndPageByTheirStride)
{
    carousel->setPageSize({ 240, 120 });
    carousel->setPageSpacing(10);
    load(4, 0, false);

    std::vector<std::string> shown;
    for (View* page : carousel->visiblePages())
        shown.push_back(page->visibleText());
    EXPECT_THAT(shown, ElementsAre("banner 0", "banner 1"));
    EXPECT_EQ(carousel->visiblePages().front()->frameInWindow(), (Rect { 30, 115, 240, 120 }));

    ASSERT_TRUE(ui.drag(*carousel, -100, 0));
    EXPECT_EQ(carousel->currentIndex(), 1);
    EXPECT_EQ(carousel->visiblePages()[1]->frameInWindow().x(), 30);
    // The peeking neighbour on the right takes its own taps.
    ui.window().sendTap({ 290, 175 });
    EXPECT_THAT(taps, ElementsAre(2));
}
