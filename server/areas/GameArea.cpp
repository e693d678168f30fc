/*
 * Serves a game's page and the actions on it, by laying fixture data over the catalogue record and
 * adding what users did since the start. The fixtures are parsed once in the constructor and stay
 * unchanged; the base address is filled into a copy for each call, because it depends on the
 * request. Collected games are the area's own changing state, guarded by its mutex, while likes
 * and written comments live in the comments object under a lock of its own. The download link
 * depends on the built detail page, and leads to the manifest handler that attach() installs.
 */
#include "server/areas/GameArea.h"

#include "server/DemoCalendar.h"
#include "server/DemoServer.h"
#include "server/areas/ArticleArea.h"
#include "server/areas/GiftArea.h"

#include <httplib.h>

#include <algorithm>
#include <ctime>

namespace demo {

namespace {

constexpr char kGoneMessage[] = "该游戏已下架";
// Where the screenshots are served from: an address without a port, as the app loads screenshots
// only from such addresses. No resolver knows the name; the demo run (scripts/run-demo.sh) sends the
// app's requests for it to this server.
constexpr char kPictureHost[] = "http://pictures.gamebox.test";

// A missing or broken fixture becomes an empty object, so the area still starts and its pages show
// the catalogue's data with empty lists.
nlohmann::json readJson(const std::filesystem::path& path)
{
    const auto parsed = nlohmann::json::parse(readFile(path), nullptr, false);
    return parsed.is_object() ? parsed : nlohmann::json::object();
}

// Goes through text to reach the placeholder at any depth. The result parses again because the
// host holds no quote or backslash that would break a JSON string.
nlohmann::json withPictureHost(const nlohmann::json& value)
{
    std::string text = value.dump();
    replaceAll(text, "{{PICTURES}}", kPictureHost);
    return nlohmann::json::parse(text);
}


} // namespace

// The fixtures are read only here, so an edit to them needs a restart to show. The LoggedIn
// handlers use the user id they are handed; the others ignore it and, where the user matters, ask
// userOf().
GameArea::GameArea(DemoServer& server)
    : DemoArea(server)
    , m_details(readJson(server.fixturesFolder() / "game-detail" / "details.json"))
    , m_lists(readJson(server.fixturesFolder() / "game-detail" / "lists.json"))
    , m_welfare(readJson(server.fixturesFolder() / "game-detail" / "welfare.json"))
    , m_comments(server.fixturesFolder() / "game-comments" / "comments.json")
{
    using Access = DemoServer::Access;
    server.route("game/getdetail", Access::ForItsUser,
        [this](const ApiCall& call, const std::string&) { return detail(call, field(call.fields, "game_id")); });
    server.route("game/getdetailarticle", Access::Anyone, [this](const ApiCall& call, const std::string&) { return articles(call); });
    server.route("game/getdetailserver", Access::Anyone, [this](const ApiCall& call, const std::string&) { return servers(call); });
    server.route("game/getdetailgift", Access::ForItsUser, [this](const ApiCall& call, const std::string&) { return gifts(call); });
    server.route("game/collect_option", Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return toggleCollect(call, userId); });
    server.route("downfile/down", Access::Anyone, [this](const ApiCall& call, const std::string&) { return packageLink(call); });
    server.route("game/get_all_comment", Access::ForItsUser, [this](const ApiCall& call, const std::string&) { return comments(call); });
    server.route("game/comment_follow", Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return likeComment(call, userId); });
    server.route("game/comment", Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return writeComment(call, userId); });
    server.route("game/get_game_welfare", Access::Anyone, [this](const ApiCall& call, const std::string&) { return welfare(call); });
}

// The parameter hides the inherited server(), hence this->server() in the handler. The pattern
// takes digits only, so a game's id must be all digits for its manifest link to be answered. The
// handler captures this, so the area has to outlive the HTTP server's use of it.
void GameArea::attach(httplib::Server& server)
{
    // The enterprise install manifest that "downfile/down" hands out.
    server.Get(R"(/download/manifest/(\d+)\.plist)", [this](const httplib::Request& request, httplib::Response& response) {
        const auto game = this->server().games().find(request.matches[1], DemoServer::baseURLOf(request));
        if (game.is_null()) {
            response.status = 404;
            return;
        }
        response.set_content(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>items</key><array><dict>
<key>metadata</key><dict><key>kind</key><string>software</string><key>title</key><string>)"
                + game.value("game_name", "") + R"(</string></dict>
</dict></array></dict></plist>
)",
            "application/xml");
    });
}

// The empty string stands for nobody, so code that looks up a user's state tests for it first.
std::string GameArea::userOf(const ApiCall& call) const
{
    return server().loggedInUser(call.fields).value_or("");
}

// Any name but "details" gives the lists. The result is a fresh copy, so the members keep their
// placeholders for the next request, whose base address may differ.
nlohmann::json GameArea::fixture(const std::string& name, const std::string& baseURL) const
{
    if (name == "details")
        return withPictureHost(withBase(m_details, baseURL));
    return withBase(m_lists, baseURL);
}

// Later steps win over earlier ones: catalogue record, then details.json, then the counts and the
// collect flag. The fixture can therefore change "down_status" but not "gift_count". The mutex is
// taken inside, so a caller must not hold it already.
nlohmann::json GameArea::detail(const ApiCall& call, const std::string& gameId) const
{
    const auto game = server().games().find(gameId, call.baseURL);
    if (game.is_null())
        return envelope(kFailure, kGoneMessage);
    // The record is const, and [] on a const object requires the key to exist. A catalogue record
    // therefore has to carry each key read this way.
    nlohmann::json data = {
        { "game_id", game["game_id"] }, { "game_name", game["game_name"] }, { "relation_game_name", "" },
        { "icon", game["icon"] }, { "sdk_version", game["sdk_version"] }, { "game_type_name", game["game_type_name"] },
        { "tag_name", game["tag_name"] }, { "features", game["features"] }, { "introduction", game["features"] },
        { "game_size", game["game_size"] }, { "dow_num", game["dow_num"] }, { "down_status", game["down_status"] },
        { "down_port", "" }, { "down_url", "" }, { "screen_type", game["screen_type"] }, { "fullscreen", game["fullscreen"] },
        { "game_score", game["score"] }, { "scheme", "" }, { "is_cloud_game", "0" }, { "cloud_game_url", "" },
        { "vip_table_pic", "" }, { "discount_show_status", "0" }, { "coupon_show_status", "0" },
        // Every game of the catalogue has a wide shot of its own; the details may name others.
        { "screenshot", nlohmann::json::array({ { { "type", "0" }, { "url", std::string(kPictureHost) + "/images/game-detail/" + gameId + "-shot-1.png" } } }) },
    };
    // update() replaces whole top-level values: a "screenshot" list in the details takes the place
    // of the default shot and is not added to it.
    const auto details = fixture("details", call.baseURL);
    if (details.contains(gameId) && details[gameId].is_object())
        data.update(details[gameId]);
    const auto lists = fixture("lists", call.baseURL);
    // Counts are sent as text: three entries give "3", and a missing list, which arrives as null,
    // gives "0".
    const auto countOf = [](const nlohmann::json& list) { return std::to_string(list.is_array() ? list.size() : 0); };
    data["article_count"] = countOf(lists.value(gameId, nlohmann::json::object()).value("articles", nlohmann::json()));
    data["server_count"] = countOf(lists.value(gameId, nlohmann::json::object()).value("servers", nlohmann::json()));
    // The count is asked for with no user, while gifts() passes the caller's id for the list
    // itself.
    data["gift_count"] = countOf(server().area<GiftArea>().runningPackRecords(gameId, "", call.baseURL, server().calendarTime()));
    const std::string userId = userOf(call);
    // Locked only now, so that the mutex is not held during the calls into the other areas.
    std::lock_guard lock(m_mutex);
    data["is_collect"] = !userId.empty() && m_collected.contains({ userId, gameId }) ? "1" : "0";
    return envelope(kSuccess, "成功", data);
}

// The game's articles by id, each as the information centre shows it.
nlohmann::json GameArea::articles(const ApiCall& call) const
{
    const auto lists = fixture("lists", call.baseURL);
    const auto game = lists.value(field(call.fields, "game_id"), nlohmann::json::object());
    const auto& articles = server().area<ArticleArea>();
    auto records = nlohmann::json::array();
    for (const auto& named : game.value("articles", nlohmann::json::array())) {
        // "category_id" holds an article's id here, in the fixture as in the reply, and
        // "category_name" the article's kind. An id that the article area does not know is left
        // out before paging, so it takes no place on a page.
        const std::string articleId = named.value("category_id", "");
        if (const auto article = articles.listItem(articleId, call.baseURL); !article.is_null())
            records.push_back({ { "category_id", articleId }, { "category_name", articles.kindOf(articleId) }, { "post_title", article["post_title"] } });
    }
    return envelope(kSuccess, "成功", pageOf(records, call.fields));
}

nlohmann::json GameArea::servers(const ApiCall& call) const
{
    const auto lists = fixture("lists", call.baseURL);
    const auto game = lists.value(field(call.fields, "game_id"), nlohmann::json::object());
    nlohmann::json openings = nlohmann::json::array();
    // Read once, so that all openings are counted from the same day even if midnight passes during
    // the loop.
    const std::time_t now = server().calendarTime();
    for (const auto& opening : game.value("servers", nlohmann::json::array())) {
        // The fixture gives a day relative to today and a time: day 1 with "10:00" is tomorrow at
        // ten. Without them the opening is today at "00:00". The moment is sent as a number in
        // text form.
        openings.push_back({ { "server_name", opening.value("server_name", "") },
            { "start_time", std::to_string(static_cast<long long>(DemoCalendar::dayAt(now, opening.value("day", 0L), opening.value("time", "00:00")))) } });
    }
    return envelope(kSuccess, "成功", pageOf(openings, call.fields));
}

nlohmann::json GameArea::gifts(const ApiCall& call) const
{
    const auto packs = server().area<GiftArea>().runningPackRecords(field(call.fields, "game_id"), userOf(call), call.baseURL, server().calendarTime());
    return envelope(kSuccess, "成功", pageOf(packs, call.fields));
}

// Each call flips the state: the first collects the game, the second takes it back, the third
// collects it again. The game is checked first, so the set gains only ids that the catalogue knew
// at that time.
nlohmann::json GameArea::toggleCollect(const ApiCall& call, const std::string& userId)
{
    const std::string gameId = field(call.fields, "game_id");
    if (server().games().find(gameId, call.baseURL).is_null())
        return envelope(kFailure, kGoneMessage);
    std::lock_guard lock(m_mutex);
    // erase() returns how many entries it removed, so it tests and removes in one step. Both
    // branches run under the same lock; otherwise two calls at once could act on the same old
    // state.
    if (m_collected.erase({ userId, gameId }))
        return envelope(kSuccess, "已取消收藏");
    m_collected.insert({ userId, gameId });
    return envelope(kSuccess, "收藏成功");
}

// Goes through detail() rather than the catalogue, because details.json may change "down_status";
// link and page then agree on whether the game can be downloaded. A failure there, such as an
// unknown game, is passed on as it is.
nlohmann::json GameArea::packageLink(const ApiCall& call) const
{
    const std::string gameId = field(call.fields, "game_id");
    const auto page = detail(call, gameId);
    if (page["code"] != kSuccess)
        return page;
    if (page["data"].value("down_status", "") != "1")
        return envelope(kFailure, "该游戏暂未开放下载");
    // For game 12 the path is /download/manifest/12.plist, which has to keep matching the pattern
    // in attach().
    return envelope(kSuccess, "成功", { { "url", call.baseURL + "/download/manifest/" + gameId + ".plist" } });
}

nlohmann::json GameArea::comments(const ApiCall& call) const
{
    const auto list = m_comments.commentsOf(field(call.fields, "game_id"), userOf(call), call.baseURL, server().calendarTime());
    return envelope(kSuccess, "成功", pageOf(list, call.fields));
}

nlohmann::json GameArea::likeComment(const ApiCall& call, const std::string& userId)
{
    // Two questions in one value: whether it is empty tells if the comment exists, and the bool
    // inside tells if it is liked after the call.
    const auto liked = m_comments.toggleLike(userId, field(call.fields, "comment_id"));
    if (!liked)
        return envelope(kFailure, "评论不存在");
    return envelope(kSuccess, *liked ? "点赞成功" : "已取消点赞");
}

nlohmann::json GameArea::writeComment(const ApiCall& call, const std::string& userId)
{
    const std::string gameId = field(call.fields, "game_id");
    if (server().games().find(gameId, call.baseURL).is_null())
        return envelope(kFailure, kGoneMessage);
    const std::string content = field(call.fields, "content");
    // Only a wholly empty text is refused; one of spaces passes.
    if (content.empty())
        return envelope(kFailure, "评论内容不能为空");
    server().note("a comment of user " + userId + " on game " + gameId + " awaits review");
    // The fields of Written are filled by position and are all strings, so a changed order here or
    // in the struct would still compile and mix them up.
    m_comments.keepForReview({ userId, gameId, content, field(call.fields, "comment_id"), field(call.fields, "comment_account") });
    return envelope(kSuccess, "评论成功，等待审核");
}

nlohmann::json GameArea::welfare(const ApiCall& call) const
{
    const auto found = m_welfare.find(field(call.fields, "game_id"));
    // The end test comes first because the iterator may not be read at the end. hasOffers also
    // guards the reads in the loop below.
    const bool hasOffers = found != m_welfare.end() && found->is_object();
    nlohmann::json data = nlohmann::json::object();
    // The three keys are present in each reply. A game with only a "rebate_list" gets that list
    // and two empty ones.
    for (const char* list : { "rebate_list", "welfare_list", "balance_list" })
        data[list] = hasOffers ? found->value(list, nlohmann::json::array()) : nlohmann::json::array();
    return envelope(kSuccess, "成功", data);
}

// Takes the mutex itself, so code in this class that already holds it must look into the set
// directly, as detail() does.
bool GameArea::collects(const std::string& userId, const std::string& gameId) const
{
    std::lock_guard lock(m_mutex);
    return m_collected.contains({ userId, gameId });
}

} // namespace demo
