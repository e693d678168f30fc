#pragma once

#include "foundation/ui/JOVBaseView.h"

#include <memory>

namespace platform::ui {
class Button;
class Label;
class TextView;
} // namespace platform::ui

// The prompt that a newer version exists: a dimmed full-screen overlay with a card of notes and an
// update button. It reads the app information and switches once, when built; only the close and the
// update buttons remove it (a forced update has no close button).
class JOVBaseUploadView : public JOVBaseView {
public:
    JOVBaseUploadView();

    std::string className() const override { return "JOVBaseUploadView"; }

    std::shared_ptr<platform::ui::TextView> textView;

    void setMainView();
    void clickExitBtn();
    void clickUploadBtn();
    // The notes scroll but cannot be edited.
    bool textViewShouldBeginEditing() const { return false; }

    // The card's parts, for tests and outlines.
    const std::shared_ptr<platform::ui::View>& card() const { return m_card; }
    const std::shared_ptr<platform::ui::Button>& closeButton() const { return m_close; }

private:
    std::shared_ptr<platform::ui::View> m_card;
    std::shared_ptr<platform::ui::Button> m_close;
};
