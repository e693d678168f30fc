#include "platform/gstreamer/GStreamerVideoPlayerFactory.h"
#include "platform/sdk/ModuleVideoPlayerFactory.h"

#include <string_view>

// What the program finds when it opens this library as its video module.
extern "C" [[gnu::visibility("default")]] platform::sdk::VideoPlayerFactory* platform_make_video_player_factory()
{
    static_assert(std::string_view(platform::sdk::ModuleVideoPlayerFactory::entryPoint) == "platform_make_video_player_factory");
    return new platform::gstreamer::GStreamerVideoPlayerFactory();
}
