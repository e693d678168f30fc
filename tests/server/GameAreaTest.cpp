/*
 * Walks through what a player does on a game's page: reading the details, paging through servers,
 * articles and comments, claiming packs, collecting, liking, commenting and fetching the package.
 * detail() and list() build the signed requests, with a login or without one, and the tests read a
 * change back through the same lists the client would use. Claims, collections and likes change
 * what the server holds, so the order of the calls within a test matters: each expected count
 * follows from the calls before it. In a few places a test looks into the server object itself to
 * compare its data with the replies.
 */
#include "server/areas/GameArea.h"
#include "server/areas/GiftArea.h"
#include "tests/server/DemoServerFixture.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>

using namespace demo_test;

namespace {

class GameAreaTest : public DemoServerOverHttp {
protected:
    // Without a login the request goes out as an anonymous visitor's. The login is copied before
    // the game is added, so callers can use one session for many requests.
    nlohmann::json detail(const std::string& gameId, const demo::Fields& login = {})
    {
        auto fields = login;
        fields.emplace("game_id", gameId);
        return post("game/getdetail", signedFields(fields));
    }

    // Asks for ten entries a page, which is what the page sizes expected in the tests rest on.
    nlohmann::json list(const std::string& path, const std::string& gameId, const std::string& page, const demo::Fields& login = {})
    {
        auto fields = login;
        fields.emplace("game_id", gameId);
        fields.emplace("page", page);
        fields.emplace("limit", "10");
        return post(path, signedFields(fields));
    }
};

} // namespace

TEST_F(GameAreaTest, EveryGameOfTheCatalogueHasADetailPageAndAnUnknownOneIsGone)
{
    for (const auto& game : demoServer.games().all("x")) {
        const std::string id = game["game_id"];
        SCOPED_TRACE(id);
        const auto reply = detail(id);
        ASSERT_EQ(reply["code"], 200);
        const auto& data = reply["data"];
        EXPECT_EQ(data["game_name"], game["game_name"]);
        EXPECT_EQ(data["sdk_version"], game["sdk_version"]);
        EXPECT_EQ(data["game_score"], game["score"]);
        EXPECT_FALSE(data.value("features", "").empty());
        EXPECT_FALSE(data.value("introduction", "").empty());
        EXPECT_EQ(data["is_collect"], "0");
        EXPECT_TRUE(data["tag_name"].is_array());
        EXPECT_TRUE(data["screenshot"].is_array());
    }
    // An unknown game is refused inside the reply, by code 0 and a message, which is what the
    // client has to look at.
    const auto gone = detail("9999");
    EXPECT_EQ(gone["code"], 0);
    EXPECT_EQ(gone["msg"], "该游戏已下架");

    // The demo's own two: a native game with its scheme and cloud play, an H5 game with its client.
    const auto native = detail("1001")["data"];
    EXPECT_EQ(native["scheme"], "jianxiafengyun");
    EXPECT_EQ(native["is_cloud_game"], "1");
    EXPECT_EQ(native["cloud_game_url"], loopback.baseURL() + "/mobile/game/cloud_game/game_id/1001");
    // These totals agree with what the tabs list in the tests below: servers in pages of ten and
    // two, six articles, and four packs that have not ended.
    EXPECT_EQ(native["server_count"], "12");
    EXPECT_EQ(native["article_count"], "6");
    EXPECT_EQ(native["gift_count"], "4");
    const auto h5 = detail("1002")["data"];
    EXPECT_EQ(h5["sdk_version"], "3");
    EXPECT_EQ(h5["down_status"], "1");
}

TEST_F(GameAreaTest, ListsComeTenAPageAndServersOpenFromToday)
{
    const auto first = list("game/getdetailserver", "1001", "1");
    ASSERT_EQ(first["code"], 200);
    ASSERT_EQ(first["data"].size(), 10u);
    EXPECT_EQ(list("game/getdetailserver", "1001", "2")["data"].size(), 2u);
    // A page past the end and an unknown game both give an empty array, not null and not an error.
    EXPECT_EQ(list("game/getdetailserver", "1001", "3")["data"], nlohmann::json::array());
    EXPECT_EQ(list("game/getdetailserver", "9999", "1")["data"], nlohmann::json::array());

    // The fourth server opens today at ten.
    const long long opens = std::stoll(first["data"][3]["start_time"].get<std::string>());
    const std::time_t moment = static_cast<std::time_t>(opens);
    std::tm local {};
    // The hour and the day are compared in local time, since "today at ten" means the calendar of
    // the place where the test runs.
    localtime_r(&moment, &local);
    const std::time_t now = std::time(nullptr);
    std::tm today {};
    localtime_r(&now, &today);
    EXPECT_EQ(local.tm_yday, today.tm_yday);
    EXPECT_EQ(local.tm_hour, 10);
    EXPECT_EQ(first["data"][3]["server_name"], "剑侠4服");

    const auto articles = list("game/getdetailarticle", "1001", "1")["data"];
    ASSERT_EQ(articles.size(), 6u);
    for (const auto& article : articles) {
        EXPECT_TRUE(article["category_id"].is_string());
        EXPECT_TRUE(article["post_title"].is_string());
    }
}

TEST_F(GameAreaTest, TheGiftTabListsTheRunningPacksOfTheGiftStoreAndClaimsThere)
{
    const auto token = loginAs("42");
    const auto other = loginAs("43");
    const auto claimFields = [](const std::string& giftId, const demo::Fields& login) {
        auto fields = login;
        fields.emplace("gift_id", giftId);
        return signedFields(fields);
    };
    // Gives a null value when the pack is not in the list, so a missing pack cannot pass for one
    // with the expected fields.
    const auto packOf = [](const nlohmann::json& list, const std::string& giftId) {
        for (const auto& pack : list) {
            if (pack["gift_id"] == giftId)
                return pack;
        }
        return nlohmann::json();
    };
    // A claim without a login is refused and must not use up a code: two are still left in the
    // list read next.
    EXPECT_EQ(post("gift/getgift", claimFields("5010", {}))["code"], 1002);

    // The game's packs that have not ended, as the gift store has them; the ended 5003 is left out.
    const auto before = list("game/getdetailgift", "1001", "1", session(token, "42"))["data"];
    std::vector<std::string> ids;
    for (const auto& pack : before)
        ids.push_back(pack["gift_id"]);
    // Compared as a vector, so the order of the packs counts too: 5009 comes after 5010.
    EXPECT_EQ(ids, (std::vector<std::string> { "5001", "5002", "5010", "5009" }));
    const auto weekend = packOf(before, "5010");
    EXPECT_EQ(weekend["received"], "0");
    // The claimed code will stand here; it stays empty until this user has one.
    EXPECT_EQ(weekend["novice"], "");
    EXPECT_EQ(weekend["remain_num"], "2");
    EXPECT_EQ(weekend["novice_num"], "12");
    EXPECT_EQ(weekend["end_time"], "1924963199") << "the tab reads Unix seconds";

    const auto claimed = post("gift/getgift", claimFields("5010", session(token, "42")));
    ASSERT_EQ(claimed["code"], 200) << claimed;
    const std::string code = claimed["data"]["novice"];
    // Of the pack's 12 codes 2 were left, so codes 0 to 9 are gone and the next one handed out is
    // at index 10.
    EXPECT_EQ(code, demoServer.area<demo::GiftArea>().pack("5010")->codes[10]);
    // Asked again, the same code.
    EXPECT_EQ(post("gift/getgift", claimFields("5010", session(token, "42")))["data"]["novice"], code);

    const auto mine = packOf(list("game/getdetailgift", "1001", "1", session(token, "42"))["data"], "5010");
    EXPECT_EQ(mine["received"], "1");
    EXPECT_EQ(mine["novice"], code);
    // Down from 2 to 1, although the user asked twice: the repeated claim took no second code.
    EXPECT_EQ(mine["remain_num"], "1");
    // Whether a pack is received depends on who asks: another user, and below a visitor without a
    // login, still see "0".
    EXPECT_EQ(packOf(list("game/getdetailgift", "1001", "1", session(other, "43"))["data"], "5010")["received"], "0");
    EXPECT_EQ(packOf(list("game/getdetailgift", "1001", "1")["data"], "5010")["received"], "0");

    // The last code goes to the next user; nothing is left for a third.
    EXPECT_EQ(post("gift/getgift", claimFields("5010", session(other, "43")))["code"], 200);
    // The claims of users 42 and 43 took the two codes that were left, so a third user's claim
    // finds none.
    const auto third = post("gift/getgift", claimFields("5010", session(loginAs("44"), "44")));
    EXPECT_EQ(third["code"], 0);
    EXPECT_EQ(third["msg"], "礼包已领完");
    EXPECT_EQ(post("gift/getgift", claimFields("nope", session(token, "42")))["msg"], "礼包不存在");
}

TEST_F(GameAreaTest, CollectingTogglesForItsUserOnly)
{
    const auto token = loginAs("42");
    auto fields = session(token, "42");
    fields.emplace("game_id", "1001");
    // The refused call must not count as a toggle, or the next one would take the game out of the
    // collection instead of adding it.
    EXPECT_EQ(post("game/collect_option", signedFields({ { "game_id", "1001" } }))["code"], 1002);
    EXPECT_EQ(post("game/collect_option", signedFields(fields))["msg"], "收藏成功");
    EXPECT_EQ(detail("1001", session(token, "42"))["data"]["is_collect"], "1");
    EXPECT_EQ(detail("1001", session(loginAs("43"), "43"))["data"]["is_collect"], "0");
    EXPECT_EQ(detail("1001")["data"]["is_collect"], "0");
    // The very same fields as before: the request does not say on or off, so the outcome depends
    // on the state the server holds for this user.
    EXPECT_EQ(post("game/collect_option", signedFields(fields))["msg"], "已取消收藏");
    EXPECT_EQ(detail("1001", session(token, "42"))["data"]["is_collect"], "0");
}

TEST_F(GameAreaTest, APackageLinkIsAnInstallManifestOfAGameThatHasOne)
{
    const auto link = post("downfile/down", signedFields({ { "game_id", "1001" } }));
    ASSERT_EQ(link["code"], 200);
    const std::string url = link["data"]["url"];
    // The reply gives the address of a manifest and not of the package itself; the manifest is
    // then fetched by its path.
    EXPECT_EQ(url, loopback.baseURL() + "/download/manifest/1001.plist");
    const auto manifest = get("/download/manifest/1001.plist");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->status, 200);
    EXPECT_NE(manifest->body.find("<string>剑侠风云</string>"), std::string::npos);
    // Here the client loads a plain address, so an unknown game is an HTTP 404 and not a code
    // inside a JSON reply.
    EXPECT_EQ(get("/download/manifest/9999.plist")->status, 404);

    EXPECT_EQ(post("downfile/down", signedFields({ { "game_id", "1002" } }))["code"], 200);
    // Two different refusals: this game is known but has no package to offer, while the one below
    // is not in the catalogue.
    EXPECT_EQ(post("downfile/down", signedFields({ { "game_id", "1006" } }))["msg"], "该游戏暂未开放下载");
    EXPECT_EQ(post("downfile/down", signedFields({ { "game_id", "9999" } }))["msg"], "该游戏已下架");
}

TEST_F(GameAreaTest, CommentsComeTenAPageWithTheirRepliesAndServedAvatars)
{
    const auto first = list("game/get_all_comment", "1001", "1");
    ASSERT_EQ(first["code"], 200);
    ASSERT_EQ(first["data"].size(), 10u);
    const auto second = list("game/get_all_comment", "1001", "2");
    // Ten and four make 14 comments, so the third page is empty.
    ASSERT_EQ(second["data"].size(), 4u);
    EXPECT_TRUE(list("game/get_all_comment", "1001", "3")["data"].empty());
    EXPECT_TRUE(list("game/get_all_comment", "1002", "1")["data"].empty());

    std::set<std::string> ids;
    // Gathered over all comments, since no single comment needs to have both kinds of reply.
    bool directReply = false;
    bool replyToAReply = false;
    for (const auto& page : { first, second }) {
        for (const auto& comment : page["data"]) {
            ids.insert(comment["top_id"]);
            // Counts and ids have to be strings as well; a bare JSON number would fail here.
            for (const char* key : { "comment_count", "content", "create_time", "follow_num", "follow_status", "head_img",
                     "top_id", "total_num", "user_account", "user_id" })
                EXPECT_TRUE(comment[key].is_string()) << key;
            EXPECT_EQ(comment["follow_status"], "0");
            EXPECT_EQ(comment["comment_count"], std::to_string(comment["comment"].size()));
            for (const auto& reply : comment["comment"]) {
                EXPECT_EQ(reply["top_id"], comment["top_id"]);
                // A level "2" reply answers the comment itself, so its comment_id is the thread's
                // top_id. A level "3" reply answers something else in the thread, so the two
                // differ, while top_id still names the thread.
                directReply |= reply["comment_level"] == "2" && reply["comment_id"] == comment["top_id"];
                replyToAReply |= reply["comment_level"] == "3" && reply["comment_id"] != comment["top_id"];
            }
            const std::string avatar = comment["head_img"];
            // Has to stop the test on a foreign address, because the next line cuts off the base
            // URL by its length alone.
            ASSERT_TRUE(avatar.starts_with(loopback.baseURL() + "/images/comments/")) << avatar;
            const auto picture = get(avatar.substr(loopback.baseURL().size()));
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->status, 200);
            EXPECT_TRUE(pngSize(picture->body)) << avatar;
        }
    }
    // 14 different ids over both pages show that no comment was repeated from one page to the
    // next.
    EXPECT_EQ(ids.size(), 14u);
    EXPECT_TRUE(directReply);
    EXPECT_TRUE(replyToAReply);
}

TEST_F(GameAreaTest, ALikeTogglesForItsUserAndShowsInTheNextList)
{
    const auto token = loginAs("42");
    // Fetches the list anew at each call and takes its first comment, so it relies on a like not
    // changing the order of the list.
    const auto likeOf = [&](const demo::Fields& login) { return list("game/get_all_comment", "1001", "1", login)["data"][0]; };
    const auto before = likeOf({});
    const std::string commentId = before["top_id"];
    // The count is taken from the list instead of being written down here, so the test holds for
    // whatever number the demo data has. From 20, say, a like must give 21 and taking it back 20.
    const long count = std::stol(before["follow_num"].get<std::string>());

    auto fields = session(token, "42");
    fields.emplace("comment_id", commentId);
    fields.emplace("comment_user_id", before["user_id"].get<std::string>());
    // Comes after the count was read, so if this refused like were counted, the comparison with
    // count + 1 below would fail.
    EXPECT_EQ(post("game/comment_follow", signedFields({ { "comment_id", commentId } }))["code"], 1002);
    EXPECT_EQ(post("game/comment_follow", signedFields(fields))["msg"], "点赞成功");
    const auto liked = likeOf(session(token, "42"));
    EXPECT_EQ(liked["follow_status"], "1");
    EXPECT_EQ(liked["follow_num"], std::to_string(count + 1));
    // Everyone sees the count; only the user sees the like as theirs.
    EXPECT_EQ(likeOf({})["follow_status"], "0");
    EXPECT_EQ(likeOf({})["follow_num"], std::to_string(count + 1));

    EXPECT_EQ(post("game/comment_follow", signedFields(fields))["msg"], "已取消点赞");
    EXPECT_EQ(likeOf(session(token, "42"))["follow_status"], "0");
    EXPECT_EQ(likeOf(session(token, "42"))["follow_num"], std::to_string(count));

    // Starts again from the session, because fields already holds a comment_id.
    auto unknown = session(token, "42");
    unknown.emplace("comment_id", "1");
    EXPECT_EQ(post("game/comment_follow", signedFields(unknown))["msg"], "评论不存在");
}

TEST_F(GameAreaTest, AWrittenCommentAwaitsReviewAndIsNotListed)
{
    const auto token = loginAs("42");
    auto fields = session(token, "42");
    // The comment_id and comment_account make this a reply to an existing comment; both must reach
    // the waiting entry unchanged.
    fields.insert({ { "game_id", "1001" }, { "content", "这款游戏的画面真的很棒！" }, { "comment_id", "9014" },
        { "comment_account", "xiaoyao_ke" } });
    EXPECT_EQ(post("game/comment", signedFields({ { "game_id", "1001" }, { "content", "这款游戏的画面真的很棒！" } }))["code"], 1002);
    const auto written = post("game/comment", signedFields(fields));
    EXPECT_EQ(written["code"], 200);

    const auto waiting = demoServer.area<demo::GameArea>().comments().awaitingReview();
    // Exactly one, although the same text was sent twice: the attempt without a login must not be
    // queued.
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0].userId, "42");
    EXPECT_EQ(waiting[0].gameId, "1001");
    EXPECT_EQ(waiting[0].content, "这款游戏的画面真的很棒！");
    EXPECT_EQ(waiting[0].commentId, "9014");
    EXPECT_EQ(waiting[0].commentAccount, "xiaoyao_ke");
    const auto page = list("game/get_all_comment", "1001", "1");
    for (const auto& comment : page["data"]) {
        EXPECT_NE(comment["content"], "这款游戏的画面真的很棒！");
        // The text was sent as a reply, so the replies under each comment are searched along with
        // the comments themselves.
        for (const auto& reply : comment["comment"])
            EXPECT_NE(reply["content"], "这款游戏的画面真的很棒！");
    }

    auto empty = session(token, "42");
    empty.insert({ { "game_id", "1001" }, { "content", "" } });
    // Both refusals from here on are sent with a valid session, so it is the empty text, and then
    // the unknown game, that is turned down and not the login.
    EXPECT_EQ(post("game/comment", signedFields(empty))["msg"], "评论内容不能为空");
    auto gone = session(token, "42");
    gone.insert({ { "game_id", "9999" }, { "content", "这款游戏的画面真的很棒！" } });
    EXPECT_EQ(post("game/comment", signedFields(gone))["msg"], "该游戏已下架");
}

TEST_F(GameAreaTest, TheDemoGameHasScreenshotsAVipTableAndOffersThatOthersLack)
{
    const auto data = detail("1001")["data"];
    ASSERT_EQ(data["screenshot"].size(), 2u);
    EXPECT_EQ(data["screenshot"][1]["type"], "1");
    EXPECT_EQ(data["discount_show_status"], "1");
    EXPECT_EQ(data["coupon_show_status"], "1");
    // The screenshots' host has no port (the demo run sends it to this server); the VIP table's is ours.
    const std::string pictures = "http://pictures.gamebox.test";
    // Pairs each picture's address with the host it must begin with.
    for (const auto& [url, host] : { std::pair { data["screenshot"][0]["url"], pictures },
             std::pair { data["screenshot"][1]["url"], pictures }, std::pair { data["vip_table_pic"], loopback.baseURL() } }) {
        const std::string address = url;
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the address begins with the host.
        ASSERT_EQ(address.rfind(host + "/", 0), 0u) << address;
        // The host is cut off and the path asked of this server, so the pictures' host name is
        // never looked up.
        const auto picture = get(address.substr(host.size()));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->status, 200) << address;
    }

    const auto offers = post("game/get_game_welfare", signedFields({ { "game_id", "1001" } }));
    ASSERT_EQ(offers["code"], 200);
    EXPECT_EQ(offers["data"]["rebate_list"][0]["money"], "100/500");
    EXPECT_EQ(offers["data"]["rebate_list"][0]["ratio"], "3/5");
    EXPECT_EQ(offers["data"]["welfare_list"][0]["first_discount"], "8");
    EXPECT_EQ(offers["data"]["welfare_list"][0]["continue_discount"], "9.5");
    // A game without offers, an unknown id and a word that is no id are all answered alike: code
    // 200 and three empty lists, where the detail page refuses an unknown game.
    for (const char* gameId : { "1002", "9999", "comment" }) {
        SCOPED_TRACE(gameId);
        const auto none = post("game/get_game_welfare", signedFields({ { "game_id", gameId } }));
        ASSERT_EQ(none["code"], 200);
        EXPECT_EQ(none["data"], nlohmann::json({ { "rebate_list", nlohmann::json::array() },
                                    { "welfare_list", nlohmann::json::array() }, { "balance_list", nlohmann::json::array() } }));
    }
    EXPECT_EQ(post("game/getModel", signedFields({}))["data"]["discount_entry"], "1");
}
