/*
 * Builds a bottom sheet around a wheel whose closures read the sheet's columns live, so a change
 * to the columns shows only after a reload. A factory makes the sheet and lays out its views;
 * showing it then fills or rereads the columns, adds the dimmed background and the sheet to the
 * key window and slides the sheet up. Turning a column updates the selected texts and, for regions
 * and full dates, rebuilds the columns that depend on it. The confirm button passes those texts to
 * the caller's block before hiding. A shared counter lets the latest show or hide cancel the
 * ending of an earlier one.
 */
#include "mine/MBZPickerView.h"

#include "foundation/store/JsonRecord.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "platform/core/Application.h"
#include "platform/core/WallClock.h"
#include "platform/ui/AnimationGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

using namespace platform::ui;

namespace {

// The device clock's local date and time, as the formats "yyyy", "MM", "dd", "HH", "mm", "ss" write it.
struct PickerNow {
    std::string year, month, day, hour, minute, second;
};

std::string pickerTwoDigits(int value)
{
    // At least two digits, zero-padded: 5 gives "05". Rows and the current time both go through
    // this, so the exact text comparison in selectText finds the current value.
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

PickerNow pickerNow()
{
    // The clock is read once, so all six texts belong to the same moment even when a minute or a
    // year is about to turn.
    const double milliseconds = platform::core::WallClock::current().millisecondsSince1970();
    const std::time_t moment = static_cast<std::time_t>(std::floor(milliseconds / 1000));
    std::tm local {};
    localtime_r(&moment, &local);
    char year[16];
    // tm_year counts from 1900 and tm_mon from 0: in March 2024 they are 124 and 2, which become
    // "2024" and "03".
    std::snprintf(year, sizeof year, "%04d", local.tm_year + 1900);
    return { year, pickerTwoDigits(local.tm_mon + 1), pickerTwoDigits(local.tm_mday), pickerTwoDigits(local.tm_hour),
        pickerTwoDigits(local.tm_min), pickerTwoDigits(local.tm_sec) };
}

long pickerNumber(const std::string& text)
{
    // Reads base 10 with leading zeros allowed, so "08" is 8. std::stol throws on empty or
    // non-numeric text, and that becomes 0.
    try {
        return std::stol(text);
    } catch (...) {
        return 0;
    }
}

bool pickerIsLeapYear(long year)
{
    // 2024 and 2000 are leap years, 1900 is not: a century year counts only when 400 divides it.
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

long pickerDaysIn(long year, long month)
{
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 2:
        return pickerIsLeapYear(year) ? 29 : 28;
    // Also taken for a month outside 1 to 12, such as the 0 of an unreadable text. The result is
    // therefore at least 28, and a list of days is never empty; didSelectRow relies on that when
    // it takes the last day.
    default:
        return 30;
    }
}

// Both ends are included, and a `from` above `to` gives an empty list.
std::vector<std::string> pickerNumbers(long from, long to, bool twoDigits)
{
    std::vector<std::string> texts;
    for (long value = from; value <= to; ++value)
        texts.push_back(twoDigits ? pickerTwoDigits(static_cast<int>(value)) : std::to_string(value));
    return texts;
}

std::vector<std::string> pickerYears(const std::string& current, long span)
{
    // The current year sits in the middle: "2024" with a span of 1 gives 2023, 2024 and 2025.
    const long year = pickerNumber(current);
    return pickerNumbers(year - span, year + span, false);
}

std::vector<std::string> pickerMonths()
{
    return pickerNumbers(1, 12, true);
}

std::vector<std::string> pickerDays(const std::string& year, const std::string& month)
{
    return pickerNumbers(1, pickerDaysIn(pickerNumber(year), pickerNumber(month)), true);
}

std::vector<std::string> pickerHours()
{
    return pickerNumbers(0, 23, true);
}

std::vector<std::string> pickerSixty()
{
    return pickerNumbers(0, 59, true);
}

std::vector<std::string> pickerTexts(const nlohmann::json& list)
{
    std::vector<std::string> texts;
    if (list.is_array()) {
        // A row that is no text shows its text form: a list or an object as its JSON.
        for (const auto& element : list)
            texts.push_back(element.is_structured() ? element.dump() : JsonRecord::textOf(element).str());
    }
    return texts;
}

// Takes ordered_json because its keys keep the order of the data; plain json would sort them. A
// value that is no object gives no keys.
std::vector<std::string> pickerKeys(const nlohmann::ordered_json& object)
{
    std::vector<std::string> keys;
    if (object.is_object()) {
        for (const auto& [key, value] : object.items())
            keys.push_back(key);
    }
    return keys;
}

std::string pickerFirst(const std::vector<std::string>& texts)
{
    // An empty column yields an empty text, so the selection still has one entry per column and
    // the indexes stay aligned.
    return texts.empty() ? std::string() : texts.front();
}

} // namespace

// Builds no views. setupView needs weak_from_this, which works only once a shared_ptr owns the
// sheet, so the factories call it after make_shared. A sheet constructed directly has no wheel or
// buttons.
MBZPickerView::MBZPickerView() = default;

std::shared_ptr<MBZPickerView> MBZPickerView::initWithTitle(const std::string& title, int type)
{
    auto sheet = std::make_shared<MBZPickerView>();
    sheet->pickerViewType = type;
    sheet->setupView(title);
    return sheet;
}

std::shared_ptr<MBZPickerView> MBZPickerView::initWithTitle(const std::string& title, nlohmann::ordered_json data)
{
    auto sheet = std::make_shared<MBZPickerView>();
    sheet->pickerViewType = region;
    sheet->dataDic = std::move(data);
    sheet->setupView(title);
    return sheet;
}

std::shared_ptr<MBZPickerView> MBZPickerView::initWithTitle(const std::string& title, int type, const nlohmann::json& data)
{
    auto sheet = std::make_shared<MBZPickerView>();
    sheet->pickerViewType = type;
    if (data.is_array()) {
        for (const auto& element : data) {
            // An element that is no list makes the whole array one column, and the break keeps
            // that column from being added again for each further element. ["a", "b"] gives one
            // column of two rows; [["a"], ["b", "c"]] gives two columns.
            if (!element.is_array()) {
                sheet->dataArr.push_back(pickerTexts(data));
                break;
            }
            sheet->dataArr.push_back(pickerTexts(element));
        }
    }
    // The first row of each column counts as selected from the start, so confirming without
    // turning the wheel reports what it shows.
    for (const auto& column : sheet->dataArr)
        sheet->timeMutArr.push_back(pickerFirst(column));
    sheet->setupView(title);
    return sheet;
}

bool MBZPickerView::isRegionData(const nlohmann::ordered_json& data)
{
    if (!data.is_object() || data.empty())
        return false;
    for (const auto& [province, value] : data.items()) {
        // Only the first element of a province's array is checked, the same one regionCities and
        // regionAreas read.
        if (!value.is_array() || value.empty() || !value[0].is_object() || value[0].empty())
            return false;
        for (const auto& [city, areas] : value[0].items()) {
            if (!areas.is_array() || areas.empty())
                return false;
            for (const auto& area : areas) {
                if (!area.is_string())
                    return false;
            }
        }
    }
    return true;
}

void MBZPickerView::setupView(const std::string& title)
{
    const Rect screen = JOVDeviceFacts::screenBounds();
    const double width = screen.size.width;
    setUserInteractionEnabled(true);
    // Starts just below the screen's lower edge, the position the show animation slides up from
    // and a hide returns to.
    setFrame({ 0, screen.size.height, width, sheetHeight });
    setBackgroundColor(Color::white());
    // Zero means unset here. These fields are read again later (the span at each show, the font
    // when a label is made), so a caller may change them after creation; a span set to 0 then
    // stays 0 and offers the current year alone.
    if (font == 0)
        font = 24;
    if (span == 0)
        span = 1;
    if (rowHeight == 0)
        rowHeight = 44;

    topView = View::make(Rect { 0, 0, width, barHeight });
    topView->setBackgroundColor(Color::black(0.15));
    addSubview(topView);
    titleLab = View::make<Label>(Rect { 60, 0, width - 120, barHeight });
    titleLab->setText(title);
    titleLab->setFont(platform::graphics::Font::system(17));
    titleLab->setTextColor(Color::black());
    titleLab->setTextAlignment(platform::graphics::TextAlignment::center);
    topView->addSubview(titleLab);
    // The buttons hold the sheet weakly: the sheet owns them.
    std::weak_ptr<View> weak = weak_from_this();
    const auto makeButton = [&](const char* text, int tag, double x) {
        auto button = View::make<Button>(Rect { x, 0, 60, barHeight });
        button->setTitle(text);
        button->setTitleColor(Color::fromRGB(0xff0000));
        button->setTag(tag);
        // The button stores this action, so a strong pointer to itself would form a cycle and keep
        // it alive.
        std::weak_ptr<View> weakButton = button;
        button->addAction([weak, weakButton] {
            auto sheet = std::static_pointer_cast<MBZPickerView>(weak.lock());
            auto pressed = std::static_pointer_cast<Button>(weakButton.lock());
            if (sheet && pressed)
                sheet->buttonEvent(*pressed);
        });
        topView->addSubview(button);
        return button;
    };
    cancelBtn = makeButton("取消", 0, 0);
    sureBtn = makeButton("确定", 1, width - 60);

    pickerView = View::make<PickerView>(Rect { 0, barHeight, width, sheetHeight - barHeight });
    // The wheel's closures may hold the sheet plainly: the sheet owns the wheel.
    pickerView->numberOfComponents = [this] { return static_cast<int>(dataArr.size()); };
    pickerView->numberOfRows = [this](int component) {
        return component < static_cast<int>(dataArr.size()) ? static_cast<int>(dataArr[static_cast<std::size_t>(component)].size()) : 0;
    };
    pickerView->widthForComponent = [this](int component) { return widthForComponent(component); };
    pickerView->rowHeightForComponent = [this](int) { return static_cast<double>(rowHeight); };
    pickerView->viewForRow = [this](PickerView&, int row, int component, std::shared_ptr<View> reusing) {
        return viewForRow(row, component, std::move(reusing));
    };
    pickerView->onDidSelectRow = [this](PickerView&, int row, int component) { didSelectRow(row, component); };
    addSubview(pickerView);

    // The background is no subview of the sheet: it goes into the window separately, behind the
    // sheet, and must be removed separately. A tap on it hides the sheet without reporting
    // anything.
    bgView = View::make(screen);
    bgView->setBackgroundColor(Color::black(0.1));
    bgView->setAlpha(0);
    bgView->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([weak](GestureRecognizer&) {
        if (auto sheet = std::static_pointer_cast<MBZPickerView>(weak.lock()))
            sheet->hiddenPickerView();
    }));
}

long MBZPickerView::offeredSpan() const
{
    // A negative span would put the start year after the end year and leave no years at all; as 0
    // it still offers the current one.
    return std::max(0L, span);
}

std::vector<std::string> MBZPickerView::regionCities(const std::string& province) const
{
    if (!dataDic.is_object())
        return {};
    const auto found = dataDic.find(province);
    // The order of these checks matters: [0] may only be read from an array that has an element.
    if (found == dataDic.end() || !found->is_array() || found->empty())
        return {};
    return pickerKeys((*found)[0]);
}

std::vector<std::string> MBZPickerView::regionAreas(const std::string& province, const std::string& city) const
{
    if (!dataDic.is_object())
        return {};
    const auto found = dataDic.find(province);
    if (found == dataDic.end() || !found->is_array() || found->empty() || !(*found)[0].is_object())
        return {};
    const auto& cities = (*found)[0];
    const auto areas = cities.find(city);
    if (areas == cities.end())
        return {};
    // The districts convert from ordered_json to json here; an array keeps its order in that
    // conversion, so the rows still follow the data.
    return pickerTexts(*areas);
}

void MBZPickerView::selectText(int component, const std::string& text)
{
    // `component` must be a valid index into dataArr. Only the wheel moves; timeMutArr is left to
    // the caller.
    const auto& column = dataArr[static_cast<std::size_t>(component)];
    const auto found = std::find(column.begin(), column.end(), text);
    const int row = found == column.end() ? 0 : static_cast<int>(found - column.begin());
    pickerView->selectRow(row, component, false);
}

void MBZPickerView::createData()
{
    // `columns` and `current` must have the same length. The wheel is reloaded before rows are
    // selected, because until then it may still go by the old row counts.
    const auto prepareTimes = [this](std::vector<std::vector<std::string>> columns, std::vector<std::string> current) {
        dataArr = std::move(columns);
        timeMutArr = std::move(current);
        pickerView->reloadAllComponents();
        for (std::size_t component = 0; component < dataArr.size(); ++component)
            selectText(static_cast<int>(component), timeMutArr[component]);
    };
    const PickerNow now = pickerNow();
    if (pickerViewType == dateAndTime) {
        const double width = JOVDeviceFacts::screenBounds().size.width;
        widthArr.clear();
        for (const double share : { 0.45, 0.15, 0.15, 0.15 }) {
            char text[32];
            // Whole points in text form: a width of 375 gives 168.75, stored as "168.00", and
            // 56.25, stored as "56.00" three times. widthForComponent parses them back.
            std::snprintf(text, sizeof text, "%.2f", std::floor(width * share));
            widthArr.push_back(text);
        }
    }
    switch (pickerViewType) {
    case region: {
        // Each column follows from the first entry of the one before: first province, its first
        // city, that city's districts. Every show therefore starts again at the top, whatever was
        // chosen earlier.
        const std::vector<std::string> provinces = pickerKeys(dataDic);
        const std::string province = pickerFirst(provinces);
        const std::vector<std::string> cities = regionCities(province);
        const std::string city = pickerFirst(cities);
        const std::vector<std::string> areas = regionAreas(province, city);
        dataArr = { provinces, cities, areas };
        timeMutArr = { province, city, pickerFirst(areas) };
        pickerView->reloadAllComponents();
        for (int component = 0; component < 3; ++component)
            pickerView->selectRow(0, component, false);
        break;
    }
    case dateAndTime: {
        std::vector<std::string> dates;
        // One row per calendar day over all offered years, with real month lengths: around 2024
        // with a span of 1 that is 365 + 366 + 365 = 1096 rows.
        for (const auto& year : pickerYears(now.year, offeredSpan())) {
            for (const auto& month : pickerMonths()) {
                for (const auto& day : pickerDays(year, month))
                    dates.push_back(year + "-" + month + "-" + day);
            }
        }
        prepareTimes({ dates, pickerHours(), pickerSixty(), pickerSixty() },
            { now.year + "-" + now.month + "-" + now.day, now.hour, now.minute, now.second });
        break;
    }
    case fullDateAndTime:
        prepareTimes({ pickerYears(now.year, offeredSpan()), pickerMonths(), pickerDays(now.year, now.month), pickerHours(), pickerSixty(),
                         pickerSixty() },
            { now.year, now.month, now.day, now.hour, now.minute, now.second });
        break;
    case time:
        prepareTimes({ pickerHours(), pickerSixty(), pickerSixty() }, { now.hour, now.minute, now.second });
        break;
    case twoTimes:
        prepareTimes({ pickerHours(), pickerSixty(), pickerHours(), pickerSixty() }, { now.hour, now.minute, now.hour, now.minute });
        break;
    default:
        // Free lists keep their columns and the selection made so far; the wheel only reads them
        // again.
        pickerView->reloadAllComponents();
        break;
    }
}

double MBZPickerView::widthForComponent(int component) const
{
    const double width = JOVDeviceFacts::screenBounds().size.width;
    switch (pickerViewType) {
    case freeLists:
        // The extra share leaves a margin and rules out a division by zero: two columns on a width
        // of 375 get 125 each.
        return width / static_cast<double>(dataArr.size() + 1);
    case region:
        return width / 3;
    case dateAndTime:
        // widthArr is filled by createData, so before the first show the width is 0.
        if (component >= 0 && component < static_cast<int>(widthArr.size()))
            return std::atof(widthArr[static_cast<std::size_t>(component)].c_str());
        return 0;
    case fullDateAndTime:
        return component == 0 ? width / 6 : width / 7;
    case time:
        return width / 5;
    case twoTimes:
        return width * 0.2;
    default:
        return 0;
    }
}

std::string MBZPickerView::titleForRow(int row, int component) const
{
    if (component < 0 || component >= static_cast<int>(dataArr.size()))
        return {};
    const auto& column = dataArr[static_cast<std::size_t>(component)];
    if (row < 0 || row >= static_cast<int>(column.size()))
        return {};
    const std::string& text = column[static_cast<std::size_t>(row)];
    // Colons and units are for display only. The columns and the reported selection hold the bare
    // text: a row shown as "09:" is reported as "09".
    switch (pickerViewType) {
    case dateAndTime:
        return component == 1 || component == 2 ? text + ":" : text;
    case time:
        return component == 0 || component == 1 ? text + ":" : text;
    case fullDateAndTime: {
        static const char* const units[] = { "年", "月", "日", "时", "分", "秒" };
        return component < 6 ? text + units[component] : text;
    }
    case twoTimes:
        return component % 2 == 0 ? text + ":" : text;
    default:
        return text;
    }
}

std::shared_ptr<View> MBZPickerView::viewForRow(int row, int component, std::shared_ptr<View> reusing) const
{
    // A recycled label keeps its font and alignment and gets only a new text. With two times,
    // hours align right and minutes left, so each pair meets at its colon.
    auto label = std::dynamic_pointer_cast<Label>(reusing);
    if (!label) {
        label = View::make<Label>();
        label->setFont(platform::graphics::Font::system(font));
        label->setTextAlignment(platform::graphics::TextAlignment::center);
        if (pickerViewType == twoTimes)
            label->setTextAlignment(component % 2 == 0 ? platform::graphics::TextAlignment::right : platform::graphics::TextAlignment::left);
    }
    label->setText(titleForRow(row, component));
    return label;
}

void MBZPickerView::didSelectRow(int row, int component)
{
    if (component < 0 || component >= static_cast<int>(dataArr.size()))
        return;
    const auto& column = dataArr[static_cast<std::size_t>(component)];
    if (row < 0 || row >= static_cast<int>(column.size()))
        return;
    // A copy, not a reference: the full date branch replaces the day column, which would destroy
    // the text when that column is the one turned.
    const std::string chosen = column[static_cast<std::size_t>(row)];
    timeMutArr.resize(dataArr.size());
    pickerView->selectRow(row, component, true);
    if (pickerViewType == region && dataArr.size() == 3) {
        // A new province resets city and district to their first entries, a new city only the
        // district. Without this the selection could name a city that is not in the chosen
        // province.
        if (component == 0) {
            dataArr[1] = regionCities(chosen);
            dataArr[2] = regionAreas(chosen, pickerFirst(dataArr[1]));
            timeMutArr[1] = pickerFirst(dataArr[1]);
            timeMutArr[2] = pickerFirst(dataArr[2]);
            pickerView->selectRow(0, 1, false);
            pickerView->selectRow(0, 2, false);
            pickerView->reloadAllComponents();
        } else if (component == 1) {
            dataArr[2] = regionAreas(timeMutArr[0], chosen);
            timeMutArr[2] = pickerFirst(dataArr[2]);
            pickerView->selectRow(0, 2, false);
            pickerView->reloadComponent(2);
        }
    } else if (pickerViewType == fullDateAndTime && dataArr.size() == 6) {
        // timeMutArr still holds the old value of the turned column, as `chosen` is stored only at
        // the end, so the new year or month must come from `chosen`.
        const std::string& year = component == 0 ? chosen : timeMutArr[0];
        const std::string& month = component == 1 ? chosen : timeMutArr[1];
        dataArr[2] = pickerDays(year, month);
        // A day the new month does not have becomes its last day, so that no impossible date is
        // shown or reported.
        const std::string& lastDay = dataArr[2].back();
        // With January 31 selected, turning to February 2024 rebuilds the days up to "29" and
        // changes "31" to "29". Going on to March keeps 29.
        if (component != 2 && pickerNumber(timeMutArr[2]) > pickerNumber(lastDay))
            timeMutArr[2] = lastDay;
        pickerView->reloadComponent(2);
        if (component != 2)
            selectText(2, timeMutArr[2]);
    }
    timeMutArr[static_cast<std::size_t>(component)] = chosen;
}

void MBZPickerView::buttonEvent(const Button& sender)
{
    // Nothing is reported from a column without rows: it has no selection to give.
    const bool complete = !dataArr.empty()
        && std::none_of(dataArr.begin(), dataArr.end(), [](const auto& column) { return column.empty(); });
    // The empty check in `complete` is needed because none_of is true for no columns at all. The
    // block runs before the hide starts; the cancel button, with tag 0, skips it.
    if (sender.tag() == 1 && block && complete)
        block(timeMutArr);
    hiddenPickerView();
}

void MBZPickerView::showPickerView()
{
    auto window = platform::core::Application::current().keyWindow();
    // Without a key window nothing changes: neither the columns nor the counter is touched.
    if (!window)
        return;
    createData();
    ++m_showCount;
    const Rect screen = JOVDeviceFacts::screenBounds();
    // Both may still be in a window while an earlier hide is running. Taking them out and adding
    // the background first puts the sheet on top.
    bgView->removeFromSuperview();
    removeFromSuperview();
    window->addSubview(bgView);
    window->addSubview(shared_from_this());
    std::weak_ptr<View> weak = weak_from_this();
    const int show = m_showCount;
    AnimationGroup::animate(
        animationDuration, [&] { setFrame({ 0, screen.size.height - sheetHeight, screen.size.width, sheetHeight }); },
        [weak, show](bool) {
            auto sheet = std::static_pointer_cast<MBZPickerView>(weak.lock());
            // Skipped when a hide or another show has begun since, which would otherwise have its
            // alpha values overwritten. A hide leaves the sheet's alpha at 0, and this sets it
            // back to 1.
            if (!sheet || sheet->m_showCount != show)
                return;
            sheet->setAlpha(1);
            sheet->bgView->setAlpha(0.25);
        });
}

void MBZPickerView::hiddenPickerView()
{
    const Rect screen = JOVDeviceFacts::screenBounds();
    std::weak_ptr<View> weak = weak_from_this();
    // A hide takes the place of a show still under way.
    const int hide = ++m_showCount;
    AnimationGroup::animate(
        animationDuration,
        [&] {
            setAlpha(0);
            bgView->setAlpha(0);
            setFrame({ 0, screen.size.height, screen.size.width, sheetHeight });
        },
        [weak, hide](bool) {
            auto sheet = std::static_pointer_cast<MBZPickerView>(weak.lock());
            // Show, hide and show again count 1, 2, 3: the hide's ending finds 3 instead of its
            // own 2 and leaves the views in the window.
            if (!sheet || sheet->m_showCount != hide)
                return;
            sheet->bgView->removeFromSuperview();
            sheet->removeFromSuperview();
        });
}
