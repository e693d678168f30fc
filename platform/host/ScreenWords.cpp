#include "platform/host/ScreenWords.h"

#include "platform/core/Unicode.h"
#include "platform/host/WindowDriver.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <vector>

namespace platform::host {

namespace {

// Characters of the words for a view, so that a long text (a consent's paragraph) stays one look.
constexpr std::size_t longestWords = 24;

std::string titleOf(const ui::ViewController& screen)
{
    if (const auto* alert = dynamic_cast<const ui::AlertController*>(&screen))
        return alert->alertTitle().empty() ? alert->message() : alert->alertTitle();
    return screen.title();
}

// The first line of `text`, at most longestWords characters.
std::string shortened(std::string_view text)
{
    text = core::Unicode::trimmingWhitespaceAndNewlines(text);
    text = text.substr(0, text.find('\n'));
    std::size_t offset = 0;
    for (std::size_t characters = 0; offset < text.size(); ++characters) {
        if (characters == longestWords)
            return std::string(core::Unicode::trimmingWhitespaceAndNewlines(text.substr(0, offset))) + "…";
        offset += core::Unicode::decode(text, offset).size;
    }
    return std::string(core::Unicode::trimmingWhitespaceAndNewlines(text));
}

std::string joined(const std::vector<std::string>& parts, const char* separator)
{
    std::string text;
    for (const auto& part : parts) {
        if (!part.empty())
            text += (text.empty() ? "" : separator) + part;
    }
    return text;
}

} // namespace

std::optional<std::string> ScreenWords::of(ui::ViewController& screen)
{
    std::vector<std::string> parts;
    // The screen that a tab shows first, which the tab's title names well enough.
    const ui::ViewController* tabRoot = nullptr;
    ui::ViewController* at = &screen;
    for (;;) {
        if (auto* navigation = dynamic_cast<ui::NavigationController*>(at); navigation && navigation->topViewController()) {
            if (tabRoot == navigation && !navigation->viewControllers().empty())
                tabRoot = navigation->viewControllers().front().get();
            at = navigation->topViewController();
        } else if (auto* tabs = dynamic_cast<ui::TabBarController*>(at); tabs && tabs->selectedViewController()) {
            at = tabs->selectedViewController();
            tabRoot = at;
            parts.push_back(ui::TabBarController::itemOf(*at).title());
        } else {
            break;
        }
    }
    const std::string title = titleOf(*at);
    // A tab's root screen may bear the tab's own name.
    if (parts.empty() || title != parts.back())
        parts.push_back(title);
    std::string words = joined(parts, " · ");
    if ((title.empty() && at != tabRoot) || words.empty())
        return std::nullopt;
    return words;
}

std::string ScreenWords::firstWords(const WindowDriver& driver, const ui::View& view)
{
    const ui::View* first = nullptr;
    ui::Rect firstFrame;
    for (const ui::View* each : driver.walk(&view, true)) {
        if (each->visibleText().empty())
            continue;
        const ui::Rect frame = each->frameInWindow();
        if (!first || frame.y() < firstFrame.y() || (frame.y() == firstFrame.y() && frame.x() < firstFrame.x())) {
            first = each;
            firstFrame = frame;
        }
    }
    return first ? shortened(first->visibleText()) : std::string();
}

std::optional<std::string> ScreenWords::of(const WindowDriver& driver)
{
    const auto window = driver.window();
    ui::ViewController* screen = window ? window->rootViewController().get() : nullptr;
    if (!screen)
        return std::nullopt;
    // The screen a person is on: down from the root through what is presented over the whole of it.
    for (ui::ViewController* at = screen; at;) {
        if (const auto& presented = at->presentedViewController()) {
            at = presented.get();
            if (presented->modalPresentationStyle() == ui::ModalPresentationStyle::fullScreen)
                screen = at;
        } else if (auto* navigation = dynamic_cast<ui::NavigationController*>(at)) {
            at = navigation->topViewController();
        } else if (auto* tabs = dynamic_cast<ui::TabBarController*>(at)) {
            at = tabs->selectedViewController();
        } else {
            break;
        }
    }
    auto words = of(*screen);
    if (!words)
        return std::nullopt;
    // What lies over it: screens presented over part of it, pop-ups, toasts; each by its words.
    std::vector<std::string> over;
    for (ui::View* layer : driver.overlays()) {
        if (layer->viewController() == screen) {
            over.clear();
            continue;
        }
        if (layer->isHidden())
            continue;
        // A screen by its words, else (a sheet without a title) by what it shows first, as a pop-up.
        std::optional<std::string> layerWords;
        if (layer->viewController())
            layerWords = of(*layer->viewController());
        if (!layerWords)
            layerWords = firstWords(driver, *layer);
        if (!layerWords->empty() && std::find(over.begin(), over.end(), *layerWords) == over.end())
            over.push_back(std::move(*layerWords));
    }
    if (!over.empty())
        *words += "; over it: " + joined(over, ", ");
    return words;
}

} // namespace platform::host
