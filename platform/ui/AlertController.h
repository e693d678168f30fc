#pragma once

#include "platform/ui/AlertAction.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

class Button;
class ScrollView;
class TextField;

enum class AlertStyle { alert, actionSheet };

// A question over a dimmed screen: title, message, text fields and action buttons. An alert stands in
// the middle; an action sheet at the bottom with its cancel action last. A tap on an action dismisses
// the alert and then runs the action's handler. Present it with presentViewController.
//
// However long its texts, the alert stays inside the window's safe area: its title and message
// scroll within what the fields and buttons leave, so every button stays in reach (and the fields and
// buttons scroll in turn, when there are more than the window holds).
class AlertController : public ViewController {
public:
    AlertController(std::string title, std::string message, AlertStyle style);

    std::string className() const override { return "AlertController"; }

    const std::string& alertTitle() const { return m_title; }
    const std::string& message() const { return m_message; }
    AlertStyle style() const { return m_style; }

    void addAction(AlertAction action);
    const std::vector<AlertAction>& actions() const { return m_actions; }
    // Adds a field the alert shows above its buttons; `configure` sets it up.
    void addTextField(const std::function<void(TextField&)>& configure = {});
    const std::vector<std::shared_ptr<TextField>>& textFields() const { return m_fields; }

    // What a tap on the action's button does.
    void performAction(std::size_t index);
    // The action that answers the alert when a person leaves it without choosing (the Escape key):
    // its cancel action, else its first plain one; none when only destructive or disabled ones are
    // left.
    std::optional<std::size_t> dismissAction() const;

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    std::string m_title;
    std::string m_message;
    AlertStyle m_style;
    std::vector<AlertAction> m_actions;
    std::vector<std::shared_ptr<TextField>> m_fields;
    std::shared_ptr<View> m_card;
    // The title and message; below them the fields and buttons.
    std::shared_ptr<ScrollView> m_texts;
    std::shared_ptr<ScrollView> m_controls;
    std::vector<std::shared_ptr<View>> m_textParts;
    std::vector<std::shared_ptr<View>> m_controlParts;
};

} // namespace platform::ui
