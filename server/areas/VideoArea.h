#pragma once

#include "server/areas/DemoArea.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <set>
#include <string>

namespace demo {

struct ApiCall;

// The video feed: the videos of fixtures/videos.json, each a game of the catalogue, the clips
// themselves under "/videos/" (with byte ranges, so a player can seek), and the users' likes, kept in
// memory under this area's lock.
//
// "game/video_list": a page of the feed ("page" from 1, "limit"), each record with its game's list
// fields; for a logged-in user "follow_status" and "follow_num" show the user's own like.
// "game/game_follow" (login): likes the game with "game_id", or takes the like back.
// "game/follow_list": the asking user's liked games as feed records, in feed order, all at once; an
// empty list without a login. Each demo account starts with the likes that the fixture names.
class VideoArea : public DemoArea {
public:
    explicit VideoArea(DemoServer& server);

    void attach(httplib::Server& server) override;

    bool likes(const std::string& userId, const std::string& gameId) const;
    // How many games the user likes.
    std::size_t likeCount(const std::string& userId) const;

private:
    nlohmann::json listVideos(const ApiCall& call);
    nlohmann::json toggleLike(const ApiCall& call, const std::string& userId);
    nlohmann::json listLiked(const ApiCall& call);
    // A feed record as the app reads it, for the user asking ("" for nobody).
    nlohmann::json record(const nlohmann::json& video, const std::string& baseURL, const std::string& userId) const;

    // Read once; never changed.
    nlohmann::json m_videos;

    mutable std::mutex m_mutex;
    std::map<std::string, std::set<std::string>> m_likesByUser;
};

} // namespace demo
