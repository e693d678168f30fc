#include "server/areas/GiftArea.h"

#include "server/DemoServer.h"

namespace demo {

GiftArea::GiftArea(DemoServer& server)
    : DemoArea(server)
{
}

} // namespace demo
