#pragma once

#include "platform/ui/View.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class Button;
class Label;
class PickerView;
} // namespace platform::ui

// The sheet that slides up from the bottom of the key window with a bar ("取消", the title, "确定")
// over a wheel picker, and hands the texts selected in its columns to `block` on "确定". Six modes:
// free lists of the caller (0), province, city and district from region data (1), and four date and
// time modes from the device's clock (2 to 5). Each show prepares the columns afresh.
//
// Main thread only.
class MBZPickerView : public platform::ui::View {
public:
    enum PickerViewType { freeLists = 0, region = 1, dateAndTime = 2, fullDateAndTime = 3, time = 4, twoTimes = 5 };

    static constexpr double sheetHeight = 250;
    static constexpr double barHeight = 40;
    static constexpr double animationDuration = 0.3;

    // Modes 2 to 5.
    static std::shared_ptr<MBZPickerView> initWithTitle(const std::string& title, int type);
    // Mode 1 over region data: province -> [ {city -> [districts]} ], keys in the data's order.
    static std::shared_ptr<MBZPickerView> initWithTitle(const std::string& title, nlohmann::ordered_json data);
    // Mode 0 (or another mode, whose own columns replace these when shown): a list of lists, one per
    // column, or a flat list of texts, one column.
    static std::shared_ptr<MBZPickerView> initWithTitle(const std::string& title, int type, const nlohmann::json& data);

    // Region data of the shape mode 1 reads: at least one province, each with at least one city,
    // each with at least one district, all texts.
    static bool isRegionData(const nlohmann::ordered_json& data);

    MBZPickerView();
    std::string className() const override { return "MBZPickerView"; }

    int pickerViewType { freeLists };
    nlohmann::ordered_json dataDic;
    // The columns' rows, and the text selected in each column: what "确定" reports.
    std::vector<std::vector<std::string>> dataArr;
    std::vector<std::string> timeMutArr;
    // Column widths of mode 2, "%.2f".
    std::vector<std::string> widthArr;
    double font { 0 };
    long span { 0 };
    long rowHeight { 0 };
    std::function<void(const std::vector<std::string>&)> block;

    std::shared_ptr<platform::ui::View> topView;
    std::shared_ptr<platform::ui::Label> titleLab;
    std::shared_ptr<platform::ui::Button> cancelBtn;
    std::shared_ptr<platform::ui::Button> sureBtn;
    std::shared_ptr<platform::ui::PickerView> pickerView;
    std::shared_ptr<platform::ui::View> bgView;

    void showPickerView();
    void hiddenPickerView();
    // Tag 1 ("确定") reports the selection when there is one to report; either button hides.
    void buttonEvent(const platform::ui::Button& sender);

    // The wheel's questions and a turn of one of its columns.
    double widthForComponent(int component) const;
    std::string titleForRow(int row, int component) const;
    void didSelectRow(int row, int component);

private:
    void setupView(const std::string& title);
    void createData();
    std::shared_ptr<platform::ui::View> viewForRow(int row, int component, std::shared_ptr<platform::ui::View> reusing) const;
    std::vector<std::string> regionCities(const std::string& province) const;
    std::vector<std::string> regionAreas(const std::string& province, const std::string& city) const;
    // Sets a column's selection to the row that shows `text` (the first row when none does).
    void selectText(int component, const std::string& text);
    long offeredSpan() const;

    // Counts shows, so that the end of an earlier hide does not take away a sheet shown again.
    int m_showCount { 0 };
};
