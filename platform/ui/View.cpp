/*
 * Keeps a tree of views in which parents own their children through shared pointers and children
 * point back with plain ones; inserting, removing and destroying keep the two in step. Window,
 * safe area and visibility are found by walking up the tree, while layout, hit testing and move
 * notices walk down it. Changes mark m_needsLayout, and layoutIfNeeded() works the marks off
 * later. Layout and move notices loop over copies of the child list, because overrides may change
 * it meanwhile. Views must be owned by a shared pointer, since removal and layout call
 * shared_from_this().
 */
#include "platform/ui/View.h"

#include "platform/ui/Anchors.h"
#include "platform/ui/AnimationGroup.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cstdio>

namespace platform::ui {

View::View(Rect frame)
    : m_frame(frame)
{
}

View::~View()
{
    // Someone else may still own a child or a recognizer, which would otherwise be left with a
    // pointer to a destroyed view.
    for (auto& subview : m_subviews)
        subview->m_superview = nullptr;
    for (auto& recognizer : m_gestures)
        recognizer->setView(nullptr);
}

void View::addSubview(std::shared_ptr<View> view)
{
    insertSubview(std::move(view), m_subviews.size());
}

void View::insertSubview(std::shared_ptr<View> view, std::size_t index)
{
    // Putting a view into itself or into its own descendant would close a loop: the walks up the
    // tree would never end, and the shared pointers would keep each other alive.
    if (!view || view.get() == this || isDescendantOf(*view))
        return;
    // `view` holds the view while it leaves its old parent.
    if (view->m_superview)
        view->removeFromSuperview();
    // Clamped after the removal, because leaving the same parent shortens the list. Moving the
    // first of three children to index 3 finds two left, so the index becomes 2 and the view ends
    // up last.
    index = std::min(index, m_subviews.size());
    m_subviews.insert(m_subviews.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->m_superview = this;
    // The callbacks run once the view is in the list and has its parent, so overrides see the
    // finished tree.
    view->didMoveToSuperview();
    view->notifyMovedToWindow();
    setNeedsLayout();
}

void View::removeFromSuperview()
{
    View* parent = m_superview;
    if (!parent)
        return;
    // The parent may be the last owner; without this the erase below could destroy the view while
    // its own method still runs.
    auto keep = shared_from_this();
    // Told while the view is still attached, as window() finds its answer through m_superview.
    if (Window* host = window())
        host->willRemoveSubtree(*this);
    auto& siblings = parent->m_subviews;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [this](const auto& v) { return v.get() == this; }),
        siblings.end());
    m_superview = nullptr;
    didMoveToSuperview();
    notifyMovedToWindow();
}

void View::bringSubviewToFront(const View& view)
{
    // Matches direct children only; for any other view nothing changes. The end of the list is the
    // front, which hitTest() tries first.
    auto found = std::find_if(m_subviews.begin(), m_subviews.end(), [&](const auto& v) { return v.get() == &view; });
    if (found == m_subviews.end())
        return;
    auto moved = *found;
    m_subviews.erase(found);
    m_subviews.push_back(std::move(moved));
}

void View::notifyMovedToWindow()
{
    // The safe area and what depends on it may differ in the new window.
    m_needsLayout = true;
    didMoveToWindow();
    // Copied after didMoveToWindow(), which may itself have changed the children.
    auto children = m_subviews;
    for (auto& child : children)
        child->notifyMovedToWindow();
}

// A root that does not override this answers null, so a detached tree has no window.
Window* View::window() const
{
    return m_superview ? m_superview->window() : nullptr;
}

// A view counts as its own descendant; endEditing() relies on that when the view itself has the
// focus.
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
    if (frame == m_frame)
        return;
    // Called while m_frame still has its old value, and only for a real change, as equal frames
    // returned above.
    AnimationGroup::willChange(*this);
    // A mere move needs no new layout inside, because the children's frames are relative to this
    // view.
    if (frame.size != m_frame.size)
        m_needsLayout = true;
    m_frame = frame;
    if (m_superview && m_superview->hasAnchors())
        m_superview->setNeedsLayout();
}

// Scrolls the content without marking layout: the children's frames stay the same, and only their
// conversion to outer coordinates shifts.
void View::setBoundsOrigin(Point origin)
{
    m_boundsOrigin = origin;
}

void View::setCenter(Point center)
{
    setFrame({ center.x - m_frame.width() / 2, center.y - m_frame.height() / 2, m_frame.width(), m_frame.height() });
}

void View::setBackgroundColor(Color color)
{
    AnimationGroup::willChange(*this);
    m_backgroundColor = color;
}

void View::setAlpha(double alpha)
{
    AnimationGroup::willChange(*this);
    m_alpha = std::clamp(alpha, 0.0, 1.0);
}

namespace {

// From a view's own coordinates (its bounds) up to its root's.
Point toRoot(const View* view, Point point)
{
    // Each step takes off the view's scroll offset and adds its place in the parent. Point (5, 5)
    // in a child at (10, 100) becomes (15, 105); in a scroll view at (0, 20) scrolled by (0, 40)
    // that becomes (15, 65), then (15, 85) in the root. The root's own frame is left out, as it
    // lies in no parent.
    for (; view; view = view->superview()) {
        point.x -= view->bounds().x();
        point.y -= view->bounds().y();
        if (view->superview()) {
            point.x += view->frame().x();
            point.y += view->frame().y();
        }
    }
    return point;
}

} // namespace

// Goes by way of the root, so both views must be in the same tree for the result to mean anything.
// Views differ only by offsets, so taking away the other view's origin undoes its whole path.
// Without another view the answer is in the root's coordinates.
Point View::convertPointToView(Point point, const View* other) const
{
    const Point root = toRoot(this, point);
    if (!other)
        return root;
    const Point otherOrigin = toRoot(other, { 0, 0 });
    return { root.x - otherOrigin.x, root.y - otherOrigin.y };
}

Rect View::convertRectToView(Rect rect, const View* other) const
{
    return { convertPointToView(rect.origin, other), rect.size };
}

Rect View::frameInWindow() const
{
    return convertRectToView(bounds(), nullptr);
}

EdgeInsets View::safeAreaInsets() const
{
    EdgeInsets insets;
    if (m_superview) {
        // How far the parent's unsafe edges reach into this view, in the parent's coordinates, so a
        // view clear of the status bar and the home indicator has none.
        const Rect safe = m_superview->bounds().inset(m_superview->safeAreaInsets());
        insets.top = std::max(0.0, safe.minY() - m_frame.minY());
        insets.left = std::max(0.0, safe.minX() - m_frame.minX());
        insets.bottom = std::max(0.0, m_frame.maxY() - safe.maxY());
        insets.right = std::max(0.0, m_frame.maxX() - safe.maxX());
    } else if (const Window* host = window()) {
        insets = host->windowSafeAreaInsets();
    }
    // What a controller adds applies to its own view, and through it to what reaches those edges.
    if (m_viewController) {
        const EdgeInsets extra = m_viewController->additionalSafeAreaInsets();
        insets.top += extra.top;
        insets.left += extra.left;
        insets.bottom += extra.bottom;
        insets.right += extra.right;
    }
    return insets;
}

bool View::isVisibleItself() const
{
    return !m_hidden && m_alpha >= invisibleAlpha;
}

bool View::isEffectivelyVisible() const
{
    // Each alpha is tested alone, not multiplied along the way: two nested views at 0.05 both pass
    // the 0.01 limit, though together they show far less.
    for (const View* view = this; view; view = view->m_superview) {
        if (!view->isVisibleItself())
            return false;
    }
    return window() != nullptr;
}

View* View::viewWithTag(int tag)
{
    // Tags start at 0, so a search for 0 ends at this view unless it was given another tag.
    if (m_tag == tag)
        return this;
    for (auto& subview : m_subviews) {
        if (auto* found = subview->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

Anchors& View::anchors()
{
    if (!m_anchors)
        m_anchors = std::make_unique<Anchors>();
    // The caller gets a reference it can change unnoticed, so the parent, whose pass resolves the
    // anchors, is marked on every call. Changing anchors later through a kept reference marks
    // nothing.
    if (m_superview)
        m_superview->setNeedsLayout();
    return *m_anchors;
}

void View::layoutIfNeeded()
{
    auto keep = shared_from_this();
    if (m_needsLayout) {
        // Cleared before the work, so that a setNeedsLayout() made during the pass survives for
        // the next one.
        m_needsLayout = false;
        if (m_viewController)
            m_viewController->viewWillLayoutSubviews();
        auto children = m_subviews;
        for (auto& child : children) {
            if (child->m_anchors && !child->m_anchors->isEmpty())
                child->setFrame(child->m_anchors->resolve(*child));
        }
        // Runs after the anchors are resolved, so an override sees the children's new frames and
        // has the last word on them.
        layoutSubviews();
        if (m_viewController)
            m_viewController->viewDidLayoutSubviews();
    }
    // Copied anew, since layoutSubviews() may have added or removed children. The walk goes down
    // even when this view needed nothing, because a mark on a descendant is not passed up.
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

bool View::pointInside(Point point) const
{
    return bounds().contains(point);
}

View* View::hitTest(Point point)
{
    // A point outside this view ends the search here, so children that stick out of it can't be
    // touched there.
    if (!isVisibleItself() || !m_userInteractionEnabled || !pointInside(point))
        return nullptr;
    // Last to first, so that of overlapping siblings the front one wins.
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        View& child = **it;
        // For a child at (0, 100) scrolled by 40, the point (10, 130) becomes (10, 70) in the
        // child's coordinates.
        const Point inChild { point.x - child.m_frame.x() + child.m_boundsOrigin.x,
            point.y - child.m_frame.y() + child.m_boundsOrigin.y };
        if (View* hit = child.hitTest(inChild))
            return hit;
    }
    return this;
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer)
{
    if (!recognizer)
        return;
    recognizer->setView(this);
    m_gestures.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer& recognizer)
{
    std::erase_if(m_gestures, [&](const auto& r) {
        if (r.get() != &recognizer)
            return false;
        // The recognizer may live on with another owner, so it must forget this view as it leaves
        // the list.
        r->setView(nullptr);
        return true;
    });
}

bool View::becomeFirstResponder()
{
    Window* host = window();
    if (!canBecomeFirstResponder() || !host)
        return false;
    host->setFirstResponder(this);
    return true;
}

bool View::resignFirstResponder()
{
    // Having no focus to give up counts as success. Past this test window() can't be null, as
    // isFirstResponder() requires one.
    if (!isFirstResponder())
        return true;
    window()->setFirstResponder(nullptr);
    return true;
}

bool View::isFirstResponder() const
{
    const Window* host = window();
    return host && host->firstResponder() == this;
}

void View::endEditing()
{
    Window* host = window();
    if (!host)
        return;
    if (View* responder = host->firstResponder(); responder && responder->isDescendantOf(*this))
        host->setFirstResponder(nullptr);
}

ViewController* View::owningViewController() const
{
    for (const View* view = this; view; view = view->m_superview) {
        if (view->m_viewController)
            return view->m_viewController;
    }
    return nullptr;
}

Rect View::presentationFrame() const
{
    // The first group with a value for this view wins; without one the model frame is also what
    // shows.
    for (const auto& group : m_animations) {
        if (auto frame = group->presentationFrame(*this))
            return *frame;
    }
    return m_frame;
}

double View::presentationAlpha() const
{
    for (const auto& group : m_animations) {
        if (auto alpha = group->presentationAlpha(*this))
            return *alpha;
    }
    return m_alpha;
}

bool View::hasAnimationsInTree() const
{
    if (hasAnimations())
        return true;
    for (const auto& child : m_subviews) {
        if (child->hasAnimationsInTree())
            return true;
    }
    return false;
}

void View::removeAllAnimations()
{
    // Interrupting a group may take it out of m_animations; the copy keeps the loop valid and the
    // groups alive.
    auto groups = m_animations;
    for (auto& group : groups)
        group->interrupt();
}

std::string View::describe() const
{
    // Four numbers in %g take at most 13 characters each, 57 with the punctuation, so the buffer
    // holds any frame.
    char frame[96];
    std::snprintf(frame, sizeof frame, "(%g,%g %gx%g)", m_frame.x(), m_frame.y(), m_frame.width(), m_frame.height());
    std::string line = className() + " " + frame;
    if (const auto text = visibleText(); !text.empty())
        line += " \"" + text + "\"";
    if (m_tag)
        line += " tag=" + std::to_string(m_tag);
    if (!m_accessibilityIdentifier.empty())
        line += " id=" + m_accessibilityIdentifier;
    if (m_hidden)
        line += " hidden";
    if (m_alpha < 1) {
        char alpha[16];
        std::snprintf(alpha, sizeof alpha, "%.2f", m_alpha);
        line += std::string(" alpha=") + alpha;
    }
    if (!m_userInteractionEnabled)
        line += " no-touch";
    return line;
}

} // namespace platform::ui
