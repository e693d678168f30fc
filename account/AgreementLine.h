#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {
class Button;
class Label;
class View;
class ViewController;
} // namespace platform::ui

// The line under a registration form's main button that names the privacy policy and the user
// agreement ("继续即表示同意《…》与《…》"), with an invisible tap zone over each half of the screen: tag
// 0 the privacy policy, tag 1 the user agreement, each opened as a plain web page. Shown only when
// the stored agreement record names both: at once when it is there, or once it comes. Main thread
// only.
class AgreementLine {
public:
    AgreementLine() = delete;

    struct Added {
        std::shared_ptr<platform::ui::Label> line;
        // Tags 0 and 1.
        std::vector<std::shared_ptr<platform::ui::Button>> zones;
    };

    // The line 60 px under `mainButton` in `form` and its two zones, each reporting a tap to `onTap`,
    // handed to `added`: before returning when the agreement record is stored, else once it comes
    // (asked for when no request is on its way) while `form` lives. Nothing when the record lacks a
    // title.
    static void show(platform::ui::View& form, const std::shared_ptr<platform::ui::Button>& mainButton,
        std::function<void(const platform::ui::Button&)> onTap, std::function<void(Added)> added);

    // Pushes the agreement of zone `tag` on `screen`'s stack.
    static void open(platform::ui::ViewController& screen, int tag);
};
