#pragma once

#include <nlohmann/json.hpp>

#include <string>

// Asks the server for a game's package link and hands it to the system: an enterprise install
// manifest (a link containing "plist") through the system's installer address, any other link as
// it is. Keeps nothing between calls.
//
// Main thread only.
class JOVDownloadTools {
public:
    JOVDownloadTools() = delete;

    static constexpr char requestPath[] = "downfile/down";

    // Posts "downfile/down" with "game_id"; a failed reply shows its "msg" in a toast.
    static void downloadGameWithDownGameID(const std::string& gameId);
    // Opens the "url" of a successful reply's "data"; without one nothing is opened or shown.
    static void setRequestDataWithData(const nlohmann::json& reply);
};
