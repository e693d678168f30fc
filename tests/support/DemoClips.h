#pragma once

#include "platform/testing/LoopbackServer.h"

#include <filesystem>
#include <string>

// The demo server's video clips from a real HTTP server with byte ranges, as a player fetches them:
// four seconds each of a ball that moves in every frame, 25 frames a second.
class DemoClips {
public:
    static constexpr int framesPerSecond = 25;

    // "clip-1.webm" to "clip-4.webm"; any other name is missing.
    std::string url(const std::string& name) const { return m_server.baseURL() + "/videos/" + name; }

private:
    platform::testing::LoopbackServer m_server { [](httplib::Server& http) {
        http.set_file_extension_and_mimetype_mapping("webm", "video/webm");
        http.set_mount_point("/videos", (std::filesystem::path(GAMEBOX_SOURCE_DIR) / "server" / "fixtures" / "videos").string());
    } };
};
