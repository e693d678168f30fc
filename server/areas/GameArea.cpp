#include "server/areas/GameArea.h"

#include "server/DemoServer.h"

namespace demo {

GameArea::GameArea(DemoServer& server)
    : DemoArea(server)
{
}

} // namespace demo
