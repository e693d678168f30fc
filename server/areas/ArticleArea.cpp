#include "server/areas/ArticleArea.h"

#include "server/DemoServer.h"

namespace demo {

ArticleArea::ArticleArea(DemoServer& server)
    : DemoArea(server)
{
}

} // namespace demo
