/*
 * Serves a fixed list of videos and keeps each user's likes as a set of game ids. The videos are
 * read at start-up and not changed by any method here, so they are read without a lock, while the
 * likes change at run time under the mutex. Both list calls build their entries through record(),
 * which joins the video's own fields with those of its catalogue game and the asking user's like.
 * Likes are held in memory and start again from the fixture with each new VideoArea.
 */
#include "server/areas/VideoArea.h"

#include "server/DemoCalendar.h"
#include "server/DemoServer.h"

#include <httplib.h>

#include <algorithm>

namespace demo {

namespace {

nlohmann::json videoFixture(const std::filesystem::path& fixtures)
{
    // A file that does not parse gives a discarded value instead of an exception; the two readers
    // below then see no object and return empty results.
    return nlohmann::json::parse(readFile(fixtures / "videos.json"), nullptr, false);
}

nlohmann::json videoList(const nlohmann::json& fixture)
{
    if (!fixture.is_object() || !fixture.contains("videos") || !fixture["videos"].is_array())
        return nlohmann::json::array();
    return fixture["videos"];
}

// The demo accounts' likes at the start, by user id.
std::map<std::string, std::set<std::string>> likesAtStart(const nlohmann::json& fixture)
{
    std::map<std::string, std::set<std::string>> likes;
    if (!fixture.is_object() || !fixture.contains("liked_at_start") || !fixture["liked_at_start"].is_object())
        return likes;
    for (const auto& [userId, games] : fixture["liked_at_start"].items()) {
        if (!games.is_array())
            continue;
        // Entries that are not strings are skipped, and the set drops duplicates.
        for (const auto& game : games) {
            if (game.is_string())
                likes[userId].insert(game.get<std::string>());
        }
    }
    return likes;
}

// A number in the fixture also gives empty text: counts such as "follow_num" have to be written as
// strings.
std::string videoText(const nlohmann::json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

} // namespace

VideoArea::VideoArea(DemoServer& server)
    : DemoArea(server)
    , m_videos(videoList(videoFixture(server.fixturesFolder())))
    , m_likesByUser(likesAtStart(videoFixture(server.fixturesFolder())))
{
    server.route("game/video_list", DemoServer::Access::ForItsUser,
        [this](const ApiCall& call, const std::string&) { return listVideos(call); });
    server.route("game/game_follow", DemoServer::Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return toggleLike(call, userId); });
    server.route("game/follow_list", DemoServer::Access::ForItsUser,
        [this](const ApiCall& call, const std::string&) { return listLiked(call); });
}

void VideoArea::attach(httplib::Server& server)
{
    // The mount point answers byte ranges, which a player's seek back to the start needs.
    server.set_file_extension_and_mimetype_mapping("webm", "video/webm");
    // The parameter hides the server() method, so `this->` is needed to reach the demo server.
    server.set_mount_point("/videos", (this->server().fixturesFolder() / "videos").string());
}

// Takes the lock itself, so record() and listLiked() call it without holding one.
bool VideoArea::likes(const std::string& userId, const std::string& gameId) const
{
    std::lock_guard lock(m_mutex);
    const auto user = m_likesByUser.find(userId);
    return user != m_likesByUser.end() && user->second.contains(gameId);
}

// Counts starting likes for games without a video too, so it can differ from the length of
// listLiked's answer.
std::size_t VideoArea::likeCount(const std::string& userId) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_likesByUser.find(userId);
    return found == m_likesByUser.end() ? 0 : found->second.size();
}

nlohmann::json VideoArea::record(const nlohmann::json& video, const std::string& baseURL, const std::string& userId) const
{
    const std::string gameId = videoText(video, "game_id");
    const auto game = server().games().find(gameId, baseURL);
    // A game the catalogue does not have leaves these texts empty.
    const auto gameText = [&](const char* key) { return game.is_object() ? videoText(game, key) : std::string(); };
    // An empty user id stands for a guest, who likes nothing.
    const bool liked = !userId.empty() && likes(userId, gameId);
    const std::string cover = withBase(videoText(video, "video_cover"), baseURL);
    const std::string clip = withBase(videoText(video, "video_url"), baseURL);
    // The fixture's "follow_num" leaves out the asking user's like, which is added here: "120"
    // becomes "121" for a user who likes the game and stays "120" for others. Likes of other users
    // are not added.
    return {
        { "comment_num", videoText(video, "comment_num") },
        { "dow_num", gameText("dow_num") },
        { "down_port", "" },
        { "down_status", gameText("down_status") },
        { "follow_num", std::to_string(numberOr(videoText(video, "follow_num"), 0) + (liked ? 1 : 0)) },
        { "follow_status", liked ? "1" : "0" },
        { "features", gameText("features") },
        { "game_id", gameId },
        { "game_name", gameText("game_name") },
        { "game_size", gameText("game_size") },
        { "game_type_name", gameText("game_type_name") },
        { "icon", gameText("icon") },
        { "relation_game_name", gameText("game_name") },
        { "sdk_version", gameText("sdk_version") },
        { "server_name", videoText(video, "server_name") },
        { "server_time", DemoCalendar::withServedDays(videoText(video, "server_time"), server().calendarTime()) },
        { "video_cover", cover },
        { "video_url", clip },
        { "comment", video.value("comment", nlohmann::json::array()) },
        { "tag_name", video.contains("tag_name") ? video["tag_name"] : game.value("tag_name", nlohmann::json::array()) },
    };
}

nlohmann::json VideoArea::listVideos(const ApiCall& call)
{
    // Guests may ask too; they get the same page with "follow_status" "0" throughout.
    const std::string userId = server().loggedInUser(call.fields).value_or("");
    auto records = nlohmann::json::array();
    for (const auto& video : pageOf(m_videos, call.fields))
        records.push_back(record(video, call.baseURL, userId));
    return envelope(kSuccess, "成功", std::move(records));
}

nlohmann::json VideoArea::listLiked(const ApiCall& call)
{
    const std::string userId = server().loggedInUser(call.fields).value_or("");
    auto records = nlohmann::json::array();
    if (userId.empty())
        return envelope(kSuccess, "成功", std::move(records));
    // Walks the videos and not the likes, so the answer follows the fixture's order rather than
    // the order of liking, and it is not paged.
    for (const auto& video : m_videos) {
        if (likes(userId, videoText(video, "game_id")))
            records.push_back(record(video, call.baseURL, userId));
    }
    return envelope(kSuccess, "成功", std::move(records));
}

nlohmann::json VideoArea::toggleLike(const ApiCall& call, const std::string& userId)
{
    const std::string gameId = field(call.fields, "game_id");
    // Only games with a video can be liked, which keeps made-up ids out of the sets.
    const bool known = std::any_of(m_videos.begin(), m_videos.end(), [&](const nlohmann::json& video) {
        return videoText(video, "game_id") == gameId;
    });
    if (!known)
        return envelope(kFailure, "游戏不存在");
    std::lock_guard lock(m_mutex);
    // Creates the user's set on the first like.
    auto& liked = m_likesByUser[userId];
    // erase() returns how many ids it removed, so 1 means the like was there and is now withdrawn.
    // Test and change share one lock, so two quick calls switch the like twice.
    if (liked.erase(gameId))
        return envelope(kSuccess, "已取消点赞");
    liked.insert(gameId);
    return envelope(kSuccess, "点赞成功");
}

} // namespace demo
