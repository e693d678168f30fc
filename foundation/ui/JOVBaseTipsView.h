#pragma once

#include "foundation/store/Text.h"
#include "platform/core/Timer.h"
#include "platform/ui/View.h"

#include <memory>

namespace platform::ui {
class Label;
}

// The one-second toast of every short message: a dark rounded label in the middle of the screen
// over a clear full-screen view that takes every touch meanwhile. It removes itself after a second;
// nobody else removes it. Two toasts may stand at once, each with its own second.
class JOVBaseTipsView : public platform::ui::View {
public:
    static constexpr const char* defaultTitle = "出现了一个未知错误，请稍后再试哦";
    static constexpr double lifetime = 1.0;

    // A ready toast; the caller adds it to the key window at once.
    static std::shared_ptr<JOVBaseTipsView> initWithTitle(const Text& title);
    // Makes a toast and adds it to the application's key window, as every caller does.
    static std::shared_ptr<JOVBaseTipsView> showWithTitle(const Text& title);

    JOVBaseTipsView();
    std::string className() const override { return "JOVBaseTipsView"; }

    const platform::ui::Label& label() const { return *m_label; }
    void closeTipsView();

private:
    void setTitle(const Text& title);

    std::shared_ptr<platform::ui::Label> m_label;
    std::unique_ptr<platform::core::Timer> m_closeTimer;
};
