#pragma once

#include "foundation/store/Text.h"

#include <optional>
#include <string>

// How the account settings show a bound phone, e-mail and verified identity: partly hidden. Nothing
// means that the value does not count as bound, and the row says so instead. Lengths are UTF-16
// units and no character is ever cut in half.
class AccountMasks {
public:
    AccountMasks() = delete;

    // Exactly 11 units: the first three, "****", then from the eighth on.
    static std::optional<std::string> phone(const Text& number);
    // The binding screens' rule, which any number of seven units or more takes: the first three,
    // "****", then from the eighth on.
    static std::optional<std::string> boundPhone(const Text& number);
    // Three units or more with an at sign: the first character, "****", then from the character
    // before the first at sign to the end. An address that begins with the at sign has no name to
    // hide and is shown as it is.
    static std::optional<std::string> email(const Text& address);
    // A name and an ID of more than ten units: "张**，1************X".
    static std::optional<std::string> realName(const Text& name, const Text& idCard);
    // The number that a closure code went to, as its card names it: over ten units, every
    // occurrence of the run of four units from the fourth on becomes "****" (the middle of a phone
    // number, and wherever the same run comes again); a shorter text is shown whole.
    static std::string closureNumber(const Text& number);
};
