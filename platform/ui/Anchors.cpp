#include "platform/ui/Anchors.h"

#include "platform/ui/View.h"

#include <algorithm>
#include <functional>

namespace platform::ui {

using graphics::Rect;

AnchorTarget::X AnchorTarget::left() const { return { *this, AxisEdge::leading }; }
AnchorTarget::X AnchorTarget::right() const { return { *this, AxisEdge::trailing }; }
AnchorTarget::X AnchorTarget::centerX() const { return { *this, AxisEdge::center }; }
AnchorTarget::Y AnchorTarget::top() const { return { *this, AxisEdge::leading }; }
AnchorTarget::Y AnchorTarget::bottom() const { return { *this, AxisEdge::trailing }; }
AnchorTarget::Y AnchorTarget::centerY() const { return { *this, AxisEdge::center }; }
AnchorTarget::Dimension AnchorTarget::width() const { return { *this, true }; }
AnchorTarget::Dimension AnchorTarget::height() const { return { *this, false }; }

namespace {

// The rectangle a target stands for, in the coordinates of `view`'s parent.
Rect targetRect(const AnchorTarget& target, const View& view)
{
    const View* parentView = view.superview();
    switch (target.kind()) {
    case AnchorTarget::Kind::parent:
        return parentView ? Rect { 0, 0, parentView->bounds().width(), parentView->bounds().height() } : Rect {};
    case AnchorTarget::Kind::parentSafeArea:
        return parentView ? Rect { 0, 0, parentView->bounds().width(), parentView->bounds().height() }.inset(
                   parentView->safeAreaInsets())
                          : Rect {};
    case AnchorTarget::Kind::sibling:
        if (auto sibling = target.sibling())
            return sibling->frame();
        return {};
    }
    return {};
}

double edgeOf(const Rect& rect, AxisEdge edge, bool horizontal)
{
    const double start = horizontal ? rect.minX() : rect.minY();
    const double extent = horizontal ? rect.width() : rect.height();
    switch (edge) {
    case AxisEdge::leading:
        return start;
    case AxisEdge::trailing:
        return start + extent;
    case AxisEdge::center:
        return start + extent / 2;
    }
    return start;
}

} // namespace

Anchors& Anchors::setX(AxisEdge edge, AnchorTarget::X to, double constant)
{
    setPosition(m_x, edge, { to.target, to.edge, constant });
    return *this;
}

Anchors& Anchors::setY(AxisEdge edge, AnchorTarget::Y to, double constant)
{
    setPosition(m_y, edge, { to.target, to.edge, constant });
    return *this;
}

void Anchors::setPosition(Axis& axis, AxisEdge edge, Position position)
{
    switch (edge) {
    case AxisEdge::leading:
        axis.leading = position;
        break;
    case AxisEdge::trailing:
        axis.trailing = position;
        break;
    case AxisEdge::center:
        axis.center = position;
        break;
    }
}

Anchors& Anchors::width(double points)
{
    m_x.extent = Extent { std::nullopt, 1, points };
    return *this;
}

Anchors& Anchors::height(double points)
{
    m_y.extent = Extent { std::nullopt, 1, points };
    return *this;
}

Anchors& Anchors::width(AnchorTarget::Dimension to, double multiplier, double constant)
{
    m_x.extent = Extent { to, multiplier, constant };
    return *this;
}

Anchors& Anchors::height(AnchorTarget::Dimension to, double multiplier, double constant)
{
    m_y.extent = Extent { to, multiplier, constant };
    return *this;
}

Anchors& Anchors::edges(AnchorTarget to, graphics::EdgeInsets insets)
{
    return left(to.left(), insets.left)
        .right(to.right(), -insets.right)
        .top(to.top(), insets.top)
        .bottom(to.bottom(), -insets.bottom);
}

void Anchors::clear()
{
    m_x = {};
    m_y = {};
}

bool Anchors::isEmpty() const
{
    return m_x.isEmpty() && m_y.isEmpty();
}

Rect Anchors::resolve(const View& view) const
{
    Rect frame = view.frame();

    // One axis: the start and the length, from whichever two facts are given.
    auto solve = [&view](const Axis& axis, bool horizontal, double currentStart, double currentLength,
                     const std::function<double()>& fittingLength) -> std::pair<double, double> {
        if (axis.isEmpty())
            return { currentStart, currentLength };
        auto at = [&](const Position& position) {
            return edgeOf(targetRect(position.target, view), position.targetEdge, horizontal) + position.constant;
        };
        std::optional<double> length;
        if (axis.extent) {
            const auto& extent = *axis.extent;
            double base = 0;
            if (extent.relativeTo) {
                const Rect rect = targetRect(extent.relativeTo->target, view);
                base = extent.relativeTo->isWidth ? rect.width() : rect.height();
            }
            length = base * extent.multiplier + extent.constant;
        }
        if (axis.leading && axis.trailing && !length)
            return { at(*axis.leading), at(*axis.trailing) - at(*axis.leading) };
        if (axis.leading && axis.center && !length) {
            const double start = at(*axis.leading);
            return { start, 2 * (at(*axis.center) - start) };
        }
        if (axis.trailing && axis.center && !length) {
            const double end = at(*axis.trailing);
            const double half = end - at(*axis.center);
            return { end - 2 * half, 2 * half };
        }
        if (!length)
            length = (axis.leading || axis.trailing || axis.center) ? fittingLength() : currentLength;
        if (axis.leading)
            return { at(*axis.leading), *length };
        if (axis.trailing)
            return { at(*axis.trailing) - *length, *length };
        if (axis.center)
            return { at(*axis.center) - *length / 2, *length };
        return { currentStart, *length };
    };

    const auto [x, width] = solve(m_x, true, frame.x(), frame.width(), [&] { return view.sizeThatFits({ 0, 0 }).width; });
    // A copy for the lambda: not every compiler of the fuzzing build lets one capture a structured binding.
    const double fittedWidth = width;
    const auto [y, height]
        = solve(m_y, false, frame.y(), frame.height(), [&] { return view.sizeThatFits({ fittedWidth, 0 }).height; });
    return { x, y, std::max(0.0, width), std::max(0.0, height) };
}

} // namespace platform::ui
