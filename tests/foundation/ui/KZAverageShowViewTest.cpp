#include "foundation/ui/KZAverageShowView.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "tests/support/AppTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::ui;

namespace {

class KZAverageShowViewTest : public AppTest {
protected:
    KZAverageShowViewTest()
    {
        ui.boot(screen);
        strip->setFrame({ 20, 300, 300, 60 });
        screen->view()->addSubview(strip);
    }

    KZSubControlEntity entity(std::string name, std::string image)
    {
        return { name, image, false, [this, name, image] { tapped.push_back(name + image); } };
    }

    std::shared_ptr<ViewController> screen = std::make_shared<ViewController>();
    std::shared_ptr<KZAverageShowView> strip = View::make<KZAverageShowView>();
    platform::testing::UiDriver ui { env };
    std::vector<std::string> tapped;
};

} // namespace

TEST_F(KZAverageShowViewTest, ItemsShareTheStripEquallyAndATapRunsTheirOwnAction)
{
    strip->updateControlData({ entity("", "loading_btn_loading_QQ"), entity("游客", "home_login_btn_tourist"), entity("文字", "") });
    ui.pump();
    ASSERT_EQ(strip->itemCount(), 3u);
    for (std::size_t index = 0; index < 3; ++index) {
        EXPECT_EQ(strip->item(index).frame(), (Rect { 100.0 * static_cast<double>(index), 0, 100, 60 })) << index;
    }
    // No caption, no icon: each hides.
    EXPECT_TRUE(ui.findAll<Label>(&strip->item(0)).empty());
    EXPECT_TRUE(ui.findAll<ImageView>(&strip->item(2)).empty());
    EXPECT_NE(ui.findText("游客", &strip->item(1)), nullptr);

    ASSERT_TRUE(ui.tap(*ui.findIdentifier("home_login_btn_tourist")));
    ASSERT_TRUE(ui.tap(*ui.findIdentifier("loading_btn_loading_QQ")));
    ASSERT_TRUE(ui.tapText("文字"));
    EXPECT_EQ(tapped, (std::vector<std::string> { "游客home_login_btn_tourist", "loading_btn_loading_QQ", "文字" }));
}

TEST_F(KZAverageShowViewTest, NewDataReplacesTheItems)
{
    strip->updateControlData({ entity("", "loading_btn_loading_QQ"), entity("", "loading_btn_loading_wechat") });
    strip->updateControlData({ entity("", "home_login_btn_tourist") });
    ui.pump();
    ASSERT_EQ(strip->itemCount(), 1u);
    EXPECT_EQ(strip->subviews().size(), 1u);
    EXPECT_EQ(strip->item(0).frame().width(), 300);
    EXPECT_EQ(ui.findIdentifier("loading_btn_loading_QQ"), nullptr);
}
