#include "platform/ui/Renderer.h"

#include "platform/core/Device.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/StatusBarPainter.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace platform::ui {

namespace {

// A rectangle in device pixels of the frame.
struct PixelRect {
    double left { 0 };
    double top { 0 };
    double right { 0 };
    double bottom { 0 };

    bool isEmpty() const { return !(left < right && top < bottom); }
    bool contains(const PixelRect& other) const
    {
        return left <= other.left && top <= other.top && right >= other.right && bottom >= other.bottom;
    }
};

bool isRounded(double radius, graphics::CornerMask corners) { return radius > 0 && corners != graphics::CornerMask::none(); }

// A rounded rectangle's shadow blurs out this far around the offset shape (see ShadowPainter).
Rect shadowArea(const Rect& rect, const Layer& layer)
{
    const double pad = std::ceil(std::max(layer.shadowRadius, 0.0) * 1.5) + 2;
    return rect.offsetBy(layer.shadowOffset.width, layer.shadowOffset.height).inset({ -pad, -pad, -pad, -pad });
}

// One visible view of the tree, in the order it is drawn, with where it lies in the frame.
struct Node {
    const View* view { nullptr };
    Rect frame;
    double alpha { 1 };
    // Its own rectangle in frame points, and the clips (as rectangles in frame points) that apply to
    // its own layer and to its content and children.
    Rect area;
    Rect clip;
    Rect innerClip;
    // One past the last node of its subtree.
    std::size_t end { 0 };
};

// An opaque background that paints every pixel of `pixels` whole, at the node with `index`.
struct Cover {
    PixelRect pixels;
    std::size_t index;
};

// The tree's visible views and its opaque backgrounds, then the drawing of what can be seen of them.
class FramePainter {
public:
    FramePainter(const View& root, double scale, Size size)
        : m_scale(scale)
        , m_frame { 0, 0, size.width, size.height }
    {
        plan(root, { -root.frame().x(), -root.frame().y() }, m_frame, true, false);
    }

    // Whether one opaque background paints every pixel of the frame, so that nothing before it shows.
    bool coversWholeFrame() const
    {
        const PixelRect whole = outward(m_frame, 0);
        return std::any_of(m_covers.begin(), m_covers.end(), [&](const Cover& cover) { return cover.pixels.contains(whole); });
    }

    void draw(graphics::Canvas& canvas) const
    {
        if (!m_nodes.empty())
            draw(0, canvas);
    }

private:
    void plan(const View& view, Point parentOrigin, Rect clip, bool clipIsRect, bool inLayer)
    {
        if (!view.isVisibleItself())
            return;
        const double alpha = view.hasAnimations() ? view.presentationAlpha() : view.alpha();
        if (alpha < View::invisibleAlpha)
            return;
        const Layer& layer = view.layer();
        Node node;
        node.view = &view;
        node.frame = view.hasAnimations() ? view.presentationFrame() : view.frame();
        node.alpha = alpha;
        node.area = { parentOrigin.x + node.frame.x(), parentOrigin.y + node.frame.y(), node.frame.width(), node.frame.height() };
        if (layer.mask) {
            clip = clip.intersection(layer.mask->rect.offsetBy(node.area.x(), node.area.y()));
            clipIsRect = clipIsRect && !isRounded(layer.mask->radius, layer.mask->corners);
        }
        node.clip = clip;
        inLayer = inLayer || alpha < 1;
        // A background is a cover only where it paints whole pixels the same whatever lay under them:
        // an opaque colour, square, through rectangular clips and outside any transparency layer.
        const std::size_t index = m_nodes.size();
        if (!inLayer && clipIsRect && !layer.gradient && view.backgroundColor().alpha >= 1
            && !isRounded(layer.cornerRadius, layer.maskedCorners)) {
            const PixelRect pixels = inward(node.area.intersection(clip));
            if (!pixels.isEmpty())
                m_covers.push_back({ pixels, index });
        }
        if (layer.masksToBounds) {
            clip = clip.intersection(node.area);
            clipIsRect = clipIsRect && !isRounded(layer.cornerRadius, layer.maskedCorners);
        }
        node.innerClip = clip;
        m_nodes.push_back(node);
        const Rect bounds = view.bounds();
        const Point origin { node.area.x() - bounds.x(), node.area.y() - bounds.y() };
        for (const auto& child : view.subviews())
            plan(*child, origin, clip, clipIsRect, inLayer);
        m_nodes[index].end = m_nodes.size();
    }

    // Whether drawing within `rect` (frame points) through `clip` may change a pixel that a cover
    // drawn from the node `after` on does not paint over.
    bool shows(const Rect& rect, const Rect& clip, std::size_t after) const
    {
        const Rect seen = rect.intersection(clip).intersection(m_frame);
        if (seen.isEmpty())
            return false;
        // A pixel of margin for antialiased edges and filtered pictures, within the frame's pixels.
        const PixelRect margined = outward(seen, 1);
        const PixelRect whole = outward(m_frame, 0);
        const PixelRect pixels { std::max(margined.left, whole.left), std::max(margined.top, whole.top),
            std::min(margined.right, whole.right), std::min(margined.bottom, whole.bottom) };
        return std::none_of(m_covers.begin(), m_covers.end(),
            [&](const Cover& cover) { return cover.index >= after && cover.pixels.contains(pixels); });
    }

    void draw(std::size_t index, graphics::Canvas& canvas) const
    {
        const Node& node = m_nodes[index];
        const View& view = *node.view;
        const Layer& layer = view.layer();
        // A view that clips draws nothing outside its bounds (or mask), its children included.
        if ((layer.masksToBounds || layer.mask) && !shows(node.innerClip, node.clip, node.end))
            return;
        const Rect local { 0, 0, node.frame.width(), node.frame.height() };
        const auto corners = layer.maskedCorners;

        canvas.save();
        canvas.translate(node.frame.x(), node.frame.y());
        const bool translucent = node.alpha < 1;
        if (translucent)
            canvas.beginTransparencyLayer(node.alpha);
        // A mask shape cuts all the layer draws: shadow, background, content, children and border.
        if (layer.mask)
            canvas.clipToRoundedRect(layer.mask->rect, layer.mask->radius, layer.mask->corners);

        if (layer.shadowOpacity > 0 && !layer.masksToBounds && shows(shadowArea(node.area, layer), node.clip, index + 1))
            canvas.drawShadow(local, layer.cornerRadius, corners,
                graphics::Shadow { layer.shadowColor, layer.shadowOffset, layer.shadowOpacity, layer.shadowRadius });
        const bool background = layer.gradient || !view.backgroundColor().isClear();
        if (background && shows(node.area, node.clip, index + 1)) {
            if (layer.gradient)
                canvas.fillLinearGradient(local, layer.cornerRadius, corners, *layer.gradient);
            else if (!isRounded(layer.cornerRadius, corners))
                fillUncovered(canvas, index, view.backgroundColor());
            else
                canvas.fillRoundedRect(local, layer.cornerRadius, corners, view.backgroundColor());
        }

        canvas.save();
        if (layer.masksToBounds)
            canvas.clipToRoundedRect(local, layer.cornerRadius, corners);
        // Content whose extent is unknown is drawn; cairo's clip keeps it in place.
        const auto content = view.contentDrawingBounds();
        if (!content || shows(content->offsetBy(node.area.x(), node.area.y()), node.innerClip, index + 1))
            view.drawContent(canvas);
        const Rect bounds = view.bounds();
        canvas.translate(-bounds.x(), -bounds.y());
        for (std::size_t child = index + 1; child < node.end; child = m_nodes[child].end)
            draw(child, canvas);
        canvas.restore();

        if (layer.borderWidth > 0 && shows(node.area, node.clip, node.end))
            canvas.strokeRoundedBorder(local, layer.cornerRadius, corners, layer.borderColor, layer.borderWidth);

        if (translucent)
            canvas.endTransparencyLayer();
        canvas.restore();
    }

    // A square background, less the whole pixels that covers drawn later paint over: the parts are cut
    // along pixel edges, so each pixel left is covered as much as the whole fill covers it.
    void fillUncovered(graphics::Canvas& canvas, std::size_t index, Color color) const
    {
        const Rect& area = m_nodes[index].area;
        const PixelRect whole { area.minX() * m_scale, area.minY() * m_scale, area.maxX() * m_scale, area.maxY() * m_scale };
        std::vector<PixelRect> parts { whole };
        for (const Cover& cover : m_covers) {
            if (cover.index <= index)
                continue;
            std::vector<PixelRect> left;
            for (const PixelRect& part : parts) {
                const PixelRect cut { std::max(part.left, cover.pixels.left), std::max(part.top, cover.pixels.top),
                    std::min(part.right, cover.pixels.right), std::min(part.bottom, cover.pixels.bottom) };
                if (cut.isEmpty()) {
                    left.push_back(part);
                    continue;
                }
                // The bands above and below the cut, then those beside it.
                for (const PixelRect& band : { PixelRect { part.left, part.top, part.right, cut.top },
                         PixelRect { part.left, cut.bottom, part.right, part.bottom }, PixelRect { part.left, cut.top, cut.left, cut.bottom },
                         PixelRect { cut.right, cut.top, part.right, cut.bottom } }) {
                    if (!band.isEmpty())
                        left.push_back(band);
                }
            }
            parts = std::move(left);
        }
        if (parts.size() == 1 && parts.front().contains(whole)) {
            canvas.fillRect({ 0, 0, area.width(), area.height() }, color);
            return;
        }
        // Back to the view's coordinates; the fill's own edges stay exactly where they were.
        const auto x = [&](double pixel) { return pixel == whole.left ? 0 : pixel == whole.right ? area.width() : pixel / m_scale - area.x(); };
        const auto y = [&](double pixel) { return pixel == whole.top ? 0 : pixel == whole.bottom ? area.height() : pixel / m_scale - area.y(); };
        std::vector<Rect> rects;
        for (const PixelRect& part : parts)
            rects.push_back({ x(part.left), y(part.top), x(part.right) - x(part.left), y(part.bottom) - y(part.top) });
        canvas.fillRects(rects, color);
    }

    // The whole pixels that lie inside `rect`.
    PixelRect inward(const Rect& rect) const
    {
        return { std::ceil(rect.minX() * m_scale), std::ceil(rect.minY() * m_scale), std::floor(rect.maxX() * m_scale),
            std::floor(rect.maxY() * m_scale) };
    }

    // The pixels that `rect` touches, and `margin` more on each side.
    PixelRect outward(const Rect& rect, double margin) const
    {
        return { std::floor(rect.minX() * m_scale) - margin, std::floor(rect.minY() * m_scale) - margin,
            std::ceil(rect.maxX() * m_scale) + margin, std::ceil(rect.maxY() * m_scale) + margin };
    }

    double m_scale;
    Rect m_frame;
    std::vector<Node> m_nodes;
    std::vector<Cover> m_covers;
};

double scaleOrDevice(double scale) { return scale > 0 ? scale : core::Device::current().profile().scale; }

// Draws the view over the bitmap's pixels; `cleared` says they are all transparent already.
void drawInto(const View& view, graphics::Bitmap& bitmap, bool cleared)
{
    const FramePainter painter(view, bitmap.scale(), bitmap.size());
    graphics::Canvas canvas(bitmap);
    // A kept buffer still holds the last frame: cleared unless a background paints over all of it.
    if (!cleared && !painter.coversWholeFrame())
        canvas.clear();
    // The tree is drawn from the view's own origin.
    canvas.translate(-view.frame().x(), -view.frame().y());
    painter.draw(canvas);
    // The system's status bar lies over everything the app draws.
    if (const auto* window = dynamic_cast<const Window*>(&view))
        StatusBarPainter::drawOver(*window, canvas);
}

} // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() = default;

const graphics::Bitmap& Renderer::drawFrame(const View& view, double scale)
{
    scale = scaleOrDevice(scale);
    const Size size = view.frame().size;
    const bool kept = m_frame && m_frame->size() == size && m_frame->scale() == scale && m_frame->isValid();
    if (!kept)
        m_frame = std::make_unique<graphics::Bitmap>(size, scale);
    drawInto(view, *m_frame, !kept);
    return *m_frame;
}

std::unique_ptr<graphics::Bitmap> Renderer::render(const View& view, double scale)
{
    auto bitmap = std::make_unique<graphics::Bitmap>(view.frame().size, scaleOrDevice(scale));
    drawInto(view, *bitmap, true);
    return bitmap;
}

bool Renderer::writePng(const View& view, const std::filesystem::path& path, double scale)
{
    return render(view, scale)->writePng(path);
}

} // namespace platform::ui
