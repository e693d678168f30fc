#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {
class Button;
class View;
} // namespace platform::ui

// The bar of a tab root that offers both kinds of game: the two content-mode buttons ("sy", mobile
// games, and "h5") and the search box beside them. Which button is selected follows the stored
// `ModelStatus` ("1" or "2"); the screen decides what a tap does and when the selection changes.
// Main thread only.
class ContentModeButtons {
public:
    static constexpr int mobileModeTag = 2222;
    static constexpr int h5ModeTag = 2223;

    // Adds both buttons to `bar` (left 35 and 243, 10 above its bottom, 208 x 111 design pixels), the
    // button of the stored mode selected; a tap on either runs `onTap` with it.
    void build(platform::ui::View& bar, std::function<void(platform::ui::Button&)> onTap);

    const std::vector<std::shared_ptr<platform::ui::Button>>& buttons() const { return m_buttons; }
    // None until a button is selected.
    platform::ui::Button* selected() const { return m_selected; }
    // Deselects the selected button and selects `button`.
    void select(platform::ui::Button& button);
    // The button of the stored mode ("1" mobile games, "2" H5) under `root`, by its tag; none for
    // any other value or when it is not a button.
    static platform::ui::Button* storedModeButton(platform::ui::View& root);
    // Stores the mode of `button` ("1" for mobile games, else "2") and tells every screen once.
    static void storeAndPost(const platform::ui::Button& button);

    // The grey search pill with the magnifier `glassLeft` points in and "搜索你想要的游戏"; a tap runs
    // `onTap`. The caller adds and places it.
    static std::shared_ptr<platform::ui::Button> makeSearchBox(double glassLeft, std::function<void()> onTap);

private:
    std::vector<std::shared_ptr<platform::ui::Button>> m_buttons;
    platform::ui::Button* m_selected { nullptr };
};
