#pragma once

#include "foundation/store/Text.h"

namespace platform::ui {
class Button;
}

// The VIP gate of a claim button: a pack may ask for a least VIP level, and a logged-in user below it
// sees a grey "领取" that refuses taps. Nobody logged in meets no gate: the tap leads to the login.
// Main thread only: it reads the login store.
class GiftVipGate {
public:
    GiftVipGate() = delete;

    // Whether a user is logged in and the user record's `vip_level` (0 when there is none) is below
    // `packVip` (0 when it names no level); both are read as leading whole numbers.
    static bool isBelowPackVip(const Text& packVip);
    // Blue "#2089FE" with a white title and taking taps, or, gated, "#E2E2E2" with a "#999999" title
    // and refusing them. Set on every fill, so a reused row never keeps the last row's look.
    static void styleClaimButton(platform::ui::Button& button, bool gated);
};
