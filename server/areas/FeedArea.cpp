#include "server/areas/FeedArea.h"

#include "server/DemoServer.h"

namespace demo {

FeedArea::FeedArea(DemoServer& server)
    : DemoArea(server)
{
}

} // namespace demo
