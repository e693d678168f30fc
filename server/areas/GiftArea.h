#pragma once

#include "server/areas/DemoArea.h"

namespace demo {

// Gift packs: the list by game, a pack's detail, claims per user and the user's claimed and expired packs.
class GiftArea : public DemoArea {
public:
    explicit GiftArea(DemoServer& server);
};

} // namespace demo
