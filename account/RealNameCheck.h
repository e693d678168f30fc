#pragma once

#include "foundation/store/Text.h"

#include <optional>
#include <string>

// The local tests of a holder's name and national ID number before they go to the server, in the
// order the user hears of them: the name's length (2 to 25 UTF-16 units), its characters (CJK
// ideographs only) and the ID number's rule.
class RealNameCheck {
public:
    RealNameCheck() = delete;

    // The toast that refuses the pair, or nothing when both pass.
    static std::optional<std::string> refusal(const Text& name, const Text& idCard);
};
