#pragma once

#include <functional>
#include <string>

namespace platform::ui {
class ViewController;
}

// A question put to the user before an action that may repeat one already made (a post or a login
// whose answer was lost): an alert over whatever shows, with "取消" and the action's own button, whose
// handler runs only on that button. Main thread only.
class QuestionAlert {
public:
    QuestionAlert() = delete;

    static void ask(const std::string& message, const std::string& actionTitle, std::function<void()> action);

    // The screen that presents over everything the key window shows now; none without a window.
    static platform::ui::ViewController* topPresenter();
};
