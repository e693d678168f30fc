#include "server/areas/WalletArea.h"

#include "server/DemoServer.h"

namespace demo {

WalletArea::WalletArea(DemoServer& server)
    : DemoArea(server)
{
}

} // namespace demo
