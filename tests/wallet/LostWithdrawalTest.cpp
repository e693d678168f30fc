#include "wallet/LostWithdrawal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Outcome = LostWithdrawal::Outcome;
using Records = LostWithdrawal::Records;

JOVCashOutRecordModel applied(const char* amount, const char* time, const char* type = "微信")
{
    JOVCashOutRecordModel made;
    made.apply_amount = Text(amount);
    made.create_time = Text(time);
    made.type = Text(type);
    made.status = Text("审核中");
    return made;
}

} // namespace

// What the records and the balance read after a lost answer say of an application of 100: a record
// that was not among the newest before, of that amount, or a balance fallen by it, is the application
// made; what was read and shows neither says it was not; nothing read, no one can tell. Another
// application's record, an older one alike, or another change of the balance settles nothing as made.
TEST(LostWithdrawalTest, TheRecordsAndTheBalanceSayWhetherTheApplicationWentIn)
{
    const Records before { applied("50.00", "2024-04-20 09:30", "支付宝") };
    struct Case {
        const char* what;
        std::optional<Records> recordsBefore;
        std::optional<Records> recordsAfter;
        std::optional<std::string> balanceAfter;
        Outcome outcome;
    };
    const Case cases[] = {
        { "a new record of the amount", before, Records { applied("100.00", "2024-05-01 10:00"), before[0] }, std::nullopt, Outcome::made },
        { "a second like record within the minute", Records { applied("100.00", "2024-05-01 10:00") },
            Records { applied("100.00", "2024-05-01 10:00"), applied("100.00", "2024-05-01 10:00") }, std::nullopt, Outcome::made },
        { "the balance fallen by the amount", std::nullopt, std::nullopt, std::string("12700.50"), Outcome::made },
        { "a new record of another amount", before, Records { applied("30.00", "2024-05-01 10:00"), before[0] }, std::nullopt, Outcome::notMade },
        { "the records as they were", before, before, std::nullopt, Outcome::notMade },
        { "the balance as it was", std::nullopt, std::nullopt, std::string("12800.50"), Outcome::notMade },
        { "the balance fallen by another amount", std::nullopt, std::nullopt, std::string("12770.50"), Outcome::unknown },
        { "the balance risen", std::nullopt, std::nullopt, std::string("12900.50"), Outcome::unknown },
        { "records read with none known before", std::nullopt, before, std::nullopt, Outcome::unknown },
        { "nothing read", before, std::nullopt, std::nullopt, Outcome::unknown },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        EXPECT_EQ(LostWithdrawal::judge("100", each.recordsBefore, each.recordsAfter, "12800.50", each.balanceAfter), each.outcome);
    }
}

TEST(LostWithdrawalTest, AmountsAreReadAsYuanToTheCent)
{
    EXPECT_EQ(LostWithdrawal::centsOf("100"), 10000);
    EXPECT_EQ(LostWithdrawal::centsOf("100.5"), 10050);
    EXPECT_EQ(LostWithdrawal::centsOf("100.05"), 10005);
    EXPECT_EQ(LostWithdrawal::centsOf("0.01"), 1);
    for (const char* unreadable : { "", "1.2.3", "12.", ".5", "-1", "1e3", "12.345", " 12", "１２" })
        EXPECT_EQ(LostWithdrawal::centsOf(unreadable), std::nullopt) << unreadable;
}
