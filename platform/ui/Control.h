#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <vector>

namespace platform::ui {

enum class ControlState { normal, highlighted, selected, disabled };

// A view that turns a finger's tap into actions. Actions run only on input, in the order they were
// added; setting a state in code runs none. A disabled control takes no action, and the tap goes on
// to the views behind it in the responder chain.
class Control : public View {
public:
    using Action = std::function<void()>;

    using View::View;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
    // The state whose look applies now: disabled, then highlighted, then selected, then normal.
    ControlState state() const;

    // Touch up inside.
    void addAction(Action action) { m_touchUpInside.push_back(std::move(action)); }
    void removeAllActions() { m_touchUpInside.clear(); }
    // A value the user changed (switches, page controls, text fields' editing).
    void addValueChangedAction(Action action) { m_valueChanged.push_back(std::move(action)); }

    bool handleTap(const Touch& touch) override;

protected:
    void sendTouchUpInside();
    void sendValueChanged();
    std::string describeState() const;

private:
    static void run(const std::vector<Action>& actions);

    bool m_enabled { true };
    bool m_selected { false };
    bool m_highlighted { false };
    std::vector<Action> m_touchUpInside;
    std::vector<Action> m_valueChanged;
};

} // namespace platform::ui
