#pragma once

#include <memory>
#include <string>

namespace platform::ui {
class Label;
class View;
} // namespace platform::ui

// What the feed's section views share: a section reads as one white card 30 px in from the screen's
// edges on the feed's grey, built from the white strips of its header, rows and footer; a list with
// nothing to show says so in grey in the middle of its row.
class FeedCard {
public:
    FeedCard() = delete;

    // A white strip 30 px in from the host's left and right edges, from its top to `overhang` below
    // its bottom (a header reaches over the first row, so that no seam shows).
    static std::shared_ptr<platform::ui::View> addCard(platform::ui::View& host, double overhang = 0);
    // The empty-state text, filling the card, hidden until a row has nothing to show.
    static std::shared_ptr<platform::ui::Label> addEmptyLabel(platform::ui::View& card, const std::string& text);
};
