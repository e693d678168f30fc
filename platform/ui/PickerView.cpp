#include "platform/ui/PickerView.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/AnimationGroup.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace platform::ui {

// One column: its rows laid out around the selected one, which sits on the band across the middle.
// The picker owns its columns, so the back pointer stays valid while a column is in use.
class PickerView::Column : public View {
public:
    explicit Column(PickerView& picker)
        : m_picker(&picker)
    {
        setClipsToBounds(true);
    }

    std::string className() const override { return "PickerView.Column"; }

    void detach() { m_picker = nullptr; }

    int index { 0 };
    int rows { 0 };
    int selected { 0 };
    double width { 0 };
    double rowHeight { defaultRowHeight };

    // Gives every row view back, so that each row is asked for afresh.
    void dropRows()
    {
        for (auto& [row, view] : m_shown) {
            view->removeFromSuperview();
            m_reusable.push_back(std::move(view));
        }
        m_shown.clear();
    }

    double rowTop(int row) const { return bounds().size.height / 2 - rowHeight / 2 + (row - selected) * rowHeight; }

    // Shows the rows in sight and gives back the others; `animated` slides the rows already shown.
    void placeRows(bool animated)
    {
        if (!m_picker)
            return;
        const double height = bounds().size.height;
        int first = 0;
        int last = -1;
        if (rows > 0 && rowHeight > 0) {
            const int around = static_cast<int>(std::ceil(height / 2 / rowHeight)) + 1;
            first = std::max(0, selected - around);
            last = std::min(rows - 1, selected + around);
        }
        for (auto it = m_shown.begin(); it != m_shown.end();) {
            if (it->first < first || it->first > last) {
                it->second->removeFromSuperview();
                m_reusable.push_back(std::move(it->second));
                it = m_shown.erase(it);
            } else {
                ++it;
            }
        }
        std::vector<std::pair<std::shared_ptr<View>, Rect>> moving;
        for (int row = first; row <= last; ++row) {
            const Rect frame { 0, rowTop(row), width, rowHeight };
            auto found = m_shown.find(row);
            if (found == m_shown.end()) {
                auto view = makeRowView(row);
                view->setFrame(frame);
                addSubview(view);
                m_shown.emplace(row, std::move(view));
            } else if (animated) {
                moving.emplace_back(found->second, frame);
            } else {
                found->second->setFrame(frame);
            }
        }
        if (!moving.empty()) {
            AnimationGroup::animate(selectionAnimationDuration, [&] {
                for (auto& [view, frame] : moving)
                    view->setFrame(frame);
            });
        }
    }

    View* shownView(int row) const
    {
        const auto found = m_shown.find(row);
        return found == m_shown.end() ? nullptr : found->second.get();
    }

    bool beginsDrag(ScrollAxis axis) override
    {
        if (!m_picker || axis != ScrollAxis::vertical || rowHeight <= 0)
            return false;
        m_selectedAtDragStart = selected;
        return true;
    }

    // The rows follow the finger: pulling up brings later rows to the band. The choice is reported
    // once, where the finger leaves it.
    void dragMoved(Point translation) override
    {
        if (!m_picker || rows <= 0)
            return;
        const int turned = static_cast<int>(std::lround(-translation.y / rowHeight));
        const int row = std::clamp(m_selectedAtDragStart + turned, 0, rows - 1);
        if (row != selected)
            m_picker->selectRow(row, index, true);
    }

    void dragEnded(Point translation, Point /*velocity*/) override
    {
        dragMoved(translation);
        if (m_picker && selected != m_selectedAtDragStart && m_picker->onDidSelectRow) {
            auto keep = m_picker->shared_from_this();
            m_picker->onDidSelectRow(*m_picker, selected, index);
        }
    }

    // The wheel turns the column by a row for each row height it goes, rounded.
    bool handleWheel(Point delta) override
    {
        if (!m_picker || delta.y == 0 || rowHeight <= 0)
            return false;
        m_wheelTurn += delta.y;
        const int turned = static_cast<int>(std::lround(m_wheelTurn / rowHeight));
        if (turned != 0) {
            m_wheelTurn -= turned * rowHeight;
            m_picker->turnComponent(index, turned);
        }
        return true;
    }

    bool handleTap(const Touch& touch) override
    {
        if (!m_picker || rows <= 0 || rowHeight <= 0)
            return false;
        const double y = touch.locationInWindow.y - frameInWindow().origin.y;
        const int row = selected + static_cast<int>(std::floor((y - rowTop(selected)) / rowHeight));
        if (row < 0 || row >= rows)
            return true;
        m_picker->turnComponent(index, row - selected);
        return true;
    }

private:
    std::shared_ptr<View> makeRowView(int row)
    {
        std::shared_ptr<View> reusing;
        if (!m_reusable.empty()) {
            reusing = std::move(m_reusable.back());
            m_reusable.pop_back();
        }
        std::shared_ptr<View> view;
        if (m_picker->viewForRow)
            view = m_picker->viewForRow(*m_picker, row, index, reusing);
        if (!view) {
            auto label = std::dynamic_pointer_cast<Label>(reusing);
            if (!label) {
                label = View::make<Label>();
                label->setTextAlignment(graphics::TextAlignment::center);
            }
            label->setText(m_picker->titleForRow ? m_picker->titleForRow(row, index) : std::string());
            view = label;
        }
        // A tap on a row belongs to the column, which turns to it.
        view->setUserInteractionEnabled(false);
        return view;
    }

    PickerView* m_picker;
    std::map<int, std::shared_ptr<View>> m_shown;
    std::vector<std::shared_ptr<View>> m_reusable;
    int m_selectedAtDragStart { 0 };
    double m_wheelTurn { 0 };
};

PickerView::PickerView(Rect frame)
    : View(frame)
{
}

PickerView::~PickerView()
{
    for (auto& column : m_columns)
        column->detach();
}

void PickerView::loadIfNeeded()
{
    if (!m_loaded)
        reloadAllComponents();
}

void PickerView::loadColumn(Column& column, int component)
{
    column.index = component;
    column.rows = numberOfRows ? std::max(0, numberOfRows(component)) : 0;
    column.selected = std::clamp(column.selected, 0, std::max(0, column.rows - 1));
    column.rowHeight = rowHeightForComponent ? std::max(0.0, rowHeightForComponent(component)) : defaultRowHeight;
    column.dropRows();
}

void PickerView::reloadAllComponents()
{
    m_loaded = true;
    const int count = numberOfComponents ? std::max(0, numberOfComponents()) : 0;
    while (static_cast<int>(m_columns.size()) > count) {
        m_columns.back()->detach();
        m_columns.back()->removeFromSuperview();
        m_columns.pop_back();
    }
    while (static_cast<int>(m_columns.size()) < count) {
        auto column = std::make_shared<Column>(*this);
        addSubview(column);
        m_columns.push_back(std::move(column));
    }
    for (int component = 0; component < count; ++component)
        loadColumn(*m_columns[static_cast<std::size_t>(component)], component);
    placeColumns();
}

void PickerView::reloadComponent(int component)
{
    if (!m_loaded) {
        reloadAllComponents();
        return;
    }
    if (component < 0 || component >= componentCount())
        return;
    auto& column = *m_columns[static_cast<std::size_t>(component)];
    loadColumn(column, component);
    placeColumns();
}

int PickerView::componentCount() const
{
    return static_cast<int>(m_columns.size());
}

int PickerView::rowCount(int component) const
{
    if (component < 0 || component >= componentCount())
        return 0;
    return m_columns[static_cast<std::size_t>(component)]->rows;
}

int PickerView::selectedRow(int component) const
{
    if (rowCount(component) <= 0)
        return -1;
    return m_columns[static_cast<std::size_t>(component)]->selected;
}

void PickerView::selectRow(int row, int component, bool animated)
{
    loadIfNeeded();
    if (component < 0 || component >= componentCount())
        return;
    auto& column = *m_columns[static_cast<std::size_t>(component)];
    column.selected = std::clamp(row, 0, std::max(0, column.rows - 1));
    column.placeRows(animated);
}

bool PickerView::turnComponent(int component, int rows)
{
    loadIfNeeded();
    if (component < 0 || component >= componentCount())
        return false;
    auto& column = *m_columns[static_cast<std::size_t>(component)];
    if (column.rows <= 0)
        return true;
    const int before = column.selected;
    selectRow(before + rows, component, true);
    if (column.selected != before && onDidSelectRow)
        onDidSelectRow(*this, column.selected, component);
    return true;
}

View* PickerView::viewForRowShown(int row, int component) const
{
    if (component < 0 || component >= componentCount())
        return nullptr;
    return m_columns[static_cast<std::size_t>(component)]->shownView(row);
}

Rect PickerView::rectForComponent(int component) const
{
    if (component < 0 || component >= componentCount())
        return {};
    return m_columns[static_cast<std::size_t>(component)]->frame();
}

void PickerView::placeColumns()
{
    const int count = componentCount();
    if (count == 0)
        return;
    const Size size = bounds().size;
    double total = columnSpacing * (count - 1);
    for (int component = 0; component < count; ++component) {
        auto& column = *m_columns[static_cast<std::size_t>(component)];
        column.width = widthForComponent ? std::max(0.0, widthForComponent(component))
                                         : std::max(0.0, (size.width - columnSpacing * (count - 1)) / count);
        total += column.width;
    }
    // Columns that fill the width between them give up their gaps rather than stand off its edges.
    double spacing = columnSpacing;
    if (total > size.width && count > 1)
        spacing = std::max(0.0, columnSpacing - (total - size.width) / (count - 1));
    total += (spacing - columnSpacing) * (count - 1);
    double x = (size.width - total) / 2;
    for (auto& column : m_columns) {
        column->setFrame({ x, 0, column->width, size.height });
        column->placeRows(false);
        x += column->width + spacing;
    }
}

void PickerView::layoutSubviews()
{
    loadIfNeeded();
    placeColumns();
}

Rect PickerView::selectionBand() const
{
    double tallest = 0;
    for (const auto& column : m_columns)
        tallest = std::max(tallest, column->rowHeight);
    const Size size = bounds().size;
    return { 0, size.height / 2 - tallest / 2, size.width, tallest };
}

void PickerView::drawContent(graphics::Canvas& canvas) const
{
    if (m_columns.empty())
        return;
    // The band that holds the selection: a light fill between two hairlines.
    const Rect band = selectionBand();
    canvas.fillRect(band, Color::fromRGB(0xf2f2f2));
    const Color hairline = Color::fromRGB(0xd0d0d0);
    canvas.fillRect({ band.origin.x, band.origin.y, band.size.width, 0.5 }, hairline);
    canvas.fillRect({ band.origin.x, band.maxY() - 0.5, band.size.width, 0.5 }, hairline);
}

std::string PickerView::describe() const
{
    std::string text = View::describe() + " selected [";
    for (int component = 0; component < componentCount(); ++component) {
        if (component > 0)
            text += ", ";
        text += std::to_string(selectedRow(component)) + "/" + std::to_string(rowCount(component));
    }
    return text + "]";
}

} // namespace platform::ui
