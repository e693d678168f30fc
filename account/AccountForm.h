#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform::ui {
class Button;
class Label;
class TextField;
class View;
} // namespace platform::ui

// The pieces that the login and registration forms are made of, laid out in design pixels: a row of
// an icon, a field and a separator under it, and the big main button, pale and off until its form
// is complete. Main thread only.
class AccountForm {
public:
    AccountForm() = delete;

    static constexpr int separatorTagBase = 11111;

    // How a row looks.
    struct RowLook {
        const char* icon;
        const char* selectedIcon;
        const char* placeholder;
        // The field's right end and, when not 0, the separator's, from the container's right edge;
        // a separator without one spans the screen less both margins.
        int fieldInsetPx;
        int separatorInsetPx;
    };
    // What a built row hands back.
    struct Row {
        std::shared_ptr<platform::ui::Button> icon;
        std::shared_ptr<platform::ui::TextField> field;
        std::shared_ptr<platform::ui::View> separator;
    };

    // The form's big title at the container's top left.
    static std::shared_ptr<platform::ui::Label> addTitle(platform::ui::View& container, const std::string& title);

    // Row `row` in `container`: its icon aligned left with `leftOf` and `gapPx` below `above`, its
    // field (tagged `row`, reporting every edit to `onChange`) and its separator (tagged
    // separatorTagBase + `row`). The icon takes no touches; the field holds itself weakly in the
    // callback.
    static Row addRow(platform::ui::View& container, int row, const RowLook& look, const std::shared_ptr<platform::ui::View>& leftOf,
        const std::shared_ptr<platform::ui::View>& above, int gapPx, std::function<void(const platform::ui::TextField&)> onChange);

    // The main button with its white title, round ends and shadow, off.
    static std::shared_ptr<platform::ui::Button> makeMainButton(const std::string& title);
    // The same button always on ("#2089FE"), as the pages that need no input have it.
    static std::shared_ptr<platform::ui::Button> makeActionButton(const std::string& title);
    // A main button across `container` between the margins, 100 px under the form's last separator.
    static std::shared_ptr<platform::ui::Button> addMainButton(platform::ui::View& container, const std::string& title,
        const std::shared_ptr<platform::ui::View>& lastSeparator);
    // On: "#2089FE"; off: "#3C93FF" at opacity 0.46.
    static void setMainButtonEnabled(platform::ui::Button& button, bool enabled);
};
