#include "platform/web/ModuleWebEngineFactory.h"
#include "platform/webkit/WebKitEngineFactory.h"

#include <string_view>

// What the program finds when it opens this library as its web engine module.
extern "C" [[gnu::visibility("default")]] platform::web::WebEngineFactory* platform_make_web_engine_factory()
{
    static_assert(std::string_view(platform::web::ModuleWebEngineFactory::entryPoint) == "platform_make_web_engine_factory");
    return new platform::webkit::WebKitEngineFactory();
}
