#include "platform/ui/ReusableView.h"

namespace platform::ui {

ReusableView::ReusableView(std::string reuseIdentifier)
    : m_reuseIdentifier(std::move(reuseIdentifier))
    , m_contentView(View::make())
{
    addSubview(m_contentView);
}

void ReusableView::layoutSubviews()
{
    m_contentView->setFrame({ 0, 0, frame().width(), frame().height() });
}

} // namespace platform::ui
