#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ReusePool.h"
#include "platform/ui/ShownViews.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewHeaderFooterView.h"
#include "platform/ui/TiledScrollView.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

enum class TableViewStyle { plain, grouped };
enum class TableViewSeparatorStyle { none, singleLine };

// A vertical list of sections of rows, each section with an optional header and footer, and an
// optional header and footer view for the whole table.
//
// What to show comes from the std::function members below rather than from data-source and delegate
// objects: a screen wires them in its own constructor (where it cannot yet hand out a weak pointer to
// itself), answers only what it cares about, and needs no extra base classes. A closure may hold its
// owner plainly: the owner holds the table, so the table never outlives it in use. The view-making
// closures get the table itself, so none needs to hold a pointer to the table that holds it.
//
// Sizes are asked for every row when the data is loaded (reloadData or the first layout), so each
// row's height is known before its cell is filled; cells are then made only for the rows that meet the
// visible rectangle, and a row that scrolls out gives its cell back for reuse. A header or footer
// height of 0.001 or less shows nothing. In the plain style section headers and footers stay in sight
// while their section is on screen; in the grouped style they scroll with their rows.
//
//     table->numberOfRows = [this](int) { return int(m_games.size()); };
//     table->cellForRow = [this](TableView& table, IndexPath path) {
//         auto cell = table.dequeueReusableCell<GameCell>("GameCell");
//         if (!cell) cell = View::make<GameCell>("GameCell");
//         cell->fill(m_games[path.row]);
//         return cell;
//     };
class TableView : public TiledScrollView {
public:
    static constexpr double defaultRowHeight = 44;
    // Header and footer heights at or below this show nothing (the usual way to ask for none).
    static constexpr double hiddenHeight = 0.001;

    explicit TableView(Rect frame = {}, TableViewStyle style = TableViewStyle::plain);

    std::string className() const override { return "TableView"; }
    TableViewStyle style() const { return m_style; }

    // The data. Unset: one section, no rows.
    std::function<int()> numberOfSections;
    std::function<int(int section)> numberOfRows;
    std::function<std::shared_ptr<TableViewCell>(TableView&, IndexPath)> cellForRow;
    // Sizes. Unset: rowHeight, sectionHeaderHeight and sectionFooterHeight.
    std::function<double(IndexPath)> heightForRow;
    std::function<double(int section)> heightForHeader;
    std::function<double(int section)> heightForFooter;
    // Header and footer views, asked only for sections whose height shows something.
    std::function<std::shared_ptr<View>(TableView&, int section)> viewForHeader;
    std::function<std::shared_ptr<View>(TableView&, int section)> viewForFooter;
    // A tap on a row (not on a control inside it).
    std::function<void(TableView&, IndexPath)> onDidSelectRow;

    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height) { m_rowHeight = height; }
    double sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(double height) { m_sectionHeaderHeight = height; }
    double sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(double height) { m_sectionFooterHeight = height; }
    TableViewSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(TableViewSeparatorStyle style);

    // Above the first section and below the last; their frames' heights count, their widths follow
    // the table's. After changing a frame's height, set the view again (as on the phone) to move the
    // rows.
    const std::shared_ptr<View>& tableHeaderView() const { return m_tableHeaderView; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return m_tableFooterView; }
    void setTableFooterView(std::shared_ptr<View> view);

    // A cell that scrolled out under `identifier`, still showing what it showed, or null.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
    template<typename T>
    std::shared_ptr<T> dequeueReusableCell(const std::string& identifier)
    {
        return std::dynamic_pointer_cast<T>(dequeueReusableCell(identifier));
    }
    std::shared_ptr<TableViewHeaderFooterView> dequeueReusableHeaderFooterView(const std::string& identifier);
    template<typename T>
    std::shared_ptr<T> dequeueReusableHeaderFooterView(const std::string& identifier)
    {
        return std::dynamic_pointer_cast<T>(dequeueReusableHeaderFooterView(identifier));
    }

    // What was loaded.
    int sectionCount() const { return static_cast<int>(m_sections.size()); }
    int rowCount(int section) const;
    Rect rectForRow(IndexPath path) const;

    // What is shown.
    TableViewCell* cellForRowAt(IndexPath path) const { return m_cells.at(path); }
    // The row a shown cell stands for; nothing for a cell the table does not show (given back for
    // reuse, or dropped by a reload).
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const { return m_cells.keyOf(cell); }
    std::vector<TableViewCell*> visibleCells() const { return m_cells.views(); }
    std::vector<IndexPath> indexPathsForVisibleRows() const { return m_cells.keys(); }
    View* headerViewForSection(int section) const { return m_headerViews.at(section); }
    View* footerViewForSection(int section) const { return m_footerViews.at(section); }

    // The row a person tapped last; reloadData clears it.
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }
    // The look changes at once either way.
    void deselectRow(IndexPath path, bool animated);

    std::string describe() const override;

protected:
    void giveBackEverything() override;
    void load() override;
    bool needsPlacing() const override;
    void placeContent() override;
    void tileVisible(const Rect& visible) override;

private:
    friend class TableViewCell;
    bool selectRowOfTappedCell(TableViewCell& cell);

    struct Section {
        double headerHeight { 0 };
        double footerHeight { 0 };
        std::vector<double> rowHeights;
        double top { 0 };
        std::vector<double> rowTops;
        double footerTop { 0 };
        double bottom { 0 };
    };
    enum class Edge { header, footer };

    void tileRows(const Rect& visible);
    void tileSectionViews(const Rect& visible, Edge edge);
    Rect shownRectFor(int section, Edge edge) const;
    static void giveBack(std::shared_ptr<View> view, ReusePool& pool);
    void replaceTableView(std::shared_ptr<View>& slot, std::shared_ptr<View> view);
    double headerViewHeight() const;
    double footerViewHeight() const;

    TableViewStyle m_style;
    double m_rowHeight { defaultRowHeight };
    double m_sectionHeaderHeight { 0 };
    double m_sectionFooterHeight { 0 };
    TableViewSeparatorStyle m_separatorStyle { TableViewSeparatorStyle::singleLine };
    std::shared_ptr<View> m_tableHeaderView;
    std::shared_ptr<View> m_tableFooterView;

    std::vector<Section> m_sections;
    double m_placedHeaderHeight { -1 };
    double m_placedFooterHeight { -1 };
    ShownViews<IndexPath, TableViewCell> m_cells;
    ShownViews<int, View> m_headerViews;
    ShownViews<int, View> m_footerViews;
    ReusePool m_cellPool;
    ReusePool m_headerFooterPool;
    std::optional<IndexPath> m_selected;
};

} // namespace platform::ui
