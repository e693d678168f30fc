/*
 * Drives the wheel picker sheet through its region, free list, date and time modes, from showing
 * it to the texts it reports. show() keeps the sheet and gives it a block that appends to one
 * shared list, so a test that confirms several sheets finds their reports there in order. turn()
 * and confirm() act on the sheet shown last. The date and time modes start at the wall clock, so a
 * test must fix the date before it shows them.
 */
#include "mine/MBZPickerView.h"
#include "platform/core/Bundle.h"
#include "platform/core/WallClock.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/AppTest.h"

#include <gmock/gmock.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

using namespace platform::ui;
using ::testing::ElementsAre;

namespace {

// Each province holds a one-element array whose object maps cities to districts. The type is
// ordered_json because plain json sorts its keys: by byte order 安徽省 would come before 浙江省, and the
// tests expect the written order.
const nlohmann::ordered_json smallRegions = nlohmann::ordered_json::parse(R"({
    "浙江省": [ { "杭州市": ["西湖区", "上城区"], "宁波市": ["海曙区"] } ],
    "安徽省": [ { "合肥市": ["蜀山区", "包河区"], "芜湖市": ["镜湖区", "弋江区"] } ]
})");

// Local noon of a day, so that the date is that day wherever the test runs.
double noonOf(int year, int month, int day)
{
    std::tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_min = 34;
    local.tm_sec = 56;
    // A negative flag lets mktime work out whether summer time applies; 0 would shift noon by an
    // hour in summer where it does.
    local.tm_isdst = -1;
    return static_cast<double>(std::mktime(&local)) * 1000;
}

class PickerSheetTest : public AppTest {
protected:
    PickerSheetTest()
    {
        ui.boot(std::make_shared<ViewController>());
    }

    // Shows the sheet and lets its slide end, recording what it reports.
    void show(const std::shared_ptr<MBZPickerView>& picker)
    {
        sheet = picker;
        sheet->block = [this](const std::vector<std::string>& texts) { reports.push_back(texts); };
        sheet->showPickerView();
        ui.advance(MBZPickerView::animationDuration);
    }

    // turnComponent wants a distance, not a target: from row 2 to row 0 it is given -2, and a turn
    // to the present row is a move of 0. A failed ASSERT leaves only this helper, not the test
    // that called it.
    void turn(int component, int row)
    {
        const int selected = sheet->pickerView->selectedRow(component);
        ASSERT_TRUE(sheet->pickerView->turnComponent(component, row - selected));
    }

    // The bare texts of a column, such as "2023", where shown() reads the row's label, "2023年".
    // The component must be a prepared column.
    std::vector<std::string> column(int component) { return sheet->dataArr[static_cast<std::size_t>(component)]; }

    // Gives a text that no row uses when the wheel has no label there, so a failed comparison
    // tells a missing row from a wrong one.
    std::string shown(int row, int component)
    {
        auto* label = dynamic_cast<Label*>(sheet->pickerView->viewForRowShown(row, component));
        return label ? label->text() : "(not shown)";
    }

    void confirm()
    {
        ASSERT_TRUE(ui.tap(*sheet->sureBtn));
        ui.advance(MBZPickerView::animationDuration);
    }

    void fixDate(int year, int month, int day) { platform::core::WallClock::current().setMillisecondsSince1970(noonOf(year, month, day)); }

    platform::testing::UiDriver ui { env };
    std::shared_ptr<MBZPickerView> sheet;
    std::vector<std::vector<std::string>> reports;
};

} // namespace

TEST_F(PickerSheetTest, TheSheetSlidesUpWithItsBarAndHidesByCancelOrTheDimAreaWithoutReporting)
{
    show(MBZPickerView::initWithTitle("省市区", smallRegions));
    const Rect screen = ui.window().bounds();
    EXPECT_EQ(sheet->frame(), (Rect { 0, screen.height() - 250, screen.width(), 250 }));
    EXPECT_EQ(sheet->font, 24);
    EXPECT_EQ(sheet->span, 1);
    EXPECT_EQ(sheet->rowHeight, 44);
    EXPECT_NE(ui.findText("省市区"), nullptr);
    EXPECT_EQ(sheet->cancelBtn->currentTitle(), "取消");
    EXPECT_EQ(sheet->sureBtn->currentTitle(), "确定");
    EXPECT_DOUBLE_EQ(sheet->bgView->alpha(), 0.25);
    EXPECT_EQ(sheet->bgView->superview(), sheet->superview());
    EXPECT_DOUBLE_EQ(sheet->pickerView->rectForComponent(0).width(), screen.width() / 3);

    ASSERT_TRUE(ui.tap(*sheet->cancelBtn));
    // Hiding fades and slides for 0.3 s, then takes both away.
    EXPECT_NE(sheet->superview(), nullptr);
    ui.advance(MBZPickerView::animationDuration);
    EXPECT_EQ(sheet->superview(), nullptr);
    EXPECT_EQ(sheet->bgView->superview(), nullptr);

    // Shown again, it starts afresh and stays transparent while it slides.
    turn(0, 1);
    // The turn just made left the hidden sheet on the second province, so the first rows expected
    // below prove a reset.
    sheet->showPickerView();
    EXPECT_DOUBLE_EQ(sheet->alpha(), 0);
    EXPECT_EQ(sheet->timeMutArr, (std::vector<std::string> { "浙江省", "杭州市", "西湖区" }));
    EXPECT_EQ(sheet->pickerView->selectedRow(0), 0);
    ui.advance(MBZPickerView::animationDuration);
    EXPECT_DOUBLE_EQ(sheet->alpha(), 1);
    // The sheet covers only the lowest 250, so a point near the top left corner falls on the dim
    // area.
    ASSERT_TRUE(ui.tapAt({ 10, 10 }));
    ui.advance(MBZPickerView::animationDuration);
    EXPECT_EQ(sheet->superview(), nullptr);
    EXPECT_TRUE(reports.empty());
}

TEST_F(PickerSheetTest, RegionColumnsFollowTheChosenProvinceAndCityInFileOrder)
{
    show(MBZPickerView::initWithTitle("省市区", smallRegions));
    EXPECT_THAT(column(0), ElementsAre("浙江省", "安徽省"));
    EXPECT_THAT(column(1), ElementsAre("杭州市", "宁波市"));
    EXPECT_THAT(column(2), ElementsAre("西湖区", "上城区"));

    turn(1, 1);
    EXPECT_THAT(column(2), ElementsAre("海曙区"));
    EXPECT_EQ(sheet->timeMutArr, (std::vector<std::string> { "浙江省", "宁波市", "海曙区" }));
    // The city stays on row 1 here, so its return to row 0 after the province turns is a real
    // move.
    turn(2, 0);
    turn(0, 1);
    // A new province starts again on its first city and district, in the wheel too.
    EXPECT_THAT(column(1), ElementsAre("合肥市", "芜湖市"));
    EXPECT_EQ(sheet->pickerView->selectedRow(1), 0);
    EXPECT_EQ(shown(0, 1), "合肥市");
    EXPECT_EQ(sheet->timeMutArr, (std::vector<std::string> { "安徽省", "合肥市", "蜀山区" }));
    turn(1, 1);
    turn(2, 1);
    confirm();
    EXPECT_THAT(reports, ElementsAre(ElementsAre("安徽省", "芜湖市", "弋江区")));
    EXPECT_EQ(sheet->superview(), nullptr);
}

TEST_F(PickerSheetTest, TheShippedRegionDataReadsInFileOrderWithADistrictForEveryCity)
{
    const auto regions = platform::core::Bundle::current().propertyListForResource("Address.plist");
    ASSERT_TRUE(regions.has_value());
    ASSERT_TRUE(MBZPickerView::isRegionData(*regions));
    EXPECT_EQ(regions->size(), 34u);
    std::vector<std::string> provinces;
    std::size_t cities = 0;
    std::size_t districts = 0;
    // value[0] may be read because isRegionData was asserted first; a province with an empty array
    // is refused there.
    for (const auto& [province, value] : regions->items()) {
        provinces.push_back(province);
        cities += value[0].size();
        for (const auto& [city, areas] : value[0].items())
            districts += areas.size();
    }
    EXPECT_THAT(std::vector(provinces.begin(), provinces.begin() + 3), ElementsAre("北京市", "天津市", "河北省"));
    EXPECT_THAT(std::vector(provinces.end() - 3, provinces.end()), ElementsAre("香港特别行政区", "澳门特别行政区", "台湾省"));
    EXPECT_EQ(cities, 367u);
    EXPECT_EQ(districts, 3439u);

    show(MBZPickerView::initWithTitle("省市区", *regions));
    confirm();
    EXPECT_THAT(reports, ElementsAre(ElementsAre("北京市", "市辖区", "东城区")));
}

TEST_F(PickerSheetTest, BrokenRegionDataAndEmptyColumnsReportNothingAndOnlyHide)
{
    // In order: no province, a province without its city object, a city without districts, a text
    // in place of the array, and an array in place of the provinces.
    const nlohmann::ordered_json broken[] = {
        nlohmann::ordered_json::object(),
        nlohmann::ordered_json::parse(R"({"浙江省": []})"),
        nlohmann::ordered_json::parse(R"({"浙江省": [ {"杭州市": []} ]})"),
        nlohmann::ordered_json::parse(R"({"浙江省": "杭州市"})"),
        nlohmann::ordered_json::array(),
    };
    for (const auto& data : broken) {
        SCOPED_TRACE(data.dump());
        EXPECT_FALSE(MBZPickerView::isRegionData(data));
        show(MBZPickerView::initWithTitle("省市区", data));
        turn(0, 0);
        confirm();
        EXPECT_TRUE(reports.empty());
        EXPECT_EQ(sheet->superview(), nullptr);
    }
    // One empty column is enough to hold back the whole report, even though the other has "a"
    // chosen.
    show(MBZPickerView::initWithTitle("选择", MBZPickerView::freeLists, nlohmann::json::parse(R"([["a"], []])")));
    confirm();
    show(MBZPickerView::initWithTitle("选择", MBZPickerView::freeLists, nlohmann::json::array()));
    confirm();
    EXPECT_TRUE(reports.empty());
}

TEST_F(PickerSheetTest, FreeListsGiveAColumnPerListOrOneForAFlatListWithTextForms)
{
    show(MBZPickerView::initWithTitle("选择", MBZPickerView::freeLists, nlohmann::json::parse(R"(["甲", 2, true])")));
    EXPECT_EQ(sheet->dataArr.size(), 1u);
    EXPECT_EQ(shown(1, 0), "2");
    EXPECT_DOUBLE_EQ(sheet->pickerView->rectForComponent(0).width(), ui.window().bounds().width() / 2);
    turn(0, 1);
    confirm();

    show(MBZPickerView::initWithTitle("选择", MBZPickerView::freeLists, nlohmann::json::parse(R"([["a", "b"], ["c"]])")));
    turn(0, 1);
    confirm();
    // A list that mixes lists and texts ends its columns at the first text and adds itself whole.
    show(MBZPickerView::initWithTitle("选择", MBZPickerView::freeLists, nlohmann::json::parse(R"([["a"], "b"])")));
    EXPECT_EQ(sheet->dataArr.size(), 2u);
    confirm();
    // The last report traced: ["a"] gives the first column, "b" ends the columns, and the whole
    // list becomes the second, whose first entry is written as JSON text.
    EXPECT_THAT(reports, ElementsAre(ElementsAre("2"), ElementsAre("b", "c"), ElementsAre("a", "[\"a\"]")));
}

TEST_F(PickerSheetTest, FullDatesOfferTheSpanOfYearsAndTheDaysOfTheChosenMonth)
{
    fixDate(2023, 3, 31);
    show(MBZPickerView::initWithTitle("日期", MBZPickerView::fullDateAndTime));
    EXPECT_THAT(column(0), ElementsAre("2022", "2023", "2024"));
    EXPECT_EQ(sheet->timeMutArr, (std::vector<std::string> { "2023", "03", "31", "12", "34", "56" }));
    EXPECT_EQ(shown(1, 0), "2023年");
    EXPECT_EQ(shown(30, 2), "31日");
    EXPECT_EQ(column(2).size(), 31u);

    // April has 30 days: the 31st becomes the 30th, shown and reported.
    turn(1, 3);
    EXPECT_EQ(column(2).size(), 30u);
    EXPECT_EQ(sheet->timeMutArr[2], "30");
    EXPECT_EQ(sheet->pickerView->selectedRow(2), 29);
    // February of a common year, then of the leap year.
    turn(1, 1);
    EXPECT_EQ(column(2).size(), 28u);
    EXPECT_EQ(sheet->timeMutArr[2], "28");
    turn(0, 2);
    EXPECT_EQ(column(2).size(), 29u);
    // Row 28 is the 29th, a day that February has only in the leap year; going back to 2022 must
    // pull it to the 28th.
    turn(2, 28);
    turn(0, 0);
    EXPECT_EQ(sheet->timeMutArr[2], "28");
    // A longer month does not bring the earlier 31st back: the day stays the 28th.
    turn(1, 0);
    EXPECT_EQ(column(2).size(), 31u);
    EXPECT_EQ(column(2).front(), "01");
    confirm();
    EXPECT_THAT(reports, ElementsAre(ElementsAre("2022", "01", "28", "12", "34", "56")));

    // A wider span, and a negative one counting as none.
    sheet = MBZPickerView::initWithTitle("日期", MBZPickerView::fullDateAndTime);
    // Set before showing, which builds the columns: three years either side of 2023 make seven.
    sheet->span = 3;
    show(sheet);
    EXPECT_EQ(column(0).size(), 7u);
    // Showing the sheet again rebuilds the columns, so the new span takes effect without a new
    // sheet.
    sheet->span = -2;
    sheet->showPickerView();
    EXPECT_THAT(column(0), ElementsAre("2023"));
}

TEST_F(PickerSheetTest, DateTimeTimeAndTwoTimesStartAtTheClockAndShowTheirPatterns)
{
    // The year before 2022 has 365 days, the one before 2025 has 366.
    const struct {
        int year;
        // Days from the first of the year before to the end of the year after: 365 + 365 + 365 for
        // 2022, and 366 + 365 + 365 for 2025.
        std::size_t dates;
        int daysBefore;
    } years[] = { { 2022, 1095, 365 }, { 2025, 1096, 366 } };
    for (const auto& test : years) {
        fixDate(test.year, 6, 15);
        show(MBZPickerView::initWithTitle("时间", MBZPickerView::dateAndTime));
        EXPECT_EQ(column(0).size(), test.dates);
        EXPECT_EQ(sheet->timeMutArr[0], std::to_string(test.year) + "-06-15");
        // 15 June is preceded by 31 + 28 + 31 + 30 + 31 + 14 = 165 days of a common year, and the
        // days of the year before come first.
        EXPECT_EQ(sheet->pickerView->selectedRow(0), test.daysBefore + 165);
        EXPECT_EQ(shown(12, 1), "12:");
        EXPECT_EQ(shown(34, 2), "34:");
        EXPECT_EQ(shown(56, 3), "56");
        const double width = ui.window().bounds().width();
        // The width is cut to whole points before it becomes text: 375 wide would give 168.75 and
        // so "168.00".
        EXPECT_EQ(sheet->widthArr[0], std::to_string(static_cast<int>(width * 0.45)) + ".00");
        confirm();
        EXPECT_THAT(reports.back(), ElementsAre(std::to_string(test.year) + "-06-15", "12", "34", "56"));
    }

    show(MBZPickerView::initWithTitle("时间", MBZPickerView::time));
    EXPECT_EQ(sheet->timeMutArr, (std::vector<std::string> { "12", "34", "56" }));
    EXPECT_EQ(shown(12, 0), "12:");

    show(MBZPickerView::initWithTitle("时段", MBZPickerView::twoTimes));
    turn(2, 18);
    turn(3, 0);
    auto* hour = dynamic_cast<Label*>(sheet->pickerView->viewForRowShown(12, 0));
    auto* minute = dynamic_cast<Label*>(sheet->pickerView->viewForRowShown(34, 1));
    ASSERT_TRUE(hour && minute);
    EXPECT_EQ(hour->text(), "12:");
    // The hour leans right and the minute left, so that the two meet as one time.
    EXPECT_EQ(hour->textAlignment(), platform::graphics::TextAlignment::right);
    EXPECT_EQ(minute->textAlignment(), platform::graphics::TextAlignment::left);
    confirm();
    EXPECT_THAT(reports.back(), ElementsAre("12", "34", "18", "00"));

    // Another mode prepares nothing and has no width.
    show(MBZPickerView::initWithTitle("其他", 9));
    EXPECT_TRUE(sheet->dataArr.empty());
    EXPECT_EQ(sheet->widthForComponent(0), 0);
}
