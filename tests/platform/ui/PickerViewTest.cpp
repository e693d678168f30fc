#include "platform/testing/UiDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ViewController.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

using namespace platform::ui;
using platform::testing::EnvironmentTest;
using platform::testing::UiDriver;

namespace {

// A picker of three columns of letters with their own row counts, on a plain screen, reporting each
// turn a person makes.
class PickerViewTest : public EnvironmentTest {
protected:
    void SetUp() override
    {
        screen = std::make_shared<ViewController>();
        ui.boot(screen);
        picker = View::make<PickerView>(Rect { 0, 100, 300, 210 });
        picker->numberOfComponents = [this] { return static_cast<int>(rows.size()); };
        picker->numberOfRows = [this](int component) { return rows[static_cast<std::size_t>(component)]; };
        picker->rowHeightForComponent = [](int) { return 30.0; };
        picker->titleForRow = [](int row, int component) { return std::string(1, static_cast<char>('a' + component)) + std::to_string(row); };
        picker->onDidSelectRow = [this](PickerView&, int row, int component) { turns.emplace_back(component, row); };
        screen->view()->addSubview(picker);
        ui.pump();
    }

    std::string shownText(int row, int component)
    {
        auto* label = dynamic_cast<Label*>(picker->viewForRowShown(row, component));
        return label ? label->text() : std::string();
    }

    std::vector<int> rows { 5, 40, 1 };
    std::vector<std::pair<int, int>> turns;
    std::shared_ptr<ViewController> screen;
    std::shared_ptr<PickerView> picker;
    UiDriver ui { env };
};

} // namespace

TEST_F(PickerViewTest, ColumnsStandSideBySideWithTheFirstRowsOnTheBand)
{
    ASSERT_EQ(picker->componentCount(), 3);
    EXPECT_EQ(picker->selectedRow(0), 0);
    EXPECT_EQ(shownText(0, 1), "b0");
    // The selected row lies across the middle; far rows are not made at all.
    const Rect row = picker->viewForRowShown(0, 1)->frame();
    EXPECT_DOUBLE_EQ(row.midY(), 105);
    EXPECT_EQ(picker->viewForRowShown(30, 1), nullptr);
    EXPECT_LT(picker->rectForComponent(0).maxX(), picker->rectForComponent(1).minX());

    picker->widthForComponent = [](int component) { return component == 0 ? 120.0 : 60.0; };
    picker->reloadAllComponents();
    EXPECT_DOUBLE_EQ(picker->rectForComponent(0).size.width, 120);
    // The group is centred: 120 + 60 + 60 and two gaps.
    EXPECT_DOUBLE_EQ(picker->rectForComponent(0).minX(), (300 - 240 - 2 * PickerView::columnSpacing) / 2);
}

TEST_F(PickerViewTest, DragsWheelsAndTapsTurnAColumnAndReportIt)
{
    // Pulled up by three rows: later rows come to the band.
    ASSERT_TRUE(ui.drag(*picker->viewForRowShown(0, 1), 0, -90));
    EXPECT_EQ(picker->selectedRow(1), 3);
    // A pull past the end stops on the last row.
    ASSERT_TRUE(ui.drag(*picker->viewForRowShown(0, 0), 0, -400));
    EXPECT_EQ(picker->selectedRow(0), 4);
    // A tap on a row in sight turns to it.
    ASSERT_TRUE(ui.tap(*picker->viewForRowShown(1, 1)));
    EXPECT_EQ(picker->selectedRow(1), 1);
    // A one-row column cannot turn, and reports nothing.
    ASSERT_TRUE(ui.drag(*picker->viewForRowShown(0, 2), 0, -60));
    EXPECT_EQ(picker->selectedRow(2), 0);
    EXPECT_THAT(turns, ::testing::ElementsAre(std::pair(1, 3), std::pair(0, 4), std::pair(1, 1)));
}

TEST_F(PickerViewTest, CodeSelectionsReloadsAndReuseReportNothing)
{
    picker->selectRow(25, 1, false);
    EXPECT_EQ(picker->selectedRow(1), 25);
    EXPECT_EQ(shownText(25, 1), "b25");
    picker->selectRow(99, 1, true);
    EXPECT_EQ(picker->selectedRow(1), 39);
    // Animated, the model is there at once.
    EXPECT_EQ(picker->viewForRowShown(39, 1)->frame().midY(), 105);
    ui.advance(PickerView::selectionAnimationDuration);

    // Fewer rows: the selection moves to the last one; views are asked afresh.
    rows = { 5, 3 };
    picker->titleForRow = [](int row, int) { return "new" + std::to_string(row); };
    picker->reloadComponent(1);
    EXPECT_EQ(picker->selectedRow(1), 2);
    EXPECT_EQ(shownText(2, 1), "new2");
    EXPECT_EQ(picker->componentCount(), 3);
    picker->reloadAllComponents();
    EXPECT_EQ(picker->componentCount(), 2);
    EXPECT_EQ(shownText(0, 0), "new0");
    EXPECT_EQ(picker->selectedRow(2), -1);

    // A reused view comes back to the maker of row views.
    int reused = 0;
    picker->viewForRow = [&](PickerView&, int row, int, std::shared_ptr<View> reusing) {
        auto label = std::dynamic_pointer_cast<Label>(reusing);
        reused += label ? 1 : 0;
        if (!label)
            label = View::make<Label>();
        label->setText("v" + std::to_string(row));
        return label;
    };
    picker->reloadAllComponents();
    EXPECT_GT(reused, 0);
    EXPECT_EQ(shownText(0, 0), "v0");
    EXPECT_TRUE(turns.empty());

    // No rows at all: nothing selected, a drag does nothing.
    rows = { 0 };
    picker->reloadAllComponents();
    EXPECT_EQ(picker->selectedRow(0), -1);
    EXPECT_TRUE(picker->turnComponent(0, 1));
    EXPECT_FALSE(picker->turnComponent(3, 1));
    EXPECT_TRUE(turns.empty());
}
