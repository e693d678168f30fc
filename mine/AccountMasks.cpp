/*
 * Turns account values into partly hidden text, counting in UTF-16 units through Utf16Text but
 * searching and joining in UTF-8 bytes.
 */
#include "mine/AccountMasks.h"

#include "foundation/ui/Utf16Text.h"
#include "platform/core/Unicode.h"

using platform::core::Unicode;

std::optional<std::string> AccountMasks::phone(const Text& number)
{
    const std::size_t length = Utf16Text::length(number);
    if (length != 11)
        return std::nullopt;
    return Utf16Text::prefix(number, 3) + "****" + Utf16Text::substring(number, 7, length - 7);
}

std::optional<std::string> AccountMasks::boundPhone(const Text& number)
{
    const std::size_t length = Utf16Text::length(number);
    if (length < 7)
        return std::nullopt;
    // With exactly seven units nothing is left after the stars: "1234567" gives "123****".
    return Utf16Text::prefix(number, 3) + "****" + Utf16Text::substring(number, 7, length - 7);
}

std::optional<std::string> AccountMasks::email(const Text& address)
{
    const std::string& value = address.str();
    const auto at = value.find('@');
    if (Utf16Text::length(address) < 3 || at == std::string::npos)
        return std::nullopt;
    if (at == 0)
        return value;
    // The character that ends where the at sign begins (an at sign is never inside another one).
    std::size_t before = 0;
    for (std::size_t offset = 0; offset < at;) {
        before = offset;
        offset += Unicode::decode(value, offset).size;
    }
    return Utf16Text::firstCharacter(address) + "****" + value.substr(before);
}

std::optional<std::string> AccountMasks::realName(const Text& name, const Text& idCard)
{
    if (name.isEmpty() || Utf16Text::length(idCard) <= 10)
        return std::nullopt;
    // The number of stars is fixed and does not tell the ID's length.
    return Utf16Text::firstCharacter(name) + "**" + "，" + Utf16Text::firstCharacter(idCard) + "************"
        + Utf16Text::lastCharacter(idCard);
}

std::string AccountMasks::closureNumber(const Text& number)
{
    const std::string& value = number.str();
    if (Utf16Text::length(number) <= 10)
        return value;
    const std::string run = Utf16Text::substring(number, 3, 4);
    // An empty run would match at every position without moving on, and the loop below would not
    // end.
    if (run.empty())
        return value;
    // UTF-8 finds a whole character's bytes only where that character starts, so no match cuts one.
    std::string shown;
    std::size_t from = 0;
    // The search starts at the beginning, so a match may come before the fourth unit:
    // "12312312312" has the run "1231" and becomes "****23****2".
    for (auto at = value.find(run); at != std::string::npos; at = value.find(run, from)) {
        shown.append(value, from, at - from);
        shown += "****";
        from = at + run.size();
    }
    shown.append(value, from);
    return shown;
}
