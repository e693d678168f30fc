#pragma once

#include "foundation/store/Text.h"

// Copies an activation code to the general pasteboard and says how it went, as every screen that
// shows a code does. Main thread only.
class GiftCodeCopy {
public:
    GiftCodeCopy() = delete;

    // Writes the code and reads the pasteboard back: the toast "已复制" and true when it now holds
    // exactly the code, else "复制失败" and false. No code is no copy: the pasteboard keeps what it
    // held, as it does when a write fails, so an earlier text read back never passes for the code.
    static bool copyCode(const Text& code);
};
