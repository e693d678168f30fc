/*
 * Checks how phones, emails, real names and closure numbers are masked for display, with a table
 * of inputs and expected texts for each function. Lengths count UTF-16 units, so an emoji counts
 * as two, and a cut must not split such a pair. Input that cannot be masked gives an empty
 * optional, except for closure numbers, where short input comes back unchanged.
 */
#include "mine/AccountMasks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace {

// An empty optional, which is not equal to an optional holding an empty string, so a function that
// returned "" for these inputs would fail.
const std::optional<std::string> unbound;

} // namespace

TEST(AccountMasks, APhoneShowsItsEndsOnlyAtExactlyElevenUnits)
{
    const std::pair<Text, std::optional<std::string>> cases[] = {
        { "13800138000", "138****8000" },
        { "1380013800", unbound },
        { "138001380001", unbound },
        { "", unbound },
        { Text(), unbound },
        // Eleven units, one a pair: the pair is kept whole or left out whole, never split.
        { "13😀0013800", "13****3800" },
        { "138001😀800", "138****800" },
    };
    // In "138001😀800" the pair takes units 7 and 8 while the hidden run is units 4 to 7, so the
    // emoji goes whole and "800" follows the asterisks.
    for (const auto& [phone, shown] : cases) {
        SCOPED_TRACE(phone.str());
        EXPECT_EQ(AccountMasks::phone(phone), shown);
    }
}

TEST(AccountMasks, ABoundPhoneOfSevenUnitsOrMoreKeepsItsFirstThreeAndFromTheEighthOn)
{
    // Units 4 to 7 are hidden whatever the length: twelve units leave five at the end, and exactly
    // seven leave nothing after the asterisks.
    const std::pair<Text, std::optional<std::string>> cases[] = {
        { "13800138000", "138****8000" },
        { "138001380001", "138****80001" },
        { "1234567", "123****" },
        { "123456", unbound },
        { "", unbound },
        { "13😀0013800", "13****3800" },
    };
    for (const auto& [phone, shown] : cases) {
        SCOPED_TRACE(phone.str());
        EXPECT_EQ(AccountMasks::boundPhone(phone), shown);
    }
}

TEST(AccountMasks, AnEmailKeepsItsFirstCharacterAndTheOneBeforeTheAtSign)
{
    const std::pair<Text, std::optional<std::string>> cases[] = {
        { "abcdef@x.com", "a****f@x.com" },
        { "a@x.com", "a****a@x.com" },
        { "a@", unbound },
        { "ab", unbound },
        { "abcdef", unbound },
        { "", unbound },
        // Nothing stands before the at sign: shown as it is.
        { "@x.com", "@x.com" },
        // Characters of two units stay whole at both places.
        { "😀bc😁@x.com", "😀****😁@x.com" },
        { "王小明@例子.中国", "王****明@例子.中国" },
    };
    for (const auto& [email, shown] : cases) {
        SCOPED_TRACE(email.str());
        EXPECT_EQ(AccountMasks::email(email), shown);
    }
}

TEST(AccountMasks, ARealNameNeedsANameAndAnIdOfMoreThanTenUnits)
{
    struct Case {
        Text name;
        Text id;
        std::optional<std::string> shown;
    };
    // The asterisks do not follow the input's length: ids of 11 and 18 units get the same run, and
    // names of two and three characters both get two.
    const Case cases[] = {
        { "王小明", "110101199003071234", "王**，1************4" },
        { "王小明", "11010119900307123X", "王**，1************X" },
        { "王小明", "12345678901", "王**，1************1" },
        { "王小明", "1234567890", unbound },
        { "", "110101199003071234", unbound },
        { Text(), "110101199003071234", unbound },
        { "𠮷田", "110101199003071234", "𠮷**，1************4" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.str() + " " + c.id.str());
        EXPECT_EQ(AccountMasks::realName(c.name, c.id), c.shown);
    }
}

TEST(AccountMasks, AClosureNumberHidesEveryOccurrenceOfItsFourUnitsFromTheFourthOnlyWhenLongerThanTen)
{
    // For "12312341234" units 4 to 7 are "1234", which occurs again at the end, so both runs are
    // hidden and only "123" remains.
    const std::pair<Text, std::string> cases[] = {
        { "13800138000", "138****8000" },
        { "12312341234", "123********" },
        // The run found first, from the start, even where it overlaps the leading digits.
        { "13813813813", "****38****3" },
        { "1380013800", "1380013800" },
        { "wanjia2024@example.com", "wan****024@example.com" },
        // An emoji across the run's start is left whole and out of it.
        { "12😀4567890123", "12😀****7890123" },
        { "", "" },
        { Text(), "" },
    };
    for (const auto& [number, shown] : cases) {
        SCOPED_TRACE(number.str());
        EXPECT_EQ(AccountMasks::closureNumber(number), shown);
    }
}
