#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class Button;
class Label;
class View;
} // namespace platform::ui

// The title buttons that a pushed page shows in its bar in place of a title (my gifts, the balance
// screen, the information centre): side by side, 80 design pixels apart and `sideMargin` (300 unless
// told) from the bar's sides, level with the bar's title label, grey with a blue selected title, each
// over an underline that is clear until its button is chosen. Main thread only.
struct JOVBarTitleButtons {
    // Button i carries the tag firstTag + i.
    std::vector<std::shared_ptr<platform::ui::Button>> buttons;
    // Underline i carries the tag i.
    std::vector<std::shared_ptr<platform::ui::View>> lines;

    static JOVBarTitleButtons make(platform::ui::View& bar, const std::shared_ptr<platform::ui::Label>& titleLabel,
        const std::vector<std::string>& titles, int firstTag, int sideMargin = 300);

    // The chosen one: selected, in the bold face, over the blue line, its title the page's (the
    // controller's that holds the bar); and the one left, back in the regular face over a clear line.
    static void showChosen(platform::ui::Button& button, platform::ui::View& line);
    static void showLeft(platform::ui::Button& button, platform::ui::View& line);
    // Moves the choice from `selected` to `button` (tag firstTag + i, over lines[i]) and makes it
    // `selected`. False, with nothing changed, when it is chosen already or names no line.
    static bool moveChoice(std::shared_ptr<platform::ui::Button>& selected, platform::ui::Button& button,
        const std::vector<std::shared_ptr<platform::ui::View>>& lines, int firstTag);
};
