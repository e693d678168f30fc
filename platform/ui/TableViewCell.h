#pragma once

#include "platform/ui/ReusableView.h"

#include <memory>
#include <string>

namespace platform::ui {

class Label;

enum class TableViewCellSelectionStyle { none, standard };

// A row of a table. Its own subviews go into the content view; two labels are there on first use:
// textLabel on the left and detailTextLabel on the right (the value-one look). A selected row with
// the standard selection style shows a grey background until it is deselected. The table shows a
// hairline separator at the bottom of each row unless its separators are off.
class TableViewCell : public ReusableView {
public:
    explicit TableViewCell(std::string reuseIdentifier = {});

    std::string className() const override { return "TableViewCell"; }

    Label& textLabel();
    Label& detailTextLabel();

    TableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(TableViewCellSelectionStyle style) { m_selectionStyle = style; }
    bool isSelected() const { return m_selected; }
    // The look only; the table keeps which row is selected.
    void setSelected(bool selected) { m_selected = selected; }

    bool handleTap(const Touch& touch) override;
    void layoutSubviews() override;
    void drawContent(graphics::Canvas& canvas) const override;
    std::string describe() const override;

private:
    friend class TableView;
    void setSeparatorVisible(bool visible);

    std::shared_ptr<Label> m_textLabel;
    std::shared_ptr<Label> m_detailTextLabel;
    std::shared_ptr<View> m_separator;
    TableViewCellSelectionStyle m_selectionStyle { TableViewCellSelectionStyle::standard };
    bool m_selected { false };
};

} // namespace platform::ui
