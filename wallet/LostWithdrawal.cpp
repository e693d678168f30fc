/*
 * Decides from the state before and after a lost answer whether an amount was withdrawn. recordsOf
 * turns a server reply into a list of records, centsOf turns money texts into whole cents, and
 * judge compares them. Signs that the application was made are looked for first, and its absence
 * is concluded only afterwards, because one source can show it while the other shows nothing.
 */
#include "wallet/LostWithdrawal.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JsonRecord.h"

#include <algorithm>
#include <cctype>

namespace {

// With one such record before and two after, 2 > 1 marks a new one; 1 against 1 does not. Amounts
// are compared in cents, so "100" and "100.00" match.
bool isNewRecordOf(long long cents, const LostWithdrawal::Records& before, const LostWithdrawal::Records& after)
{
    // A count rather than a look-up: two like applications within a minute are two records alike.
    return std::any_of(after.begin(), after.end(), [&](const JOVCashOutRecordModel& record) {
        const auto same = [&](const JOVCashOutRecordModel& other) { return other == record; };
        return LostWithdrawal::centsOf(record.apply_amount.str()) == cents
            && std::count_if(after.begin(), after.end(), same) > std::count_if(before.begin(), before.end(), same);
    });
}

} // namespace

LostWithdrawal::Outcome LostWithdrawal::judge(const std::string& amount, const std::optional<Records>& recordsBefore,
    const std::optional<Records>& recordsAfter, const std::string& balanceBefore, const std::optional<std::string>& balanceAfter)
{
    const auto applied = centsOf(amount);
    const bool recordsTell = recordsBefore && recordsAfter;
    if (applied && recordsTell && isNewRecordOf(*applied, *recordsBefore, *recordsAfter))
        return Outcome::made;
    const auto before = centsOf(balanceBefore);
    const auto after = balanceAfter ? centsOf(*balanceAfter) : std::nullopt;
    const bool balanceRead = before && after;
    // "500" before and "400" after give 50000 - 40000 = 10000, which equals an applied "100". The
    // zeros for unread balances only keep the subtraction defined: both uses test balanceRead
    // first.
    const long long fallen = before.value_or(0) - after.value_or(0);
    if (applied && balanceRead && fallen == *applied)
        return Outcome::made;
    // The balance alone tells an application not made only when it has not moved: one moved by
    // another amount may hold this application as well as something else.
    if (recordsTell || (balanceRead && fallen == 0))
        return Outcome::notMade;
    return Outcome::unknown;
}

std::optional<LostWithdrawal::Records> LostWithdrawal::recordsOf(const nlohmann::json& reply)
{
    if (!RequestHttpEngine::resultIsSuccess(reply))
        return std::nullopt;
    const auto& data = RequestHttpEngine::dataDicWithData(ResponseEnvelope::data(reply));
    const auto list = data.find("list");
    // A successful reply without a list counts as no records, which judge can compare; nullopt
    // would mean that they were not read.
    return list == data.end() ? Records {} : JsonRecord::readList<JOVCashOutRecordModel>(*list);
}

std::optional<long long> LostWithdrawal::centsOf(const std::string& yuan)
{
    const auto point = yuan.find('.');
    const std::string whole = yuan.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : yuan.substr(point + 1);
    const auto digits = [](const std::string& text) { return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; }); };
    // At most twelve digits keep std::stoll from throwing and the product with 100 within long
    // long. Empty parts need their own tests because all_of accepts them; so ".5" and "5." are
    // refused.
    if (whole.empty() || whole.size() > 12 || fraction.size() > 2 || !digits(whole) || !digits(fraction) || (point != std::string::npos && fraction.empty()))
        return std::nullopt;
    long long cents = std::stoll(whole) * 100;
    // "12800.5" gives 1280000 and then 5 * 10, so 1280050; "0.01" gives 0 and then 1 * 1, so 1.
    if (!fraction.empty())
        cents += std::stoll(fraction) * (fraction.size() == 1 ? 10 : 1);
    return cents;
}
