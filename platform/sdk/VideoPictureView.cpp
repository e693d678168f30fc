/*
 * Draws the current video picture over black, fitted into the view or filling it as the render
 * mode says.
 */
#include "platform/sdk/VideoPictureView.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/Anchors.h"

namespace platform::sdk {

VideoPictureView::VideoPictureView()
{
    setUserInteractionEnabled(false);
    anchors().edges(ui::parent());
}

void VideoPictureView::drawContent(graphics::Canvas& canvas) const
{
    // Without a picture not even the black is painted, so what lies behind can show.
    if (!m_picture)
        return;
    // The bars of a picture that does not fill the view are black, as a player's are.
    canvas.fillRect(bounds(), graphics::Color::black());
    canvas.save();
    // A filling picture can overrun the view: 200x100 in a 100x100 view is drawn 200 wide, and the
    // clip cuts 50 off each side.
    canvas.clipToRect(bounds());
    const auto mode = m_renderMode == VideoRenderMode::fit ? graphics::ContentMode::scaleAspectFit
                                                           : graphics::ContentMode::scaleAspectFill;
    canvas.drawImage(*m_picture, bounds(), mode);
    canvas.restore();
}

std::string VideoPictureView::describe() const
{
    std::string line = View::describe() + (m_renderMode == VideoRenderMode::fit ? " fit" : " fill");
    if (m_picture)
        line += " picture=" + std::to_string(m_picture->pixelWidth()) + "x" + std::to_string(m_picture->pixelHeight());
    return line;
}

} // namespace platform::sdk
