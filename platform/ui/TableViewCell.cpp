#include "platform/ui/TableViewCell.h"

#include "platform/core/Device.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <algorithm>

namespace platform::ui {

namespace {

constexpr double sideMargin = 15;
const Color separatorColor = Color::fromRGB(0xc6c6c8);
const Color selectedColor = Color::fromRGB(0xd1d1d6);
const Color detailColor = Color::fromRGB(0x8e8e93);

} // namespace

TableViewCell::TableViewCell(std::string reuseIdentifier)
    : ReusableView(std::move(reuseIdentifier))
    , m_separator(View::make())
{
    setBackgroundColor(Color::white());
    m_separator->setBackgroundColor(separatorColor);
    m_separator->setUserInteractionEnabled(false);
    addSubview(m_separator);
}

Label& TableViewCell::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = View::make<Label>();
        contentView().addSubview(m_textLabel);
        setNeedsLayout();
    }
    return *m_textLabel;
}

Label& TableViewCell::detailTextLabel()
{
    if (!m_detailTextLabel) {
        m_detailTextLabel = View::make<Label>();
        m_detailTextLabel->setTextColor(detailColor);
        m_detailTextLabel->setTextAlignment(graphics::TextAlignment::right);
        contentView().addSubview(m_detailTextLabel);
        setNeedsLayout();
    }
    return *m_detailTextLabel;
}

void TableViewCell::setSeparatorVisible(bool visible)
{
    m_separator->setHidden(!visible);
}

bool TableViewCell::handleTap(const Touch&)
{
    auto* table = dynamic_cast<TableView*>(superview());
    return table && table->selectRowOfTappedCell(*this);
}

void TableViewCell::layoutSubviews()
{
    ReusableView::layoutSubviews();
    const Rect area = bounds();
    const double hairline = 1 / std::max(1.0, core::Device::current().profile().scale);
    m_separator->setFrame({ sideMargin, area.height() - hairline, std::max(0.0, area.width() - sideMargin), hairline });
    bringSubviewToFront(*m_separator);

    const double inner = std::max(0.0, area.width() - 2 * sideMargin);
    double detailWidth = 0;
    if (m_detailTextLabel) {
        detailWidth = std::min(inner, m_detailTextLabel->sizeThatFits({ inner, area.height() }).width);
        m_detailTextLabel->setFrame({ area.width() - sideMargin - detailWidth, 0, detailWidth, area.height() });
    }
    if (m_textLabel) {
        const double gap = detailWidth > 0 ? sideMargin / 2 : 0;
        m_textLabel->setFrame({ sideMargin, 0, std::max(0.0, inner - detailWidth - gap), area.height() });
    }
}

void TableViewCell::drawContent(graphics::Canvas& canvas) const
{
    if (m_selected && m_selectionStyle == TableViewCellSelectionStyle::standard)
        canvas.fillRect({ 0, 0, frame().width(), frame().height() }, selectedColor);
}

std::string TableViewCell::describe() const
{
    return ReusableView::describe() + (m_selected ? " selected" : "");
}

} // namespace platform::ui
