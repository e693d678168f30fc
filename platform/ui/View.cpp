#include "platform/ui/View.h"

#include "platform/ui/ViewController.h"

#include <algorithm>
#include <cstdio>

namespace platform::ui {

View::View(Rect frame)
    : m_frame(frame)
{
}

View::~View()
{
    for (auto& subview : m_subviews)
        subview->m_superview = nullptr;
}

void View::addSubview(std::shared_ptr<View> view)
{
    insertSubview(std::move(view), m_subviews.size());
}

void View::insertSubview(std::shared_ptr<View> view, std::size_t index)
{
    if (!view || view.get() == this)
        return;
    // Keep the view alive while it moves from its old parent.
    auto keep = view;
    if (view->m_superview)
        view->removeFromSuperview();
    index = std::min(index, m_subviews.size());
    m_subviews.insert(m_subviews.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->m_superview = this;
    view->didMoveToSuperview();
    view->notifyMovedToWindow();
    setNeedsLayout();
}

void View::removeFromSuperview()
{
    View* parent = m_superview;
    if (!parent)
        return;
    auto keep = shared_from_this();
    auto& siblings = parent->m_subviews;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [this](const auto& v) { return v.get() == this; }),
        siblings.end());
    m_superview = nullptr;
    didMoveToSuperview();
    notifyMovedToWindow();
}

void View::bringSubviewToFront(const View& view)
{
    auto found = std::find_if(m_subviews.begin(), m_subviews.end(), [&](const auto& v) { return v.get() == &view; });
    if (found == m_subviews.end())
        return;
    auto moved = *found;
    m_subviews.erase(found);
    m_subviews.push_back(std::move(moved));
}

void View::notifyMovedToWindow()
{
    didMoveToWindow();
    auto children = m_subviews;
    for (auto& child : children)
        child->notifyMovedToWindow();
}

Window* View::window() const
{
    return m_superview ? m_superview->window() : nullptr;
}

bool View::isDescendantOf(const View& ancestor) const
{
    for (const View* view = this; view; view = view->m_superview) {
        if (view == &ancestor)
            return true;
    }
    return false;
}

void View::setFrame(Rect frame)
{
    if (frame.size != m_frame.size)
        m_needsLayout = true;
    m_frame = frame;
}

void View::setBoundsOrigin(Point origin)
{
    m_boundsOrigin = origin;
}

Point View::convertPointToView(Point point, const View* other) const
{
    // To the root's coordinates first, then down into `other`'s.
    Point root = point;
    for (const View* view = this; view && view->m_superview; view = view->m_superview) {
        root.x += view->m_frame.x() - view->m_superview->m_boundsOrigin.x;
        root.y += view->m_frame.y() - view->m_superview->m_boundsOrigin.y;
    }
    if (!other)
        return root;
    Point otherOrigin { 0, 0 };
    for (const View* view = other; view && view->m_superview; view = view->m_superview) {
        otherOrigin.x += view->m_frame.x() - view->m_superview->m_boundsOrigin.x;
        otherOrigin.y += view->m_frame.y() - view->m_superview->m_boundsOrigin.y;
    }
    return { root.x - otherOrigin.x, root.y - otherOrigin.y };
}

Rect View::convertRectToView(Rect rect, const View* other) const
{
    return { convertPointToView(rect.origin, other), rect.size };
}

View* View::viewWithTag(int tag)
{
    if (m_tag == tag)
        return this;
    for (auto& subview : m_subviews) {
        if (auto* found = subview->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

void View::layoutIfNeeded()
{
    if (m_needsLayout) {
        m_needsLayout = false;
        layoutSubviews();
    }
    auto children = m_subviews;
    for (auto& child : children)
        child->layoutIfNeeded();
}

Size View::sizeThatFits(Size) const
{
    return m_frame.size;
}

void View::sizeToFit()
{
    const Size fitting = sizeThatFits({ 0, 0 });
    setFrame({ m_frame.origin, fitting });
}

ViewController* View::owningViewController() const
{
    for (const View* view = this; view; view = view->m_superview) {
        if (view->m_viewController)
            return view->m_viewController;
    }
    return nullptr;
}

std::string View::describe() const
{
    char frame[96];
    std::snprintf(frame, sizeof frame, "(%g,%g %gx%g)", m_frame.x(), m_frame.y(), m_frame.width(), m_frame.height());
    std::string line = className() + " " + frame;
    if (m_tag)
        line += " tag=" + std::to_string(m_tag);
    if (!m_accessibilityIdentifier.empty())
        line += " id=" + m_accessibilityIdentifier;
    if (m_hidden)
        line += " hidden";
    if (m_alpha < 1)
        line += " alpha=" + std::to_string(m_alpha).substr(0, 4);
    return line;
}

} // namespace platform::ui
