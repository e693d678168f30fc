#include "platform/ui/Renderer.h"

#include "platform/core/Device.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/StatusBarPainter.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

void drawTree(const View& view, graphics::Canvas& canvas)
{
    if (!view.isVisibleItself())
        return;
    // A view that animates is drawn where and as it is seen at this moment, not at its end values.
    const double alpha = view.hasAnimations() ? view.presentationAlpha() : view.alpha();
    if (alpha < View::invisibleAlpha)
        return;
    const Rect frame = view.hasAnimations() ? view.presentationFrame() : view.frame();
    const Rect local { 0, 0, frame.width(), frame.height() };
    const Layer& layer = view.layer();
    const auto corners = layer.maskedCorners;

    canvas.save();
    canvas.translate(frame.x(), frame.y());
    const bool translucent = alpha < 1;
    if (translucent)
        canvas.beginTransparencyLayer(alpha);
    // A mask shape cuts all the layer draws: shadow, background, content, children and border.
    if (layer.mask)
        canvas.clipToRoundedRect(layer.mask->rect, layer.mask->radius, layer.mask->corners);

    if (layer.shadowOpacity > 0 && !layer.masksToBounds)
        canvas.drawShadow(local, layer.cornerRadius, corners,
            graphics::Shadow { layer.shadowColor, layer.shadowOffset, layer.shadowOpacity, layer.shadowRadius });
    if (layer.gradient)
        canvas.fillLinearGradient(local, layer.cornerRadius, corners, *layer.gradient);
    else if (!view.backgroundColor().isClear())
        canvas.fillRoundedRect(local, layer.cornerRadius, corners, view.backgroundColor());

    canvas.save();
    if (layer.masksToBounds)
        canvas.clipToRoundedRect(local, layer.cornerRadius, corners);
    view.drawContent(canvas);
    const Rect bounds = view.bounds();
    canvas.translate(-bounds.x(), -bounds.y());
    for (const auto& child : view.subviews())
        drawTree(*child, canvas);
    canvas.restore();

    if (layer.borderWidth > 0)
        canvas.strokeRoundedBorder(local, layer.cornerRadius, corners, layer.borderColor, layer.borderWidth);

    if (translucent)
        canvas.endTransparencyLayer();
    canvas.restore();
}

} // namespace

std::unique_ptr<graphics::Bitmap> Renderer::render(const View& view, double scale)
{
    if (scale <= 0)
        scale = core::Device::current().profile().scale;
    auto bitmap = std::make_unique<graphics::Bitmap>(view.frame().size, scale);
    graphics::Canvas canvas(*bitmap);
    // The tree is drawn from the view's own origin.
    canvas.translate(-view.frame().x(), -view.frame().y());
    drawTree(view, canvas);
    // The system's status bar lies over everything the app draws.
    if (const auto* window = dynamic_cast<const Window*>(&view))
        StatusBarPainter::drawOver(*window, canvas);
    return bitmap;
}

bool Renderer::writePng(const View& view, const std::filesystem::path& path, double scale)
{
    return render(view, scale)->writePng(path);
}

} // namespace platform::ui
