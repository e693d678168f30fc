#pragma once

#include "server/areas/DemoArea.h"

namespace demo {

// One game: its detail page and the lists on it, collecting, install links, comments, rebates,
// coupons and the VIP table.
class GameArea : public DemoArea {
public:
    explicit GameArea(DemoServer& server);
};

} // namespace demo
