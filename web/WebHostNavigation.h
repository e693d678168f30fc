#pragma once

namespace platform::ui {
class ViewController;
}

// How a web page host leaves its navigation stack. A host may be told to close while other screens
// lie above it (every open general page closes on a payment return), so it closes itself, never
// whatever screen happens to be on top.
class WebHostNavigation {
public:
    WebHostNavigation() = delete;

    // Pops `page` when it is the top screen; takes it out of the stack, leaving the screens above it,
    // when it is not; does nothing when it is the stack's root or on no stack.
    static void closePage(platform::ui::ViewController& page, bool animated);
};
