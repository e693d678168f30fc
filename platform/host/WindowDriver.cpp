/*
 * Plays the part of a finger and a reader on the app's window. The finders list views through
 * walk() and compare their text, name, tag or picture; touchPoint() then decides whether a finger
 * at the middle of a view's shown part would reach it. Taps, swipes, drags and scrolling on a
 * given view start from that point, and a successful action pumps the run loop so that its effects
 * are in place when the caller looks again. Failures carry the window's outline. The views handed
 * out are plain pointers into the live tree, so look them up again after anything that pumps.
 */
#include "platform/host/WindowDriver.h"

#include "platform/core/Application.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Unicode.h"
#include "platform/net/Url.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarButton.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace platform::host {

using ui::View;

namespace {

// A control that a person cannot see (no title, image, background or border): the transparent tap
// area laid over a label or picture. A finger on what shows through it lands on the control.
bool drawsNothing(const View& view)
{
    if (!dynamic_cast<const ui::Control*>(&view) || !view.visibleText().empty())
        return false;
    if (const auto* button = dynamic_cast<const ui::Button*>(&view);
        button && (button->currentImage() || button->currentBackgroundImage()))
        return false;
    // A gradient or a shadow also counts as something to see, while a border counts only when it
    // has both a width and a colour that is not fully transparent.
    const ui::Layer& layer = view.layer();
    return view.backgroundColor().alpha == 0 && !layer.gradient && (layer.borderWidth == 0 || layer.borderColor.alpha == 0)
        && layer.shadowOpacity == 0;
}

// Whether `upper` is drawn after `lower`, so over it where they meet: by the order of the subtrees
// that hold them under their nearest common ancestor.
bool isDrawnAbove(const View& upper, const View& lower)
{
    // Climbs from `upper`, and at each parent looks for the branch of `lower` under that same
    // parent; the first match is the nearest common ancestor. With subviews [list, toast], a label
    // in the toast is above a row in the list, since 1 > 0. When one view holds the other, both
    // branches are the same view and the answer is false; it is false too for views in separate
    // trees.
    for (const View* upperSide = &upper; upperSide->superview(); upperSide = upperSide->superview()) {
        const View* parent = upperSide->superview();
        for (const View* lowerSide = &lower; lowerSide->superview(); lowerSide = lowerSide->superview()) {
            if (lowerSide->superview() != parent)
                continue;
            const auto& siblings = parent->subviews();
            const auto position = [&](const View* child) {
                return std::find_if(siblings.begin(), siblings.end(), [child](const auto& each) { return each.get() == child; });
            };
            return position(upperSide) > position(lowerSide);
        }
    }
    return false;
}

// The table or collection cell that holds `view`, or null.
const View* enclosingRow(const View& view)
{
    // The search starts at the view itself, so a cell is its own row, and in nested lists the
    // innermost cell counts.
    for (const View* each = &view; each; each = each->superview()) {
        if (dynamic_cast<const ui::TableViewCell*>(each) || dynamic_cast<const ui::CollectionViewCell*>(each))
            return each;
    }
    return nullptr;
}

// A view that takes no touches itself, laid over a control (a label over a row's button), hands a
// finger to that control, as long as it is part of the same screen: a screen or overlay above still
// covers it, and so does a control drawn over the view.
//
// Inside a list's row the same holds for any view under it: a finger on the row's card behind a label
// selects the row, as the card passes the touch up to its row.
bool passesTouchesToControlUnder(const View& view, const View& hit)
{
    if (view.isUserInteractionEnabled() || !isDrawnAbove(view, hit))
        return false;
    // What was hit is no control, so the touch counts only if both views lie in one and the same
    // row; two views outside any row do not match.
    if (!dynamic_cast<const ui::Control*>(&hit)) {
        const View* row = enclosingRow(view);
        return row && row == enclosingRow(hit);
    }
    // Views without an owning screen do not match each other: the null test keeps two missing
    // screens from comparing equal.
    const ui::ViewController* screen = view.owningViewController();
    return screen && screen == hit.owningViewController();
}

// How well a view says it closes or goes back: 0 not at all; the higher, the surer.
int closingRank(const View& view)
{
    const bool takesTaps = dynamic_cast<const ui::Control*>(&view)
        || std::any_of(view.gestureRecognizers().begin(), view.gestureRecognizers().end(),
            [](const auto& recognizer) { return dynamic_cast<const ui::TapGestureRecognizer*>(recognizer.get()) != nullptr; });
    if (!takesTaps)
        return 0;
    std::string name = view.accessibilityIdentifier();
    // Makes "Back" and "BACK" equal to "back". The character goes in as unsigned because
    // std::tolower is undefined for negative values, which bytes beyond ASCII can be.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name == "back" || name == "close")
        return 3;
    // Pictures named for what they do: "..._close", "..._btn_back".
    const std::string image = WindowDriver::imageNameOf(view);
    // The length is tested first, as the subtraction would wrap round for an image name shorter
    // than the ending. "nav_btn_back" matches "btn_back"; "back" does not.
    const auto endsWith = [&](const std::string& end) { return image.size() >= end.size() && image.compare(image.size() - end.size(), end.size(), end) == 0; };
    if (endsWith("_close") || endsWith("btn_back"))
        return 2;
    static const char* const words[] = { "关闭", "取消", "返回", "Close", "Cancel", "Back", "\xE2\x80\xB9 Back" };
    const std::string text = view.visibleText();
    // The whole text has to match, so a button reading "Cancel order" is not taken for a way back.
    return std::any_of(std::begin(words), std::end(words), [&](const char* word) { return text == word; }) ? 1 : 0;
}

} // namespace

WindowDriver::WindowDriver(core::RunLoop& runLoop)
    : m_runLoop(runLoop)
{
}

std::shared_ptr<ui::Window> WindowDriver::window() const
{
    // A window set on the driver goes before the app's key window, which can change from one call
    // to the next.
    return m_window ? m_window : core::Application::current().keyWindow();
}

// Lists `under` itself and then its subtree, each parent before its children and siblings from
// back to front. The finders depend on this order when they take the first match. Without `under`
// the walk starts at the window, and without a window the list is empty.
std::vector<View*> WindowDriver::walk(const View* under, bool visibleOnly) const
{
    std::vector<View*> views;
    const auto key = window();
    const View* start = under ? under : key.get();
    // The start's ancestors are looked at once; below it, a hidden view hides its whole subtree.
    if (!start || (visibleOnly && !start->isEffectivelyVisible()))
        return views;
    std::function<void(View&)> visit = [&](View& view) {
        views.push_back(&view);
        for (const auto& child : view.subviews()) {
            if (!visibleOnly || child->isVisibleItself())
                visit(*child);
        }
    };
    // The search may be asked about a const view, but what it finds is to be tapped and typed
    // into, so the const is dropped here once.
    visit(const_cast<View&>(*start));
    return views;
}

View* WindowDriver::findText(const std::string& text, const View* under) const
{
    auto all = findAllText(text, under);
    return all.empty() ? nullptr : all.front();
}

std::vector<View*> WindowDriver::findAllText(const std::string& text, const View* under) const
{
    std::vector<View*> found;
    for (View* view : walk(under, true)) {
        if (view->visibleText() == text)
            found.push_back(view);
    }
    return found;
}

// Parents come first in the walk, so a view that shows the part in a longer text of its own is
// found before its children. An empty part matches the first visible view.
View* WindowDriver::findTextContaining(const std::string& part, const View* under) const
{
    for (View* view : walk(under, true)) {
        if (view->visibleText().find(part) != std::string::npos)
            return view;
    }
    return nullptr;
}

// Hidden views are searched too, so a caller that wants to touch the result has to check that it
// is visible.
View* WindowDriver::findTag(int tag, const View* under) const
{
    for (View* view : walk(under, false)) {
        if (view->tag() == tag)
            return view;
    }
    return nullptr;
}

// Like findTag(), this also finds hidden views.
View* WindowDriver::findIdentifier(const std::string& identifier, const View* under) const
{
    for (View* view : walk(under, false)) {
        if (view->accessibilityIdentifier() == identifier)
            return view;
    }
    return nullptr;
}

std::vector<std::string> WindowDriver::visibleTexts(const View* under) const
{
    std::vector<std::string> texts;
    for (View* view : walk(under, true)) {
        if (auto text = view->visibleText(); !text.empty())
            texts.push_back(std::move(text));
    }
    return texts;
}

// A button with a title answers no image name: it is found by its text, and its picture is only
// decoration beside it.
std::string WindowDriver::imageNameOf(const View& view)
{
    std::shared_ptr<graphics::Image> image;
    if (const auto* imageView = dynamic_cast<const ui::ImageView*>(&view))
        image = imageView->image();
    else if (const auto* button = dynamic_cast<const ui::Button*>(&view); button && button->visibleText().empty())
        image = button->currentImage();
    return image ? image->name() : std::string();
}

View* WindowDriver::findImage(const std::string& imageName, const View* under) const
{
    // Views without a picture have an empty image name, so an empty search would match the first
    // of them.
    if (imageName.empty())
        return nullptr;
    for (View* view : walk(under, true)) {
        if (imageNameOf(*view) == imageName)
            return view;
    }
    return nullptr;
}

// Chooses among the matches a finger can reach. Where two overlap, the one drawn above wins;
// otherwise the higher one, and at equal height the one further left. Of separate matches at (20,
// 300), (200, 120) and (10, 120), the last is chosen. A match nested in the chosen one does not
// replace it, since a view is not drawn above its own ancestor by isDrawnAbove().
View* WindowDriver::firstForAFinger(const std::function<bool(const View&)>& matches) const
{
    View* chosen = nullptr;
    ui::Rect chosenFrame;
    for (View* view : walk(nullptr, true)) {
        ui::Point point;
        if (!matches(*view) || !touchPoint(*view, point))
            continue;
        // Read after touchPoint(), which has laid out the window, so that the frames compared are
        // current.
        const ui::Rect frame = view->frameInWindow();
        const bool overlaps = chosen && frame.intersects(chosenFrame);
        const bool first = overlaps ? isDrawnAbove(*view, *chosen)
                                    : !chosen || frame.y() < chosenFrame.y() || (frame.y() == chosenFrame.y() && frame.x() < chosenFrame.x());
        if (first) {
            chosen = view;
            chosenFrame = frame;
        }
    }
    return chosen;
}

View* WindowDriver::findTappable(const std::string& textOrName) const
{
    return firstForAFinger([&](const View& view) {
        return view.visibleText() == textOrName || view.accessibilityIdentifier() == textOrName || showsPicture(view, textOrName);
    });
}

web::WebView* WindowDriver::findPageShowing(const std::string& text) const
{
    // The predicate accepts web views alone, which is what the static cast relies on; a null
    // result stays null.
    return static_cast<web::WebView*>(firstForAFinger([&](const View& view) {
        const auto* page = dynamic_cast<const web::WebView*>(&view);
        return page && page->visibleText().find(text) != std::string::npos;
    }));
}

std::optional<ui::Point> WindowDriver::findLinkShowing(const std::string& text) const
{
    for (View* view : walk(nullptr, true)) {
        const auto* label = dynamic_cast<const ui::Label*>(view);
        ui::Window* host = view->window();
        if (!label || !host || !view->isEffectivelyVisible())
            continue;
        // The place of a link depends on how the label's text is laid out, so layout comes before
        // the question.
        host->layoutPass();
        const auto point = label->linkPointShowing(text);
        if (!point || !host->bounds().contains(*point))
            continue;
        // Only where the label itself takes the finger: nothing drawn over it there.
        if (View* hit = host->hitTest(*point); hit == view)
            return point;
    }
    return std::nullopt;
}

web::WebView* WindowDriver::onScreenPage() const
{
    // The last reachable page in the walk is kept, not the first: later siblings are drawn over
    // earlier ones.
    web::WebView* found = nullptr;
    for (View* view : walk(nullptr, true)) {
        auto* page = dynamic_cast<web::WebView*>(view);
        ui::Point point;
        if (page && touchPoint(*page, point))
            found = page;
    }
    return found;
}

DriveResult WindowDriver::failure(const std::string& what) const
{
    // The outline is taken at the moment of failure, so the message shows the tree the step met.
    return { false, what + "\nWindow:\n" + outline() };
}

// Answers the point through `point`, in the window's coordinates. It is written before the test
// for covering views, so use it only on success.
DriveResult WindowDriver::touchPoint(View& view, ui::Point& point) const
{
    ui::Window* host = view.window();
    if (!host)
        return failure("not in a window: " + view.describe());
    // Frames and hit tests are only right after layout, which a change made just before may have
    // left pending.
    host->layoutPass();
    if (!view.isEffectivelyVisible())
        return failure("not visible: " + view.describe());
    if (auto* control = dynamic_cast<ui::Control*>(&view); control && !control->isEnabled())
        return failure("disabled: " + view.describe());
    // Aims at the middle of the part inside the window. In a window 800 high, a view from y 700
    // with height 200 has its own middle at 800, on the edge; its shown part ends at 800, so the
    // point is at 750.
    const ui::Rect shown = view.frameInWindow().intersection(host->bounds());
    if (shown.isEmpty())
        return failure("off screen: " + view.describe());
    point = { shown.midX(), shown.midY() };
    View* hit = host->hitTest(point);
    // A view that takes no touches passes them to the view behind it up the tree or to a control of
    // its screen under it, and a control that draws nothing takes them for what shows through it; any
    // other view on top covers it.
    if (!hit
        || !(hit->isDescendantOf(view) || view.isDescendantOf(*hit) || drawsNothing(*hit) || passesTouchesToControlUnder(view, *hit)))
        return failure("covered: " + view.describe() + "\n  by: " + (hit ? hit->describe() : std::string("nothing")));
    return DriveResult::success();
}

DriveResult WindowDriver::tap(View& view)
{
    ui::Point point;
    if (auto reachable = touchPoint(view, point); !reachable)
        return reachable;
    // The tap may close the window. This reference keeps it alive until the run loop has been
    // pumped, and `view` is not used after the tap because it may be gone by then.
    auto host = std::static_pointer_cast<ui::Window>(view.window()->shared_from_this());
    host->sendTap(point);
    pump();
    return DriveResult::success();
}

DriveResult WindowDriver::tapText(const std::string& text)
{
    pump();
    // Reachable views are tried first, so that a covered or disabled view with the same text,
    // earlier in the tree, does not make the tap fail.
    if (View* reachable = firstForAFinger([&](const View& view) { return view.visibleText() == text; }))
        return tap(*reachable);
    // None can be reached: the first one shown says why.
    View* view = findText(text);
    if (!view)
        return failure("no visible view shows \"" + text + "\"");
    return tap(*view);
}

// Tries a view that can be reached, then a link inside a label's text, which is no view of its own
// and so is tapped by its point. What follows serves the message: tapping a view that
// findTappable() passed over yields the reason it cannot be reached.
DriveResult WindowDriver::tapTextOrName(const std::string& textOrName)
{
    pump();
    if (View* tappable = findTappable(textOrName))
        return tap(*tappable);
    if (const auto link = findLinkShowing(textOrName))
        return tapAt(*link);
    // None can be reached: say why the first one shown cannot, or that there is none at all.
    if (View* shown = findText(textOrName))
        return tap(*shown);
    // findIdentifier() also finds hidden views; one of those is treated as not there.
    if (View* named = findIdentifier(textOrName); named && named->isEffectivelyVisible())
        return tap(*named);
    if (View* picture = findImage(textOrName))
        return tap(*picture);
    return failure("no visible view shows or is named \"" + textOrName + "\"");
}

DriveResult WindowDriver::tapAt(ui::Point point)
{
    pump();
    const auto key = window();
    if (!key)
        return failure("there is no window");
    key->layoutPass();
    if (!key->bounds().contains(point))
        return failure("the point is off the window");
    // No view was chosen beforehand, so the window's own answer decides whether something took the
    // tap.
    if (!key->sendTap(point))
        return failure("nothing at the point takes a tap");
    pump();
    return DriveResult::success();
}

DriveResult WindowDriver::tapTab(std::size_t index)
{
    pump();
    ui::TabBarController* tabs = tabBarController();
    if (!tabs)
        return failure("no tab bar is on screen");
    ui::TabBar& bar = tabs->tabBar();
    // Tabs count from 0: with 4 tabs the last is 3, and 4 is refused.
    if (index >= bar.itemCount())
        return failure("the tab bar has " + std::to_string(bar.itemCount()) + " tabs, no tab " + std::to_string(index));
    return tap(bar.button(index));
}

template<typename Input>
DriveResult WindowDriver::typeInto(Input& input, const std::string& text)
{
    // An input that already has the focus is not tapped again, so typing goes on even where a
    // finger could not reach it. After a tap the focus is checked, since the input may refuse it.
    if (!input.isFirstResponder()) {
        if (auto tapped = tap(input); !tapped)
            return tapped;
        if (!input.isFirstResponder())
            return failure("does not take focus: " + input.describe());
    }
    // A script types on at the end of what is there, wherever the tap put the caret.
    input.moveCaret(ui::TextEditor::Move::toEnd, false);
    // Inserts whole characters one after another, as a keyboard would, and never part of one. For
    // "aé" that is one byte at offset 0, then two bytes at offset 1. The loop moves on by the
    // decoded size.
    for (std::size_t offset = 0; offset < text.size();) {
        const auto character = core::Unicode::decode(text, offset);
        input.insertText(text.substr(offset, character.size));
        offset += character.size;
    }
    pump();
    return DriveResult::success();
}

DriveResult WindowDriver::type(ui::TextField& field, const std::string& text)
{
    return typeInto(field, text);
}

DriveResult WindowDriver::type(ui::TextView& view, const std::string& text)
{
    return typeInto(view, text);
}

DriveResult WindowDriver::typeIntoFirstResponder(const std::string& text)
{
    const auto key = window();
    // The type of the focused view picks the overload; with no window or no focus, both casts give
    // null and the step fails.
    View* focused = key ? key->firstResponder() : nullptr;
    if (auto* field = dynamic_cast<ui::TextField*>(focused))
        return type(*field, text);
    if (auto* textView = dynamic_cast<ui::TextView*>(focused))
        return type(*textView, text);
    return failure("nothing has the focus to type into");
}

DriveResult WindowDriver::clear(ui::TextField& field)
{
    if (!field.isFirstResponder()) {
        if (auto tapped = tap(field); !tapped)
            return tapped;
    }
    field.moveCaret(ui::TextEditor::Move::toEnd, false);
    // Deletes backward from the end until nothing is left. The text is compared before and after
    // each deletion because a field that refuses to change would keep this loop running for good.
    while (!field.text().empty()) {
        const auto before = field.text();
        field.deleteBackward();
        if (field.text() == before)
            return failure("the field refuses to delete: " + field.describe());
    }
    pump();
    return DriveResult::success();
}

DriveResult WindowDriver::swipe(View& view, ui::SwipeDirection direction)
{
    ui::Point point;
    if (auto reachable = touchPoint(view, point); !reachable)
        return reachable;
    if (!view.window()->sendSwipe(point, direction))
        return failure("nothing takes the swipe on " + view.describe());
    pump();
    return DriveResult::success();
}

DriveResult WindowDriver::drag(View& view, double dx, double dy)
{
    ui::Point point;
    if (auto reachable = touchPoint(view, point); !reachable)
        return reachable;
    // The drag begins at the reachable point and ends `dx` and `dy` away from it, so a negative
    // `dy` moves the finger up. The end need not lie within the view.
    if (!view.window()->sendDrag(point, { point.x + dx, point.y + dy }))
        return failure("nothing scrolls that way under " + view.describe());
    pump();
    return DriveResult::success();
}

DriveResult WindowDriver::swipeWindow(ui::SwipeDirection direction)
{
    pump();
    const auto key = window();
    if (!key)
        return failure("there is no window");
    key->layoutPass();
    const ui::Rect bounds = key->bounds();
    const ui::Point middle { bounds.midX(), bounds.midY() };
    // A swipe goes first to whatever recognizes swipes; only when nothing takes it is it played as
    // a drag, which moves scrolling content.
    if (key->sendSwipe(middle, direction)) {
        pump();
        return DriveResult::success();
    }
    // Most of the window's size: far enough to turn a page, short of leaving the screen.
    const double across = bounds.size.width * 0.6;
    const double down = bounds.size.height * 0.6;
    ui::Point end = middle;
    switch (direction) {
    case ui::SwipeDirection::left: end.x -= across; break;
    case ui::SwipeDirection::right: end.x += across; break;
    case ui::SwipeDirection::up: end.y -= down; break;
    case ui::SwipeDirection::down: end.y += down; break;
    }
    if (!key->sendDrag(middle, end))
        return failure("nothing in the middle of the window takes that swipe");
    pump();
    return DriveResult::success();
}

DriveResult WindowDriver::scrollTo(ui::ScrollView& scrollView, ui::Point offset)
{
    ui::Point point;
    if (auto reachable = touchPoint(scrollView, point); !reachable)
        return reachable;
    const ui::Point from = scrollView.contentOffset();
    // Content follows the finger, so the finger moves against the offset: going from offset 0 to
    // 300 takes a drag of -300.
    const ui::Point translation { from.x - offset.x, from.y - offset.y };
    // An axis matters only if the offset changes along it: a list that scrolls vertically accepts
    // any target with the same x. A target equal to the present offset succeeds without a drag.
    if ((translation.x != 0 && !scrollView.canScroll(ui::ScrollAxis::horizontal))
        || (translation.y != 0 && !scrollView.canScroll(ui::ScrollAxis::vertical)))
        return failure("cannot scroll that way: " + scrollView.describe());
    if (translation.x != 0 || translation.y != 0)
        scrollView.drag(translation);
    pump();
    return DriveResult::success();
}

DriveResult WindowDriver::swipeBack()
{
    ui::ViewController* top = topScreen();
    ui::NavigationController* navigation = top ? top->navigationController() : nullptr;
    if (!navigation)
        return failure("the top screen is in no navigation stack");
    // The navigation stack may refuse the pop, which is a failure here; goBack() instead goes on
    // to look for another way.
    if (!navigation->performInteractivePop())
        return failure("the edge swipe does not pop " + top->className());
    pump();
    return DriveResult::success();
}

View* WindowDriver::closeControlIn(View& layer) const
{
    View* best = nullptr;
    int bestRank = 0;
    for (View* view : walk(&layer, true)) {
        const int rank = closingRank(*view);
        ui::Point point;
        // The rank is compared first, so the hit test runs only for a better candidate. Between
        // equal ranks the first in the walk stays, and a control that cannot be reached does not
        // shut out a lesser one.
        if (rank > bestRank && touchPoint(*view, point)) {
            best = view;
            bestRank = rank;
        }
    }
    return best;
}

// Leaves whatever is in front by one step. The window's layers are tried from the top: an alert by
// its dismissing action, a screen by the page's or the stack's back swipe, and otherwise the best
// closing control. A layer that offers none ends the search if it is a screen or fills the window,
// so nothing behind it is operated by mistake.
DriveResult WindowDriver::goBack()
{
    pump();
    const auto key = window();
    if (!key)
        return failure("there is no window");
    key->layoutPass();
    const auto& root = key->rootViewController();
    // From the top: whatever is laid over the screens first.
    const auto& layers = key->subviews();
    // The last subview is drawn in front, hence the reverse order.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        View& layer = **it;
        if (!layer.isVisibleItself() || !layer.isUserInteractionEnabled())
            continue;
        // isViewLoaded() is asked before view(), so the comparison is made only with a view that
        // already exists.
        const bool isRoot = root && root->isViewLoaded() && &layer == root->view().get();
        ui::ViewController* screen = layer.viewController();
        if (auto* alert = dynamic_cast<ui::AlertController*>(screen)) {
            // An alert has to be answered before anything under it, so without a dismissing action
            // the step fails and no other action is picked in its place.
            const auto answer = alert->dismissAction();
            if (!answer)
                return failure("the alert offers only actions a person would not take to leave it");
            alert->performAction(*answer);
            pump();
            return DriveResult::success();
        }
        if (isRoot || screen) {
            // A screen: the swipe back where it is allowed, else its own way back.
            if (web::WebView* page = onScreenPage(); page && page->isDescendantOf(layer) && page->canGoBackBySwipe()) {
                page->goBackBySwipe();
                pump();
                return DriveResult::success();
            }
            ui::ViewController* top = topScreen();
            ui::NavigationController* navigation = top ? top->navigationController() : nullptr;
            // The stack has to lie within this layer; otherwise a screen underneath would be
            // popped while the layer stayed in front.
            if (navigation && navigation->isViewLoaded() && navigation->view()->isDescendantOf(layer) && navigation->performInteractivePop()) {
                pump();
                return DriveResult::success();
            }
            // Without a stack, with an empty one, or with the top screen as its first, there is
            // nothing left to pop.
            const bool atRoot = !navigation || navigation->viewControllers().empty() || navigation->viewControllers().front().get() == top;
            // On the app's first screen the step fails here, before closing controls are looked
            // for, so a "Cancel" that belongs to its content is not tapped. A presented screen
            // goes on, since it can still be closed.
            if (isRoot && atRoot && !(top && top->presentingViewController()))
                return failure("the way back ends here: " + (top ? top->className() : std::string("no screen")));
        }
        if (View* control = closeControlIn(layer))
            return tap(*control);
        // A pop-up over the whole window holds the finger; a smaller view (a toast) lets it go on.
        const ui::Rect over = layer.frame().intersection(key->bounds());
        // In a window of 400 by 800, nine tenths of the area is 288000: a pop-up of 400 by 740
        // (296000) holds the finger, while a toast of 400 by 80 (32000) lets the search go on to
        // the layer behind it.
        if (isRoot || screen || over.width() * over.height() >= 0.9 * key->bounds().width() * key->bounds().height())
            return failure("nothing on top offers a way back: " + layer.describe());
    }
    return failure("nothing on screen offers a way back");
}

void WindowDriver::pump()
{
    m_runLoop.pump();
}

ui::ViewController* WindowDriver::topScreen() const
{
    const auto key = window();
    return key ? key->topViewController() : nullptr;
}

ui::TabBarController* WindowDriver::tabBarController() const
{
    const auto key = window();
    ui::ViewController* controller = key ? key->rootViewController().get() : nullptr;
    // Follows what is in front from the root downwards: a presented controller before the
    // navigation stack that it covers. A tab controller is returned as soon as it is met, even
    // with a screen presented over it; tapTab() then fails in touchPoint() if the bar is covered.
    while (controller) {
        if (auto* tabs = dynamic_cast<ui::TabBarController*>(controller))
            return tabs;
        if (controller->presentedViewController())
            controller = controller->presentedViewController().get();
        else if (auto* navigation = dynamic_cast<ui::NavigationController*>(controller))
            controller = navigation->topViewController();
        else
            break;
    }
    return nullptr;
}

std::vector<View*> WindowDriver::overlays() const
{
    std::vector<View*> views;
    const auto key = window();
    if (!key)
        return views;
    const auto& root = key->rootViewController();
    for (const auto& child : key->subviews()) {
        // Everything directly in the window other than the root screen's view is an overlay,
        // listed from back to front. While the root's view is not loaded, each child counts as
        // one.
        if (!root || !root->isViewLoaded() || child != root->view())
            views.push_back(child.get());
    }
    return views;
}

std::string WindowDriver::outline() const
{
    const auto key = window();
    return key ? key->outline() : std::string("(no window)\n");
}

bool WindowDriver::screenshot(const std::filesystem::path& path) const
{
    const auto key = window();
    if (!key)
        return false;
    // The picture is drawn from the current frames, so pending layout has to be done first.
    key->layoutPass();
    return ui::Renderer::writePng(*key, path);
}

std::string WindowDriver::imageURLOf(const View& view)
{
    if (const auto* imageView = dynamic_cast<const ui::ImageView*>(&view))
        return imageView->imageURL();
    // The same rule as in imageNameOf(): a titled button is known by its text. The address is the
    // one for the state the button is in now.
    if (const auto* button = dynamic_cast<const ui::Button*>(&view); button && button->visibleText().empty())
        return button->imageURL(button->state());
    return {};
}

// Accepts the picture's name, its full address or the path of that address alone: "/img/cat.png"
// matches whichever host serves it. The empty source is turned away first, as it would equal the
// empty name of a view without a picture.
bool WindowDriver::showsPicture(const View& view, const std::string& source)
{
    if (source.empty())
        return false;
    if (imageNameOf(view) == source)
        return true;
    const std::string url = imageURLOf(view);
    if (url.empty())
        return false;
    // An address that cannot be parsed can still match in full.
    const auto parts = net::Url::parse(url);
    return url == source || (parts && parts->path == source);
}

// Renders a frame and drops it, which exercises drawing without writing a file; false when there
// is no window or the frame is not valid.
bool WindowDriver::draw() const
{
    const auto key = window();
    if (!key)
        return false;
    key->layoutPass();
    const auto frame = ui::Renderer::render(*key);
    return frame && frame->isValid();
}

} // namespace platform::host
