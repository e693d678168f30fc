#include "server/areas/VideoArea.h"

#include "server/DemoServer.h"

namespace demo {

VideoArea::VideoArea(DemoServer& server)
    : DemoArea(server)
{
}

} // namespace demo
