#pragma once

#include "platform/graphics/Geometry.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

class View;

// What a relation points at: the parent's bounds, the parent's safe area, or an earlier sibling.
class AnchorTarget {
public:
    enum class Kind { parent, parentSafeArea, sibling };

    static AnchorTarget parent() { return AnchorTarget(Kind::parent, {}); }
    static AnchorTarget parentSafeArea() { return AnchorTarget(Kind::parentSafeArea, {}); }
    static AnchorTarget of(const std::shared_ptr<View>& sibling) { return AnchorTarget(Kind::sibling, sibling); }

    Kind kind() const { return m_kind; }
    // The sibling, when it still exists.
    std::shared_ptr<View> sibling() const { return m_sibling.lock(); }

    struct X;
    struct Y;
    struct Dimension;
    X left() const;
    X right() const;
    X centerX() const;
    Y top() const;
    Y bottom() const;
    Y centerY() const;
    Dimension width() const;
    Dimension height() const;

private:
    AnchorTarget(Kind kind, std::weak_ptr<View> sibling)
        : m_kind(kind)
        , m_sibling(std::move(sibling))
    {
    }

    Kind m_kind;
    std::weak_ptr<View> m_sibling;
};

enum class AxisEdge { leading, trailing, center };

struct AnchorTarget::X {
    AnchorTarget target;
    AxisEdge edge;
};
struct AnchorTarget::Y {
    AnchorTarget target;
    AxisEdge edge;
};
struct AnchorTarget::Dimension {
    AnchorTarget target;
    bool isWidth;
};

// Short names for screen code: `anchors().left(parent().left(), 15).top(of(icon).bottom(), 8)`.
inline AnchorTarget parent() { return AnchorTarget::parent(); }
inline AnchorTarget parentSafeArea() { return AnchorTarget::parentSafeArea(); }
inline AnchorTarget of(const std::shared_ptr<View>& sibling) { return AnchorTarget::of(sibling); }

// A view's placement as relations, in the manner of layout constraints but resolved in one pass:
// the parent lays out its children in subview order, so a relation may point at the parent or at a
// sibling added earlier. Each relation reads "my edge = target edge + constant"; a size may be fixed
// or a multiple of a target's size. An axis with a position but no size, and no second edge, takes
// the view's fitting size (a label's text, an image's size).
class Anchors {
public:
    Anchors& left(AnchorTarget::X to, double constant = 0) { return setX(AxisEdge::leading, to, constant); }
    Anchors& right(AnchorTarget::X to, double constant = 0) { return setX(AxisEdge::trailing, to, constant); }
    Anchors& centerX(AnchorTarget::X to, double constant = 0) { return setX(AxisEdge::center, to, constant); }
    Anchors& top(AnchorTarget::Y to, double constant = 0) { return setY(AxisEdge::leading, to, constant); }
    Anchors& bottom(AnchorTarget::Y to, double constant = 0) { return setY(AxisEdge::trailing, to, constant); }
    Anchors& centerY(AnchorTarget::Y to, double constant = 0) { return setY(AxisEdge::center, to, constant); }

    Anchors& width(double points);
    Anchors& height(double points);
    Anchors& size(graphics::Size size) { return width(size.width).height(size.height); }
    Anchors& width(AnchorTarget::Dimension to, double multiplier = 1, double constant = 0);
    Anchors& height(AnchorTarget::Dimension to, double multiplier = 1, double constant = 0);

    // Pins all four edges to the target, inset by `insets`.
    Anchors& edges(AnchorTarget to, graphics::EdgeInsets insets = {});
    Anchors& center(AnchorTarget to) { return centerX(to.centerX()).centerY(to.centerY()); }

    void clear();
    bool isEmpty() const;

    // The frame that the relations give `view` inside its parent now.
    graphics::Rect resolve(const View& view) const;

private:
    struct Position {
        AnchorTarget target;
        AxisEdge targetEdge;
        double constant;
    };
    struct Extent {
        std::optional<AnchorTarget::Dimension> relativeTo;
        double multiplier { 1 };
        double constant { 0 };
    };
    struct Axis {
        std::optional<Position> leading;
        std::optional<Position> trailing;
        std::optional<Position> center;
        std::optional<Extent> extent;
        bool isEmpty() const { return !leading && !trailing && !center && !extent; }
    };

    Anchors& setX(AxisEdge edge, AnchorTarget::X to, double constant);
    Anchors& setY(AxisEdge edge, AnchorTarget::Y to, double constant);
    static void setPosition(Axis& axis, AxisEdge edge, Position position);

    Axis m_x;
    Axis m_y;
};

} // namespace platform::ui
