#include "platform/ui/ImageView.h"

namespace platform::ui {

ImageView::ImageView(Rect frame)
    : View(frame)
{
    setUserInteractionEnabled(false);
}

Size ImageView::sizeThatFits(Size) const
{
    return m_image ? m_image->size() : Size {};
}

void ImageView::drawContent(graphics::Canvas& canvas) const
{
    if (m_image)
        canvas.drawImage(*m_image, bounds(), m_contentMode);
}

std::string ImageView::describe() const
{
    std::string line = View::describe();
    if (m_image)
        line += " image=" + (m_image->name().empty() ? std::string("(bitmap)") : m_image->name());
    if (!m_imageURL.empty())
        line += " url=" + m_imageURL;
    return line;
}

} // namespace platform::ui
