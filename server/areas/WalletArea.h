#pragma once

#include "server/areas/DemoArea.h"

namespace demo {

// The wallet: balances, bound coins, withdrawals and their records, bills.
class WalletArea : public DemoArea {
public:
    explicit WalletArea(DemoServer& server);
};

} // namespace demo
