#pragma once

#include "wallet/JOVCashOutRecordModel.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

// Whether a withdrawal application whose answer was lost went in, as the server's records and balance
// tell: the form knows the newest withdrawal records from before the application and the balance it
// applied against, and reads both again after the loss. A record among the newest that was not there
// before, of the amount applied for, or a balance fallen by that amount (the fee comes out of the
// amount), is the application made. Records read against a known first page that show neither, or a
// balance that has not moved: it was not made. A balance moved by another amount, or nothing read: no
// one can tell.
class LostWithdrawal {
public:
    LostWithdrawal() = delete;

    enum class Outcome { made, notMade, unknown };
    using Records = std::vector<JOVCashOutRecordModel>;

    static Outcome judge(const std::string& amount, const std::optional<Records>& recordsBefore, const std::optional<Records>& recordsAfter,
        const std::string& balanceBefore, const std::optional<std::string>& balanceAfter);

    // The records of a reply to the first page of "cash_out/cash_out_record"; nothing for a failed one.
    static std::optional<Records> recordsOf(const nlohmann::json& reply);

    // The cents of an amount in yuan ("100", "12800.5", "0.01"); nothing for any other text.
    static std::optional<long long> centsOf(const std::string& yuan);
};
