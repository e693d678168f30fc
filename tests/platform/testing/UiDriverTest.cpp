#include "platform/graphics/Image.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace platform::ui;
using platform::core::DeviceProfile;
using platform::testing::EnvironmentTest;
using platform::testing::UiDriver;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

std::shared_ptr<Label> label(const std::string& text, Rect frame)
{
    auto made = View::make<Label>(frame);
    made->setText(text);
    return made;
}

// A screen with a card of two labels, a hidden label, a faded-out label and a field.
class UiDriverTest : public EnvironmentTest {
protected:
    void boot(const DeviceProfile& profile = DeviceProfile::homeIndicator())
    {
        screen = std::make_shared<ViewController>();
        ui.boot(screen, profile);
        card = View::make(Rect { 0, 100, 375, 200 });
        card->setTag(7);
        card->addSubview(label("王者荣耀", { 15, 10, 200, 20 }));
        card->addSubview(label("礼包 3 个", { 15, 40, 200, 20 }));
        auto hidden = label("隐藏", { 15, 70, 200, 20 });
        hidden->setHidden(true);
        hidden->setTag(9);
        card->addSubview(hidden);
        auto faded = label("淡出", { 15, 100, 200, 20 });
        faded->setAlpha(0);
        card->addSubview(faded);
        screen->view()->addSubview(card);
        field = View::make<TextField>(Rect { 15, 400, 345, 40 });
        field->setPlaceholder("请输入账号");
        field->setAccessibilityIdentifier("account");
        screen->view()->addSubview(field);
        ui.pump();
    }

    UiDriver ui { env };
    std::shared_ptr<ViewController> screen;
    std::shared_ptr<View> card;
    std::shared_ptr<TextField> field;
};

} // namespace

TEST_F(UiDriverTest, BootsOnTheChosenDeviceProfile)
{
    boot(DeviceProfile::classic());
    EXPECT_EQ(ui.window().bounds(), (Rect { 0, 0, 375, 667 }));
    EXPECT_EQ(screen->view()->safeAreaInsets(), (EdgeInsets { 20, 0, 0, 0 }));
    EXPECT_EQ(ui.topScreen(), screen.get());
}

TEST_F(UiDriverTest, FindsVisibleViewsByTextClassTagAndName)
{
    boot();
    EXPECT_NE(ui.findText("王者荣耀"), nullptr);
    EXPECT_EQ(ui.findText("王者"), nullptr);
    EXPECT_NE(ui.findTextContaining("礼包"), nullptr);
    // Hidden and fully transparent views cannot be read.
    EXPECT_EQ(ui.findText("隐藏"), nullptr);
    EXPECT_EQ(ui.findText("淡出"), nullptr);
    EXPECT_THAT(ui.visibleTexts(card.get()), ElementsAre("王者荣耀", "礼包 3 个"));

    EXPECT_EQ(ui.findAll<Label>(card.get()).size(), 2u);
    EXPECT_EQ(ui.findAll<Label>(card.get(), false).size(), 4u);
    EXPECT_EQ(ui.find<TextField>(), field.get());
    EXPECT_EQ(ui.find<TextField>(card.get()), nullptr);
    EXPECT_EQ(ui.findText("请输入账号", card.get()), nullptr);

    EXPECT_EQ(ui.findTag(7), card.get());
    // Tags and names find a view whether it shows or not.
    ASSERT_NE(ui.findTag(9), nullptr);
    EXPECT_EQ(ui.findTag(9)->visibleText(), "隐藏");
    EXPECT_EQ(ui.findIdentifier("account"), field.get());
}

TEST_F(UiDriverTest, ClearDeletesLikeTheBackspaceKeyAndFailsWhenTheFieldRefuses)
{
    boot();
    ASSERT_TRUE(ui.type(*field, "ab😀"));
    int changes = 0;
    field->setOnEditingChanged([&] { ++changes; });
    ASSERT_TRUE(ui.clear(*field));
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(changes, 3);

    field->setText("固定");
    field->setShouldChangeCharacters([](auto, const std::string&) { return false; });
    EXPECT_FALSE(ui.clear(*field));
    EXPECT_EQ(field->text(), "固定");
}

TEST_F(UiDriverTest, AFingerCannotTapWhatIsOffScreenOrUnderAnotherView)
{
    boot();
    auto below = View::make<Button>(Rect { 0, 900, 100, 40 });
    below->setTitle("屏幕外");
    screen->view()->addSubview(below);
    const auto offScreen = ui.tap(*below);
    EXPECT_FALSE(offScreen);
    EXPECT_THAT(offScreen.message(), HasSubstr("off screen"));

    auto covered = View::make<Button>(Rect { 20, 500, 100, 40 });
    covered->setTitle("被挡住");
    int taps = 0;
    covered->addAction([&] { ++taps; });
    screen->view()->addSubview(covered);
    screen->view()->addSubview(View::make(Rect { 0, 480, 375, 100 }));
    const auto underneath = ui.tap(*covered);
    EXPECT_FALSE(underneath);
    EXPECT_THAT(underneath.message(), HasSubstr("covered"));
    EXPECT_EQ(taps, 0);
}

TEST_F(UiDriverTest, OverlaysOutlineAndScreenshotShowTheWindow)
{
    boot();
    EXPECT_TRUE(ui.overlays().empty());
    auto toast = label("已复制", { 120, 380, 135, 40 });
    toast->setBackgroundColor(Color::black(0.7));
    ui.window().addSubview(toast);
    EXPECT_THAT(ui.overlays(), ElementsAre(toast.get()));

    const std::string outline = ui.outline();
    EXPECT_THAT(outline, HasSubstr("Label (120,380 135x40) \"已复制\""));
    EXPECT_THAT(outline, HasSubstr("\"隐藏\" tag=9 hidden"));
    EXPECT_THAT(outline, HasSubstr("id=account"));

    const auto path = env.folder() / "window.png";
    ASSERT_TRUE(ui.screenshot(path));
    const auto shot = platform::graphics::Image::fromFile(path);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->pixelWidth(), 375 * 3);
    EXPECT_EQ(shot->pixelHeight(), 812 * 3);
}

TEST_F(UiDriverTest, ATextThatTakesNoTouchesHandsThemToTheControlOfItsScreenUnderIt)
{
    boot();
    // A settings row: a white button with a label laid over it.
    auto row = View::make<Button>(Rect { 0, 300, 375, 60 });
    row->setBackgroundColor(Color::white());
    int taps = 0;
    row->addAction([&] { ++taps; });
    screen->view()->addSubview(row);
    auto account = label("wanjia2024", { 20, 310, 200, 40 });
    screen->view()->addSubview(account);
    ASSERT_TRUE(ui.tapText("wanjia2024"));
    EXPECT_EQ(taps, 1);

    // A pop-up over the screen still covers the row, whether the key window or another screen holds it.
    auto sheet = View::make(Rect { 0, 200, 375, 300 });
    sheet->setBackgroundColor(Color::white());
    sheet->setUserInteractionEnabled(true);
    auto sheetButton = View::make<Button>(Rect { 0, 0, 375, 300 });
    sheetButton->setBackgroundColor(Color::white());
    sheet->addSubview(sheetButton);
    ui.window().addSubview(sheet);
    const auto covered = ui.tapText("wanjia2024");
    EXPECT_FALSE(covered);
    EXPECT_THAT(covered.message(), HasSubstr("covered"));
    EXPECT_EQ(taps, 1);
}

TEST_F(UiDriverTest, ATextOverItsRowsCardSelectsTheRow)
{
    boot();
    // A list row drawn as a card with a title over it: a finger on the title lands on the card, which
    // hands the touch up to its row.
    auto table = View::make<TableView>(Rect { 0, 300, 375, 300 });
    table->numberOfRows = [](int) { return 1; };
    table->heightForRow = [](IndexPath) { return 60.0; };
    table->cellForRow = [](TableView&, IndexPath) {
        auto cell = View::make<TableViewCell>("card");
        auto cardView = View::make(Rect { 10, 0, 355, 60 });
        cardView->setBackgroundColor(Color::white());
        cell->contentView().addSubview(cardView);
        cell->contentView().addSubview(label("一篇文章", { 20, 20, 200, 20 }));
        return cell;
    };
    int selected = 0;
    table->onDidSelectRow = [&](TableView&, IndexPath) { ++selected; };
    screen->view()->addSubview(table);
    table->reloadData();
    ASSERT_TRUE(ui.tapText("一篇文章"));
    EXPECT_EQ(selected, 1);

    // A view of the screen laid over the row still covers it.
    auto banner = View::make(Rect { 0, 300, 375, 60 });
    banner->setBackgroundColor(Color::white());
    screen->view()->addSubview(banner);
    const auto covered = ui.tapText("一篇文章");
    EXPECT_FALSE(covered);
    EXPECT_EQ(selected, 1);
}
