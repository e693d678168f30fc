#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace platform::ui {

using graphics::Color;
using graphics::EdgeInsets;
using graphics::Point;
using graphics::Rect;
using graphics::Size;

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
};

// A rectangle in a tree of views, with frames in points. A parent owns its children; the back
// reference to the parent is a plain pointer that the parent clears. Main thread only.
class View : public std::enable_shared_from_this<View> {
public:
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
    Point convertPointToView(Point point, const View* other) const;
    Rect convertRectToView(Rect rect, const View* other) const;

    // Appearance
    Color backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(Color color) { m_backgroundColor = color; }
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha) { m_alpha = alpha; }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    bool clipsToBounds() const { return m_layer.masksToBounds; }
    void setClipsToBounds(bool clips) { m_layer.masksToBounds = clips; }
    Layer& layer() { return m_layer; }
    const Layer& layer() const { return m_layer; }

    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // This view or the first descendant (depth first, in subview order) with the tag.
    View* viewWithTag(int tag);
    const std::string& accessibilityIdentifier() const { return m_accessibilityIdentifier; }
    void setAccessibilityIdentifier(std::string identifier) { m_accessibilityIdentifier = std::move(identifier); }

    // Layout
    virtual void layoutSubviews() { }
    void setNeedsLayout() { m_needsLayout = true; }
    void layoutIfNeeded();
    // The size the view would like within `size`; a plain view keeps its own.
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();

    // The controller whose root view this is, set by the controller.
    ViewController* viewController() const { return m_viewController; }
    void setViewController(ViewController* controller) { m_viewController = controller; }
    // The nearest controller up the tree (this view's, or an ancestor's).
    ViewController* owningViewController() const;

    // A one-line description for outlines: class, frame, text and state.
    virtual std::string describe() const;
    virtual std::string className() const { return "View"; }

protected:
    virtual void didMoveToSuperview() { }
    virtual void didMoveToWindow() { }

private:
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
};

} // namespace platform::ui
