#pragma once

#include "foundation/store/Text.h"

// The app's one-second toast over the key window.
class JOVBaseTipsView {
public:
    // Makes the toast and adds it to the key window; an empty title shows the toast's own default text.
    static void showWithTitle(const Text& title);
};
