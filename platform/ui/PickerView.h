#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

// A wheel picker: columns ("components") of rows side by side, each turned on its own; the row on
// the band across the middle is the column's selection. A drag or the mouse wheel over a column turns
// it by whole rows and a tap on a row turns it to that row; either reports the new row through
// onDidSelectRow. Setting a selection in code reports nothing.
//
// What to show comes from the std::function members, as with TableView: a closure may hold the
// picker's owner plainly. Counts, widths and row heights are asked when the picker loads (its first
// layout, selectRow or a reload); row views are asked for the rows in sight, a row that leaves the
// sight gives its view back to be handed to viewForRow again as `reusing`.
//
// Main thread only.
class PickerView : public View {
public:
    static constexpr double defaultRowHeight = 32;
    // Between two columns, while their widths leave room for it.
    static constexpr double columnSpacing = 4;
    static constexpr double selectionAnimationDuration = 0.25;

    explicit PickerView(Rect frame = {});
    ~PickerView() override;
    std::string className() const override { return "PickerView"; }

    // The data. Unset: no columns, or no rows.
    std::function<int()> numberOfComponents;
    std::function<int(int component)> numberOfRows;
    // Unset: the picker's width shared equally. The columns stand side by side, centred as a group.
    std::function<double(int component)> widthForComponent;
    // Unset: defaultRowHeight.
    std::function<double(int component)> rowHeightForComponent;
    // A row's view, given a view that this column no longer shows (or null). Unset, or answering null:
    // a centred label of titleForRow's text.
    std::function<std::shared_ptr<View>(PickerView&, int row, int component, std::shared_ptr<View> reusing)> viewForRow;
    std::function<std::string(int row, int component)> titleForRow;
    // A person turned a column to `row`.
    std::function<void(PickerView&, int row, int component)> onDidSelectRow;

    int componentCount() const;
    int rowCount(int component) const;
    // The selected row; -1 for a column that has no rows or does not exist.
    int selectedRow(int component) const;
    // Turns the column to `row` (kept within its rows) without reporting it; animated, the rows shown
    // slide to their new places.
    void selectRow(int row, int component, bool animated);
    // Asks again for everything, or for one column's rows; a selection past the new rows moves to
    // the last one.
    void reloadAllComponents();
    void reloadComponent(int component);

    // The view shown for a row, or null when the row is not in sight.
    View* viewForRowShown(int row, int component) const;
    // The rectangle of a column in the picker.
    Rect rectForComponent(int component) const;
    // Turns a column by `rows` (positive toward later rows) as a finger would, reporting the new row
    // when it changed; false when there is no such column.
    bool turnComponent(int component, int rows);

    void layoutSubviews() override;
    void drawContent(graphics::Canvas& canvas) const override;
    std::string describe() const override;

private:
    class Column;

    void loadIfNeeded();
    void loadColumn(Column& column, int component);
    // The row band across the middle, in the picker's coordinates, for the tallest row.
    Rect selectionBand() const;
    void placeColumns();

    std::vector<std::shared_ptr<Column>> m_columns;
    bool m_loaded { false };
};

} // namespace platform::ui
