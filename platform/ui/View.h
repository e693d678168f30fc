#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Drawing.h"
#include "platform/graphics/Geometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::graphics {
class Canvas;
}

namespace platform::ui {

using graphics::Color;
using graphics::EdgeInsets;
using graphics::Point;
using graphics::Rect;
using graphics::Size;

class Anchors;
class AnimationGroup;
class GestureRecognizer;
class ViewController;
class Window;

// The look of a view's backing layer; the renderer draws it, nothing else reads it.
struct Layer {
    double cornerRadius { 0 };
    bool masksToBounds { false };
    double borderWidth { 0 };
    Color borderColor = Color::black();
    Color shadowColor = Color::black();
    Size shadowOffset { 0, -3 };
    double shadowOpacity { 0 };
    double shadowRadius { 3 };
    // Which corners the radius rounds.
    graphics::CornerMask maskedCorners = graphics::CornerMask::all();
    // A gradient drawn in place of the background colour.
    std::optional<graphics::LinearGradient> gradient;
    // A rounded-rectangle mask over part of the view (a shape layer set as the layer's mask).
    struct RoundedMask {
        Rect rect;
        double radius { 0 };
        graphics::CornerMask corners = graphics::CornerMask::all();
    };
    std::optional<RoundedMask> mask;
};

// The two directions in which content scrolls and fingers drag.
enum class ScrollAxis { horizontal, vertical };

// A finger's contact as the window hands it to views: where it is, in window coordinates.
struct Touch {
    Point locationInWindow;
    int tapCount { 1 };
};

// A rectangle in a tree of views, with frames in points. A parent owns its children; the back
// reference to the parent is a plain pointer that the parent clears. Main thread only.
//
// Setting a property in code never runs a user callback; only input does (a tap, typing, a drag).
class View : public std::enable_shared_from_this<View> {
public:
    // Below this alpha a view counts as invisible: it is not drawn and takes no touches.
    static constexpr double invisibleAlpha = 0.01;

    explicit View(Rect frame = {});
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    template<typename T = View, typename... Args>
    static std::shared_ptr<T> make(Args&&... args)
    {
        return std::make_shared<T>(std::forward<Args>(args)...);
    }

    // Tree
    void addSubview(std::shared_ptr<View> view);
    void insertSubview(std::shared_ptr<View> view, std::size_t index);
    void removeFromSuperview();
    void bringSubviewToFront(const View& view);
    const std::vector<std::shared_ptr<View>>& subviews() const { return m_subviews; }
    View* superview() const { return m_superview; }
    // The window at the root of the tree, if the view is in one.
    virtual Window* window() const;
    bool isDescendantOf(const View& ancestor) const;

    // Geometry
    Rect frame() const { return m_frame; }
    virtual void setFrame(Rect frame);
    // Origin is the offset of the content (a scroll view moves it); size follows the frame.
    Rect bounds() const { return { m_boundsOrigin, m_frame.size }; }
    void setBoundsOrigin(Point origin);
    Point center() const { return { m_frame.midX(), m_frame.midY() }; }
    void setCenter(Point center);
    Point convertPointToView(Point point, const View* other) const;
    Rect convertRectToView(Rect rect, const View* other) const;
    // The frame in window coordinates.
    Rect frameInWindow() const;
    // The parts of this view under the parent's unsafe edges (down from the window's status bar and
    // home indicator), plus what a controller adds to its own view.
    EdgeInsets safeAreaInsets() const;

    // Appearance
    Color backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(Color color);
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    bool clipsToBounds() const { return m_layer.masksToBounds; }
    void setClipsToBounds(bool clips) { m_layer.masksToBounds = clips; }
    Layer& layer() { return m_layer; }
    const Layer& layer() const { return m_layer; }
    // Neither hidden nor too transparent to show, whatever its ancestors are. A view that is not is
    // neither drawn nor touched, and neither is anything in it.
    bool isVisibleItself() const;
    // Hidden, transparent or detached anywhere up the tree: nothing of it can be seen.
    bool isEffectivelyVisible() const;

    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // This view or the first descendant (depth first, in subview order) with the tag.
    View* viewWithTag(int tag);
    const std::string& accessibilityIdentifier() const { return m_accessibilityIdentifier; }
    void setAccessibilityIdentifier(std::string identifier) { m_accessibilityIdentifier = std::move(identifier); }

    // Layout: a pass resolves the children's anchors in subview order, then runs layoutSubviews.
    virtual void layoutSubviews() { }
    void setNeedsLayout() { m_needsLayout = true; }
    bool needsLayout() const { return m_needsLayout; }
    void layoutIfNeeded();
    // The size the view would like within `size` (0 = unlimited); a plain view keeps its own.
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();
    // Relations to the parent or earlier siblings, resolved at layout. Made on first use.
    Anchors& anchors();
    bool hasAnchors() const { return m_anchors != nullptr; }

    // Touches: the deepest visible, interactive view under a point in this view's coordinates.
    virtual View* hitTest(Point point);
    virtual bool pointInside(Point point) const;
    // A view that handles a tap itself (a control, a label with links) answers true.
    virtual bool handleTap(const Touch&) { return false; }
    // A view that moves its own content under a finger (a web page, a picker's column, a slider's
    // knob) follows a drag itself: asked as the drag starts along `axis`, it answers whether it takes
    // it, then gets the finger's translation since the start each time the finger moves, and once
    // more with its speed (points per second) when it lifts. Others leave drags to the scroll views
    // around them.
    virtual bool beginsDrag(ScrollAxis /*axis*/) { return false; }
    virtual void dragMoved(Point /*translation*/) { }
    virtual void dragEnded(Point /*translation*/, Point /*velocity*/) { }
    // The mouse wheel over a view that moves its own content: `delta` in points of content (positive
    // shows what lies right and below). Answers whether it took it.
    virtual bool handleWheel(Point /*delta*/) { return false; }
    // A view with a history of its own (a web page that allows back gestures) takes the swipe back
    // from the left edge while it can go back, instead of the screen's stack.
    virtual bool canGoBackBySwipe() const { return false; }
    virtual void goBackBySwipe() { }
    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const GestureRecognizer& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return m_gestures; }

    // First responder (text input). Only views that accept it can become it, and only in a window.
    virtual bool canBecomeFirstResponder() const { return false; }
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;
    // Resigns the first responder if it is this view or inside it.
    void endEditing();
    // Called by the window when focus comes or goes.
    virtual void didBecomeFirstResponder() { }
    virtual void didResignFirstResponder() { }

    // The controller whose root view this is, set by the controller.
    ViewController* viewController() const { return m_viewController; }
    void setViewController(ViewController* controller) { m_viewController = controller; }
    // The next controller up the responder chain: this view's, or an ancestor's.
    ViewController* owningViewController() const;

    // Animations: the model value changes at once; the presentation follows on the run loop's clock.
    Rect presentationFrame() const;
    double presentationAlpha() const;
    bool hasAnimations() const { return !m_animations.empty(); }
    // Whether this view or any view inside it animates now.
    bool hasAnimationsInTree() const;
    // Ends this view's animations at their final values; their completions get finished = false.
    void removeAllAnimations();

    // Drawing: the renderer draws the layer (background, border, shadow) and then calls this for the
    // view's own content, in the view's coordinates.
    virtual void drawContent(graphics::Canvas&) const { }
    // Where drawContent may draw, in the same coordinates, for a view that knows: the renderer leaves
    // out content that lies wholly outside what can be seen. None (it may draw anywhere) by default.
    virtual std::optional<Rect> contentDrawingBounds() const { return std::nullopt; }

    // A one-line description for outlines: class, frame, text and state.
    virtual std::string describe() const;
    virtual std::string className() const { return "View"; }
    // The text a person would read on the view, if it shows one (labels, buttons, fields).
    virtual std::string visibleText() const { return {}; }

protected:
    virtual void didMoveToSuperview() { }
    virtual void didMoveToWindow() { }

private:
    friend class AnimationGroup;
    void notifyMovedToWindow();

    Rect m_frame;
    Point m_boundsOrigin;
    std::vector<std::shared_ptr<View>> m_subviews;
    View* m_superview { nullptr };
    ViewController* m_viewController { nullptr };
    Color m_backgroundColor = Color::clear();
    double m_alpha { 1 };
    bool m_hidden { false };
    bool m_userInteractionEnabled { true };
    bool m_needsLayout { true };
    int m_tag { 0 };
    std::string m_accessibilityIdentifier;
    Layer m_layer;
    std::unique_ptr<Anchors> m_anchors;
    std::vector<std::shared_ptr<GestureRecognizer>> m_gestures;
    std::vector<std::shared_ptr<AnimationGroup>> m_animations;
};

} // namespace platform::ui
