#pragma once

#include "foundation/ui/JOVBaseView.h"

#include <memory>
#include <string>

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

// A white card in the middle of a dimmed full-screen view: the common shape of the small prompts and
// editing cards that openers lay over a screen or the key window. It removes itself when closed.
class JOVCardOverlay : public JOVBaseView {
public:
    // The card's size in design pixels.
    JOVCardOverlay(platform::ui::Rect frame, int cardWidthPx, int cardHeightPx);
    std::string className() const override { return "JOVCardOverlay"; }

    std::shared_ptr<platform::ui::View> card;

    // Takes the overlay away; safe from within its own button's action.
    void close();

protected:
    // A centred line of text across the card, `topPx` below its top.
    std::shared_ptr<platform::ui::Label> addCardText(const std::string& text, int fontPx, const std::string& fontName, int topPx,
        int heightPx);
    // A plain title button on the card; its placement is the caller's.
    std::shared_ptr<platform::ui::Button> addCardButton(const std::string& title, const char* colorHex);
};
