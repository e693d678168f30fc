#pragma once

#include "server/areas/DemoArea.h"

namespace demo {

// The game tab: the recommend feed, open-server lists, rankings, categories, discounts and the search.
class FeedArea : public DemoArea {
public:
    explicit FeedArea(DemoServer& server);
};

} // namespace demo
