#include "server/areas/AccountArea.h"

#include "server/DemoServer.h"

namespace demo {

AccountArea::AccountArea(DemoServer& server)
    : DemoArea(server)
{
}

} // namespace demo
