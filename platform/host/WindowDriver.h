#pragma once

#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/View.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::core {
class RunLoop;
}

namespace platform::ui {
class ScrollView;
class TabBarController;
class TextField;
class TextView;
class ViewController;
class Window;
} // namespace platform::ui

namespace platform::web {
class WebView;
}

namespace platform::host {

// The outcome of one act on the window: what went wrong, with the window's outline, when a finger
// could not do it.
struct DriveResult {
    bool ok { true };
    std::string message;

    explicit operator bool() const { return ok; }
    static DriveResult success() { return {}; }
};

// Acts on a window the way a person does: views found by what they show, taps that go through
// hit-testing (so a hidden, disabled or covered view cannot be tapped, as a finger could not),
// typing into the focused field, and the run loop pumped after each act. Tests and the host's tours
// share it. Main thread only.
class WindowDriver {
public:
    explicit WindowDriver(core::RunLoop& runLoop);

    // The window acted on: the one set here, else the application's key window.
    void setWindow(std::shared_ptr<ui::Window> window) { m_window = std::move(window); }
    std::shared_ptr<ui::Window> window() const;

    // Finding. Visible views only unless said otherwise; `under` narrows to a subtree.
    std::vector<ui::View*> walk(const ui::View* under, bool visibleOnly) const;
    ui::View* findText(const std::string& text, const ui::View* under = nullptr) const;
    std::vector<ui::View*> findAllText(const std::string& text, const ui::View* under = nullptr) const;
    ui::View* findTextContaining(const std::string& part, const ui::View* under = nullptr) const;
    ui::View* findTag(int tag, const ui::View* under = nullptr) const;
    ui::View* findIdentifier(const std::string& identifier, const ui::View* under = nullptr) const;
    // Every text a person can read now, in tree order.
    std::vector<std::string> visibleTexts(const ui::View* under = nullptr) const;
    // The first visible view showing the bundle image of that name and no text, or null.
    ui::View* findImage(const std::string& imageName, const ui::View* under = nullptr) const;
    // Of the visible views that `matches` takes and a finger can reach now, the one a person taps
    // first: of two that overlap, the one drawn over the other; else the first in reading order (the
    // higher on screen, then the one further left), wherever each lies in the view tree. Null when
    // none can be reached. A view under a control that draws nothing counts as reachable: a finger on
    // it lands on that control.
    ui::View* firstForAFinger(const std::function<bool(const ui::View&)>& matches) const;
    // firstForAFinger() of the views that show exactly `textOrName`, are named so (their
    // accessibility name) or show the bundle image of that name and no text.
    ui::View* findTappable(const std::string& textOrName) const;
    // The bundle name of the image a view shows when it shows no text (an image view's image, a
    // button's current image), or "".
    static std::string imageNameOf(const ui::View& view);
    // firstForAFinger() of the web pages whose visible text holds `text`.
    web::WebView* findPageShowing(const std::string& text) const;
    // The window point of a link in a label's text that shows exactly `text` and that a finger can
    // reach there now; nothing without one.
    std::optional<ui::Point> findLinkShowing(const std::string& text) const;
    // The web view a person sees on top: the last visible one with room for a finger; null without one.
    web::WebView* onScreenPage() const;

    // Acting.
    DriveResult tap(ui::View& view);
    // Taps firstForAFinger() of the views showing exactly `text`, or says why none can be tapped.
    DriveResult tapText(const std::string& text);
    // Taps the view findTappable() gives, else a link findLinkShowing() finds, or says why none can
    // be tapped.
    DriveResult tapTextOrName(const std::string& textOrName);
    // A finger at a point of the window, whatever lies there; fails when nothing there takes taps.
    DriveResult tapAt(ui::Point point);
    // Item `index` (from 0) of the tab bar of the first tab bar controller on screen.
    DriveResult tapTab(std::size_t index);
    // Taps the field when it is not focused, then types character by character at the end of its text.
    DriveResult type(ui::TextField& field, const std::string& text);
    DriveResult type(ui::TextView& view, const std::string& text);
    // Types into whatever has the focus.
    DriveResult typeIntoFirstResponder(const std::string& text);
    // Deletes the field's text one character at a time, as the backspace key does.
    DriveResult clear(ui::TextField& field);
    DriveResult swipe(ui::View& view, ui::SwipeDirection direction);
    // A finger put down on the middle of the view's visible part and moved by (dx, dy) before it is
    // lifted: the first scroll view from there up that can scroll that way takes it.
    DriveResult drag(ui::View& view, double dx, double dy);
    // A swipe across the middle of the window: a swipe gesture there takes it, else the scroll view
    // under the finger is dragged most of the window's size that way.
    DriveResult swipeWindow(ui::SwipeDirection direction);
    // Drags the scroll view's content by the distance from its offset to `offset`.
    DriveResult scrollTo(ui::ScrollView& scrollView, ui::Point offset);
    // The navigation stack's edge swipe on the top screen's navigation controller.
    DriveResult swipeBack();
    // The way back a person takes from what is on top, as the Escape key does: an alert's answer when
    // left without a choice (its cancel, else its plain action); else the swipe back where it is
    // allowed (the web page's history first, then the screen's stack); else the close or back control
    // in sight on top (named "back" or "close", an image named "..._close" or "..._back", or a button
    // "关闭", "取消" or "返回"). A tab's root screen is where the way back ends; a pop-up laid over the
    // whole window that offers none of these stops it.
    DriveResult goBack();
    // The close or back control in sight inside `layer`, or null.
    ui::View* closeControlIn(ui::View& layer) const;

    void pump();

    // What a person looks at: the top controller of the window.
    ui::ViewController* topScreen() const;
    // The first tab bar controller from the root down through what is presented and shown.
    ui::TabBarController* tabBarController() const;
    // Views on the window above the root controller's view: toasts, overlays, presented screens.
    std::vector<ui::View*> overlays() const;
    std::string outline() const;
    // Renders the window to a PNG file.
    bool screenshot(const std::filesystem::path& path) const;
    // Draws the window once, as a frame on the screen, and keeps nothing: a frame's cost, for timing.
    bool draw() const;

    DriveResult failure(const std::string& what) const;

    // The web address that a view showing no text was last asked to load its picture from (an image
    // view's, a button's current image's), loaded or not, or "".
    static std::string imageURLOf(const ui::View& view);
    // Whether the view shows the bundle image `source`, or the picture of the web address `source`,
    // whole or only its path ("/images/banner.png").
    static bool showsPicture(const ui::View& view, const std::string& source);

private:
    // The point a finger would touch on `view`, or a failure saying why there is none.
    DriveResult touchPoint(ui::View& view, ui::Point& point) const;
    template<typename Input>
    DriveResult typeInto(Input& input, const std::string& text);

    core::RunLoop& m_runLoop;
    std::shared_ptr<ui::Window> m_window;
};

} // namespace platform::host
