#pragma once

#include "server/areas/DemoArea.h"

namespace demo {

// Games: the feed, the lists and rankings, the search, a game's detail page, its comments, rebates,
// coupons and install links.
class GameArea : public DemoArea {
public:
    explicit GameArea(DemoServer& server);
};

} // namespace demo
