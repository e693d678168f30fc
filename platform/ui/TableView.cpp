#include "platform/ui/TableView.h"

#include "platform/ui/DataCounts.h"

#include <algorithm>

namespace platform::ui {

namespace {

const Color groupedBackground = Color::fromRGB(0xf2f2f7);

double shownHeight(double height)
{
    return height > TableView::hiddenHeight ? height : 0;
}

// Whether the data's counts differ from those the table loaded last.
bool loadedCountsAreStale(const TableView& table)
{
    return dataCountsChanged(table.numberOfSections, table.numberOfRows, table.sectionCount(),
        [&table](int section) { return table.rowCount(section); });
}

} // namespace

TableView::TableView(Rect frame, TableViewStyle style)
    : TiledScrollView(frame)
    , m_style(style)
{
    setBackgroundColor(style == TableViewStyle::grouped ? groupedBackground : Color::white());
    // A list can be pulled even when its rows fit.
    setAlwaysBounceVertical(true);
}

void TableView::setSeparatorStyle(TableViewSeparatorStyle style)
{
    m_separatorStyle = style;
    for (auto* cell : m_cells.views())
        cell->setSeparatorVisible(style != TableViewSeparatorStyle::none);
}

void TableView::setTableHeaderView(std::shared_ptr<View> view)
{
    replaceTableView(m_tableHeaderView, std::move(view));
}

void TableView::setTableFooterView(std::shared_ptr<View> view)
{
    replaceTableView(m_tableFooterView, std::move(view));
}

void TableView::replaceTableView(std::shared_ptr<View>& slot, std::shared_ptr<View> view)
{
    if (view != slot) {
        if (slot)
            slot->removeFromSuperview();
        slot = std::move(view);
        if (slot)
            addSubview(slot);
    }
    // The same view again: its height may have changed.
    setNeedsLayout();
}

double TableView::headerViewHeight() const
{
    return m_tableHeaderView ? m_tableHeaderView->frame().height() : 0;
}

double TableView::footerViewHeight() const
{
    return m_tableFooterView ? m_tableFooterView->frame().height() : 0;
}

void TableView::giveBack(std::shared_ptr<View> view, ReusePool& pool)
{
    if (auto reusable = std::dynamic_pointer_cast<ReusableView>(view))
        pool.enqueue(std::move(reusable));
    else
        view->removeFromSuperview();
}

void TableView::giveBackEverything()
{
    m_cells.clear([this](std::shared_ptr<TableViewCell> cell) { m_cellPool.enqueue(std::move(cell)); });
    const auto giveBackSectionView = [this](std::shared_ptr<View> view) { giveBack(std::move(view), m_headerFooterPool); };
    m_headerViews.clear(giveBackSectionView);
    m_footerViews.clear(giveBackSectionView);
}

void TableView::load()
{
    m_selected.reset();
    const int sections = numberOfSections ? std::max(0, numberOfSections()) : 1;
    m_sections.assign(static_cast<std::size_t>(sections), {});
    for (int s = 0; s < sections; ++s) {
        Section& section = m_sections[static_cast<std::size_t>(s)];
        section.headerHeight = shownHeight(heightForHeader ? heightForHeader(s) : m_sectionHeaderHeight);
        section.footerHeight = shownHeight(heightForFooter ? heightForFooter(s) : m_sectionFooterHeight);
        const int rows = numberOfRows ? std::max(0, numberOfRows(s)) : 0;
        section.rowHeights.resize(static_cast<std::size_t>(rows));
        for (int r = 0; r < rows; ++r)
            section.rowHeights[static_cast<std::size_t>(r)] = std::max(0.0, heightForRow ? heightForRow({ s, r }) : m_rowHeight);
    }
    placeContent();
    // Fewer rows than before: come back inside the content rather than show an empty stretch.
    if (!isDragging() && contentOffset().y > maximumContentOffset().y)
        setContentOffset({ contentOffset().x, maximumContentOffset().y });
}

void TableView::placeContent()
{
    m_placedHeaderHeight = headerViewHeight();
    m_placedFooterHeight = footerViewHeight();
    double y = m_placedHeaderHeight;
    for (Section& section : m_sections) {
        section.top = y;
        y += section.headerHeight;
        section.rowTops.resize(section.rowHeights.size());
        for (std::size_t r = 0; r < section.rowHeights.size(); ++r) {
            section.rowTops[r] = y;
            y += section.rowHeights[r];
        }
        section.footerTop = y;
        y += section.footerHeight;
        section.bottom = y;
    }
    const double width = bounds().width();
    if (m_tableHeaderView)
        m_tableHeaderView->setFrame({ 0, 0, width, m_placedHeaderHeight });
    if (m_tableFooterView)
        m_tableFooterView->setFrame({ 0, y, width, m_placedFooterHeight });
    setContentSize({ width, y + m_placedFooterHeight });
}

int TableView::rowCount(int section) const
{
    if (section < 0 || section >= sectionCount())
        return 0;
    return static_cast<int>(m_sections[static_cast<std::size_t>(section)].rowHeights.size());
}

Rect TableView::rectForRow(IndexPath path) const
{
    if (path.row < 0 || path.row >= rowCount(path.section))
        return {};
    const Section& section = m_sections[static_cast<std::size_t>(path.section)];
    const auto row = static_cast<std::size_t>(path.row);
    return { 0, section.rowTops[row], bounds().width(), section.rowHeights[row] };
}

Rect TableView::shownRectFor(int section, Edge edge) const
{
    const Section& placed = m_sections[static_cast<std::size_t>(section)];
    const double width = bounds().width();
    if (edge == Edge::header) {
        double y = placed.top;
        if (m_style == TableViewStyle::plain) {
            const double pinned = contentOffset().y + contentInset().top;
            y = std::max(placed.top, std::min(pinned, placed.bottom - placed.headerHeight));
        }
        return { 0, y, width, placed.headerHeight };
    }
    double y = placed.footerTop;
    if (m_style == TableViewStyle::plain) {
        const double pinned = contentOffset().y + bounds().height() - contentInset().bottom - placed.footerHeight;
        y = std::min(placed.footerTop, std::max(pinned, placed.top + placed.headerHeight));
    }
    return { 0, y, width, placed.footerHeight };
}

bool TableView::needsPlacing() const
{
    return headerViewHeight() != m_placedHeaderHeight || footerViewHeight() != m_placedFooterHeight
        || contentSize().width != bounds().width();
}

void TableView::tileVisible(const Rect& shownBeforeLoad)
{
    Rect visible = shownBeforeLoad;
    // No cell is ever made for a row the data no longer has: counts that changed without a reload
    // are read afresh first.
    if (loadedCountsAreStale(*this)) {
        giveBackEverything();
        load();
        // Loading may have brought the offset back inside the content.
        visible = bounds();
    }
    tileRows(visible);
    tileSectionViews(visible, Edge::header);
    tileSectionViews(visible, Edge::footer);
}

void TableView::tileRows(const Rect& visible)
{
    std::map<IndexPath, Rect> wanted;
    if (!visible.isEmpty()) {
        auto first = std::upper_bound(m_sections.begin(), m_sections.end(), visible.minY(),
            [](double y, const Section& s) { return y < s.bottom; });
        for (auto section = first; section != m_sections.end() && section->top < visible.maxY(); ++section) {
            const auto& tops = section->rowTops;
            auto row = std::upper_bound(tops.begin(), tops.end(), visible.minY());
            if (row != tops.begin())
                --row;
            for (; row != tops.end() && *row < visible.maxY(); ++row) {
                const auto index = static_cast<std::size_t>(row - tops.begin());
                if (section->rowHeights[index] <= 0 || *row + section->rowHeights[index] <= visible.minY())
                    continue;
                const IndexPath path { static_cast<int>(section - m_sections.begin()), static_cast<int>(index) };
                wanted.emplace(path, rectForRow(path));
            }
        }
    }

    m_cells.update(
        wanted,
        [this](std::shared_ptr<TableViewCell> cell) {
            cell->setSelected(false);
            m_cellPool.enqueue(std::move(cell));
        },
        [this](const IndexPath& path) {
            auto cell = cellForRow ? cellForRow(*this, path) : nullptr;
            if (cell)
                insertSubview(cell, 0);
            return cell;
        });
    const bool separators = m_separatorStyle != TableViewSeparatorStyle::none;
    for (const IndexPath& path : m_cells.keys()) {
        TableViewCell& cell = *m_cells.at(path);
        cell.setSeparatorVisible(separators);
        cell.setSelected(m_selected == path);
    }
}

void TableView::tileSectionViews(const Rect& visible, Edge edge)
{
    auto& shown = edge == Edge::header ? m_headerViews : m_footerViews;
    const auto& provider = edge == Edge::header ? viewForHeader : viewForFooter;
    std::map<int, Rect> wanted;
    for (int s = 0; s < sectionCount(); ++s) {
        const Section& section = m_sections[static_cast<std::size_t>(s)];
        const double height = edge == Edge::header ? section.headerHeight : section.footerHeight;
        if (height <= 0 || section.bottom <= visible.minY() || section.top >= visible.maxY())
            continue;
        const Rect rect = shownRectFor(s, edge);
        if (rect.intersects(visible))
            wanted.emplace(s, rect);
    }
    shown.update(
        wanted, [this](std::shared_ptr<View> view) { giveBack(std::move(view), m_headerFooterPool); },
        [&](int section) {
            auto view = provider ? provider(*this, section) : nullptr;
            if (view)
                addSubview(view);
            return view;
        });
    // Pinned headers and footers lie over the rows that pass beneath them.
    for (View* view : shown.views())
        bringSubviewToFront(*view);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier)
{
    return std::dynamic_pointer_cast<TableViewCell>(m_cellPool.dequeue(identifier));
}

std::shared_ptr<TableViewHeaderFooterView> TableView::dequeueReusableHeaderFooterView(const std::string& identifier)
{
    return std::dynamic_pointer_cast<TableViewHeaderFooterView>(m_headerFooterPool.dequeue(identifier));
}

bool TableView::selectRowOfTappedCell(TableViewCell& cell)
{
    const auto path = m_cells.keyOf(cell);
    if (!path)
        return false;
    auto keep = shared_from_this();
    // The row stood for a list that has changed since: the finger meets the list as it is now.
    if (loadedCountsAreStale(*this)) {
        reloadData();
        return true;
    }
    if (m_selected && *m_selected != *path) {
        if (TableViewCell* previous = cellForRowAt(*m_selected))
            previous->setSelected(false);
    }
    m_selected = path;
    cell.setSelected(true);
    if (onDidSelectRow)
        onDidSelectRow(*this, *path);
    return true;
}

void TableView::deselectRow(IndexPath path, bool)
{
    if (m_selected != path)
        return;
    m_selected.reset();
    if (TableViewCell* cell = cellForRowAt(path))
        cell->setSelected(false);
}

std::string TableView::describe() const
{
    int rows = 0;
    for (int s = 0; s < sectionCount(); ++s)
        rows += rowCount(s);
    return TiledScrollView::describe() + " sections=" + std::to_string(sectionCount()) + " rows=" + std::to_string(rows);
}

} // namespace platform::ui
