#pragma once

#include <optional>
#include <string>

namespace platform::ui {
class View;
class ViewController;
} // namespace platform::ui

namespace platform::host {

class WindowDriver;

// What a person would call what the window shows, in the app's own words: the tab and the title of
// the screen they are on ("游戏 · 推荐"), then what lies over it ("; over it: 温馨提示"). A screen is
// named by its title (an alert by its title or message), a tab's first screen by the tab's title as
// well; one that has no title (yet: a page that names itself once loaded) has no words. Class names
// and tab numbers are WindowDriver::outline()'s. Main thread only.
class ScreenWords {
public:
    ScreenWords() = delete;

    // Nothing while the screen a person is on has no words.
    static std::optional<std::string> of(const WindowDriver& driver);
    // The words of `screen` and of what it shows inside it: the selected tab's title, the top screen
    // of a navigation stack, the screen's own title, joined with " · "; nothing when that screen has
    // no words.
    static std::optional<std::string> of(ui::ViewController& screen);
    // The first line that `view` shows in reading order (the highest, then the leftmost), cut short
    // when long; "" when it shows no text.
    static std::string firstWords(const WindowDriver& driver, const ui::View& view);
};

} // namespace platform::host
