/*
 * Exercises the demo server's gift packs from two sides, by calling the GiftArea object directly
 * and by posting signed fields over HTTP, and compares the answers. The fixture logs a user in
 * when a helper first needs a token, and its gifts() reaches the area of the same server that
 * answers the posts, so a claim made on one side shows on the other. Claims and deletions change
 * what later lines of a test read, so the order of steps matters. Pack ids, code counts and dates
 * are written out from the shipped data and have to change together with it.
 */
#include "game/JOVGameDetailGiftView.h"
#include "platform/testing/LocalTimeZone.h"
#include "server/areas/GiftArea.h"
#include "tests/server/DemoServerFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>

using namespace demo_test;
using platform::testing::LocalTimeZone;
using ::testing::ElementsAre;

namespace {

// Seconds of a moment well inside the shipped packs' validity and one after every end but "never".
constexpr long long kDuringValidity = 1750000000;
// This is 18 May 2033 UTC, past the 2030-12-31 on which packs such as 5002 and 5006 end.
constexpr long long kAfterEverything = 2000000000;

class GiftAreaOverHttp : public DemoServerOverHttp {
protected:
    // Logs the user in on first use, so a test can name a user id without preparing a session.
    nlohmann::json userGifts(const std::string& userId)
    {
        return post("user/gift", signedFields(session(tokenOf(userId), userId)));
    }

    nlohmann::json deleteGift(const std::string& userId, const std::string& giftId)
    {
        // The gift id has to be among the fields before signedFields runs, so that it is part of
        // what gets signed.
        auto fields = session(tokenOf(userId), userId);
        fields.emplace("gift_id", giftId);
        return post("gift/deleteGift", signedFields(fields));
    }

    static std::vector<std::string> ids(const nlohmann::json& list) { return ids(list, "id"); }

    // The key differs by reply: "user/gift" names a pack's id "id", while the list of "gift/gift"
    // names it "gift_id". The key must be present in each entry and hold a string, because
    // operator[] on a const JSON object does not allow for a missing key.
    static std::vector<std::string> ids(const nlohmann::json& list, const char* key)
    {
        std::vector<std::string> found;
        for (const auto& gift : list)
            found.push_back(gift[key]);
        return found;
    }

    // `fields` with the user's live session.
    demo::Fields withLogin(const std::string& userId, demo::Fields fields)
    {
        for (auto& entry : session(tokenOf(userId), userId))
            fields.insert(entry);
        return fields;
    }

    // Gives the live area behind the HTTP server, not a copy, so claims made through it count in
    // later replies.
    demo::GiftArea& gifts() { return demoServer.area<demo::GiftArea>(); }

private:
    std::string tokenOf(const std::string& userId)
    {
        // Indexing creates an empty entry for a user not seen before, and empty means "not logged
        // in yet". Holding the reference lets the login below fill that same entry.
        auto& token = m_tokens[userId];
        if (token.empty())
            token = loginAs(userId);
        return token;
    }

    // User id to token. GoogleTest builds a new fixture for each test, so no login carries over to
    // the next one.
    std::map<std::string, std::string> m_tokens;
};

} // namespace

TEST(DemoGifts, EveryShippedPackBelongsToACatalogueGameHasCodesAndAPicture)
{
    const demo::DemoServer server(fixtures);
    const auto& area = server.area<demo::GiftArea>();
    // Only the game ids are read from this list, so the base address is a mere placeholder and
    // nothing connects to it.
    const auto games = server.games().all("http://127.0.0.1:1");
    std::set<std::string> gameIds;
    for (const auto& game : games)
        gameIds.insert(game["game_id"]);
    // Shared by the packs of all the games, so a code repeated within one pack fails the insert
    // below just as one shared by two packs does.
    std::set<std::string> codes;
    int packs = 0;
    for (const auto& gameId : gameIds) {
        for (const auto& pack : area.packsOfGame(gameId)) {
            SCOPED_TRACE(pack.giftId);
            ++packs;
            EXPECT_EQ(pack.gameId, gameId);
            EXPECT_FALSE(pack.name.empty());
            EXPECT_GE(pack.codes.size(), 6u);
            for (const auto& code : pack.codes)
                EXPECT_TRUE(codes.insert(code).second) << "a code of two packs: " << code;
            // The area keeps the {{BASE}} mark unresolved. In a reply the server's own address
            // stands in its place, as the detail of pack 5002 shows further down.
            EXPECT_EQ(pack.icon, "{{BASE}}/images/gifts/" + pack.giftId + ".png");
            EXPECT_TRUE(pngSize(readFile(fixtures / "images" / "gifts" / (pack.giftId + ".png"))));
        }
    }
    // Without this count the loops above would pass even if no pack had been loaded.
    EXPECT_GE(packs, 6);
    EXPECT_FALSE(area.pack("9999"));
    // A pack without a game or codes is refused as a whole. The next check shows the milder case:
    // numeric ids are accepted, and of the codes "A", 3 and "" only "A" stays, as the others are
    // not text or are empty.
    EXPECT_FALSE(demo::GiftPack::fromJson({ { "gift_id", "1" } }));
    EXPECT_EQ(demo::GiftPack::fromJson({ { "gift_id", 7 }, { "game_id", 1001 }, { "codes", { "A", 3, "" } } })->codes,
        std::vector<std::string> { "A" });
}

TEST_F(GiftAreaOverHttp, EachUserStartsWithTwoValidAndTwoEndedPacksWithCodesOfTheirOwn)
{
    // The packs start at midnight in China.
    const LocalTimeZone zone("Asia/Shanghai");
    // Kept whole, because the last line of the test compares a later reply with it field by field.
    const auto first = userGifts("10001");
    ASSERT_EQ(first["code"], 200) << first;
    const auto& received = first["data"]["received"];
    const auto& overdue = first["data"]["overdue"];
    EXPECT_THAT(ids(received), ElementsAre("5006", "5001"));
    EXPECT_THAT(ids(overdue), ElementsAre("5005", "5003"));

    const auto& newest = received[0];
    EXPECT_EQ(newest["game_id"], "1003");
    EXPECT_EQ(newest["game_name"], "三国霸业");
    EXPECT_EQ(newest["gift_name"], "新手礼包");
    EXPECT_EQ(newest["start_time"], "2024-01-01");
    EXPECT_EQ(newest["end_time"], "2030-12-31");
    // In a user's gifts the picture is the game's, found by game id 1003, and not the pack's own.
    EXPECT_EQ(newest["icon"], "http://127.0.0.1:" + std::to_string(loopback.port()) + "/images/games/1003.png");
    EXPECT_EQ(newest["novice"], gifts().claimOf("10001", "5006")->code);
    EXPECT_EQ(overdue[1]["game_name"], "剑侠风云");
    EXPECT_EQ(overdue[1]["end_time"], "2024-02-24");

    // Another user gets other codes of the same packs, and asking again changes nothing.
    const auto second = userGifts("10002");
    EXPECT_THAT(ids(second["data"]["received"]), ElementsAre("5006", "5001"));
    EXPECT_NE(second["data"]["received"][0]["novice"], newest["novice"]);
    EXPECT_EQ(userGifts("10001"), first);
}

// What users held before the demo began is theirs alone and takes nothing from the pool: however many
// new users look at their gifts, the demo game's novice pack keeps its codes for those who claim it.
TEST_F(GiftAreaOverHttp, SeededClaimsOfManyNewUsersSpendNoCodeOfThePool)
{
    const std::size_t left = gifts().remainingCodes("5001");
    // A pool that was empty from the start could not shrink, and the comparison at the end would
    // then prove nothing.
    ASSERT_GT(left, 0u);
    const auto pool = gifts().pack("5001")->codes;
    std::set<std::string> seededCodes;
    for (int user = 0; user < 40; ++user) {
        const std::string userId = "new-" + std::to_string(user);
        // These ids never log in: asking for the claim is enough to give an unknown user the
        // seeded packs.
        const auto held = gifts().claimOf(userId, "5001");
        ASSERT_TRUE(held) << userId;
        EXPECT_THAT(held->code, ::testing::MatchesRegex("JXFY-[2-9A-HJ-NP-Z]{4}-[2-9A-HJ-NP-Z]{4}"));
        EXPECT_EQ(std::find(pool.begin(), pool.end(), held->code), pool.end()) << held->code;
        seededCodes.insert(held->code);
        EXPECT_EQ(gifts().claimOf(userId, "5001")->code, held->code) << "the same code when asked again";
    }
    // A set drops duplicates, so a size of 40 means that no two of the 40 users share a code.
    EXPECT_EQ(seededCodes.size(), 40u);
    EXPECT_EQ(gifts().remainingCodes("5001"), left);
    EXPECT_EQ(gifts().remainingCodes("5006"), gifts().pack("5006")->codes.size() - gifts().pack("5006")->handedOut);
}

TEST_F(GiftAreaOverHttp, DeletingRemovesOneEndedClaimOrAllOfThemAndNeverAValidOne)
{
    // Pack 5002 exists but user 10001 does not hold it, and it gets the same answer as an unknown
    // id. Pack 5001 is held but still valid, so it has a message of its own.
    const struct {
        const char* giftId;
        int code;
        const char* msg;
    } refused[] = {
        { "9999", 0, "礼包不存在" },
        { "", 0, "礼包不存在" },
        { "5002", 0, "礼包不存在" },
        { "5001", 0, "礼包尚未过期，不能删除" },
    };
    for (const auto& [giftId, code, msg] : refused) {
        SCOPED_TRACE(giftId);
        const auto reply = deleteGift("10001", giftId);
        EXPECT_EQ(reply["code"], code);
        EXPECT_EQ(reply["msg"], msg);
    }

    EXPECT_EQ(deleteGift("10001", "5003")["code"], 200);
    auto listed = userGifts("10001")["data"];
    EXPECT_THAT(ids(listed["overdue"]), ElementsAre("5005"));
    EXPECT_EQ(deleteGift("10001", "5003")["msg"], "礼包不存在");

    // The word "all" in place of an id clears the ended claims only; the two valid ones are still
    // listed below.
    EXPECT_EQ(deleteGift("10001", "all")["code"], 200);
    listed = userGifts("10001")["data"];
    EXPECT_TRUE(listed["overdue"].empty());
    EXPECT_THAT(ids(listed["received"]), ElementsAre("5006", "5001"));
    // Nothing left to clear is no failure; another user's gifts are untouched.
    EXPECT_EQ(deleteGift("10001", "all")["code"], 200);
    EXPECT_THAT(ids(userGifts("10002")["data"]["overdue"]), ElementsAre("5005", "5003"));
}

TEST_F(GiftAreaOverHttp, TheUsersGiftsAndTheirDeletionNeedALogin)
{
    for (const char* path : { "user/gift", "gift/deleteGift" }) {
        SCOPED_TRACE(path);
        EXPECT_EQ(post(path, signedFields({ { "gift_id", "all" } }))["code"], 1002);
        // A made-up token beside a real user id is turned away with the same code as a request
        // without any session.
        EXPECT_EQ(post(path, signedFields(session("0123456789abcdef", "10001")))["code"], 1002);
    }
}

TEST_F(GiftAreaOverHttp, AClaimTakesThePacksNextFreeCodeOncePerUserWhileThePackRunsForItsVipLevel)
{
    // 5002 asks for VIP 3; eight of its codes went before the demo.
    EXPECT_EQ(gifts().claim("10003", "5002", kDuringValidity, 2).refusal, "VIP等级不足");
    const auto outcome = gifts().claim("10003", "5002", kDuringValidity, 3);
    ASSERT_TRUE(outcome.claim) << outcome.refusal;
    // The codes go out in order: with eight gone, indexes 0 to 7 are used up and the next one is
    // index 8.
    EXPECT_EQ(outcome.claim->code, gifts().pack("5002")->codes[8]);
    EXPECT_EQ(ids(userGifts("10003")["data"]["received"]).front(), "5002") << "the newest claim comes first";
    // Asked again, the code it gave, even below the level; a seeded claim the same.
    EXPECT_EQ(gifts().claim("10003", "5002", kDuringValidity, 0).claim->code, outcome.claim->code);
    // The seeded code comes back instead of one from the pool.
    EXPECT_EQ(gifts().claim("10003", "5001", kDuringValidity).claim->code, gifts().claimOf("10003", "5001")->code);

    const struct {
        const char* giftId;
        long long now;
        const char* refusal;
    } refused[] = {
        { "9999", kDuringValidity, "礼包不存在" },
        { "5007", kAfterEverything, "礼包已过期" },
        { "5008", 1700000000, "礼包尚未开始领取" },
        { "5009", kDuringValidity, "礼包已领完" },
    };
    for (const auto& [giftId, now, refusal] : refused) {
        SCOPED_TRACE(giftId);
        // Level 5 is above what 5002 asks, so that the level is not what refuses these claims.
        // User 10003 holds none of these packs, as a held pack would answer with its code.
        const auto refusedClaim = gifts().claim("10003", giftId, now, 5);
        EXPECT_FALSE(refusedClaim.claim);
        EXPECT_EQ(refusedClaim.refusal, refusal);
    }
    // A pack that never ends can be claimed at any time, until its codes run out.
    const auto left = gifts().remainingCodes("5004");
    EXPECT_EQ(left, gifts().pack("5004")->codes.size() - gifts().pack("5004")->handedOut);
    // Each pass needs a new user id, because a repeated one would get its old code back and leave
    // the pool as it was.
    for (std::size_t user = 0; user < left; ++user)
        ASSERT_TRUE(gifts().claim("u" + std::to_string(user), "5004", kAfterEverything).claim) << user;
    EXPECT_EQ(gifts().remainingCodes("5004"), 0u);
    EXPECT_EQ(gifts().claim("10003", "5004", kAfterEverything).refusal, "礼包已领完");
}

TEST_F(GiftAreaOverHttp, TheListGroupsTheRunningPacksByGameWithTheCallersCodes)
{
    const auto anyone = post("gift/gift", signedFields({ { "vip", "0" } }));
    ASSERT_EQ(anyone["code"], 200) << anyone;
    const auto& groups = anyone["data"];
    // Pairs each game id with its pack ids in reply order, so that one comparison checks grouping,
    // order and omissions. Pack 5009 is expected although its codes have run out: only ended packs
    // are missing.
    std::vector<std::pair<std::string, std::vector<std::string>>> shape;
    for (const auto& group : groups)
        shape.emplace_back(group["game_id"], ids(group["gblist"], "gift_id"));
    EXPECT_EQ(shape, (std::vector<std::pair<std::string, std::vector<std::string>>> {
                         { "1001", { "5001", "5002", "5010", "5009" } }, { "1002", { "5004" } }, { "1003", { "5006" } },
                         { "1004", { "5008" } } }))
        << "ended packs are left out";
    EXPECT_EQ(groups[0]["relation_game_name"], "剑侠风云");
    EXPECT_EQ(groups[0]["icon"], loopback.baseURL() + "/images/games/1001.png");
    EXPECT_EQ(groups[0]["gbnum"], "4");
    for (const auto& pack : groups[0]["gblist"])
        EXPECT_EQ(pack["novice"], "");
    // Index 1 is pack 5002. It is listed with its level 3 although the request was sent with level
    // 0, so the level limits claiming and not seeing.
    EXPECT_EQ(groups[0]["gblist"][1]["vip"], "3");

    // A logged-in user sees the code of a pack held.
    const auto mine = post("gift/gift", signedFields(withLogin("10001", { { "vip", "0" } })))["data"][0]["gblist"];
    EXPECT_EQ(mine[0]["novice"], gifts().claimOf("10001", "5001")->code);
    // Index 2 is pack 5010, which this user does not hold, so its code stays blank even with a
    // login.
    EXPECT_EQ(mine[2]["novice"], "");
}

TEST_F(GiftAreaOverHttp, AClaimOverHttpNeedsALoginAndTheLevelAndShowsInTheDetailAndTheUsersGifts)
{
    const LocalTimeZone zone("Asia/Shanghai");
    // No level is sent along, so the server has to take it from the account itself.
    const auto claim = [this](const std::string& userId, const std::string& giftId) {
        return post("gift/getgift", signedFields(withLogin(userId, { { "gift_id", giftId } })));
    };
    const auto detail = [this](const std::string& userId, const std::string& giftId) {
        // An empty user id stands for a caller without a login, whose request carries no session
        // fields.
        auto fields = userId.empty() ? demo::Fields {} : withLogin(userId, {});
        fields.emplace("gift_id", giftId);
        return post("gift/giftdetail", signedFields(fields));
    };
    EXPECT_EQ(post("gift/getgift", signedFields({ { "gift_id", "5002" } }))["code"], 1002);
    // The demo accounts' levels: wanjia2024 2, lengyue01 5.
    const auto gated = claim("10001", "5002");
    EXPECT_EQ(gated["code"], 0);
    EXPECT_EQ(gated["msg"], "VIP等级不足");

    const auto before = detail("10003", "5002")["data"];
    EXPECT_EQ(before["received"], "0");
    // Twelve codes less the eight already gone leave 4. After the two claims below the count is 3,
    // which shows that the repeated claim spent no second code.
    EXPECT_EQ(before["remain_num"], "4");
    EXPECT_EQ(before["novice_num"], "12");
    const auto claimed = claim("10003", "5002");
    ASSERT_EQ(claimed["code"], 200) << claimed;
    EXPECT_EQ(claimed["msg"], "领取成功");
    const std::string code = claimed["data"]["novice"];
    EXPECT_EQ(claim("10003", "5002")["data"]["novice"], code) << "a second claim answers the same code";

    const auto after = detail("10003", "5002");
    ASSERT_EQ(after["code"], 200);
    const auto& pack = after["data"];
    EXPECT_EQ(pack["received"], "1");
    EXPECT_EQ(pack["novice"], code);
    EXPECT_EQ(pack["remain_num"], "3");
    EXPECT_EQ(pack["game_name"], "剑侠风云");
    EXPECT_EQ(pack["giftbag_name"], "至尊礼包");
    EXPECT_EQ(pack["start_time"], "2024-01-01");
    EXPECT_EQ(pack["end_time"], "2030-12-31");
    EXPECT_EQ(pack["icon"], loopback.baseURL() + "/images/gifts/5002.png");
    // value() with a default turns a missing field into an empty string, so the check fails
    // cleanly instead of reading a key that is not there.
    EXPECT_FALSE(pack.value("competence", "").empty());
    EXPECT_FALSE(pack.value("notice", "").empty());
    EXPECT_EQ(detail("", "5002")["data"]["received"], "0") << "nobody logged in holds nothing";
    // A date field of "0" stands for no end at all, so a reader must not take it for a moment in
    // 1970.
    EXPECT_EQ(detail("", "5004")["data"]["end_time"], "0") << "a pack that never ends";
    EXPECT_EQ(detail("", "9999")["msg"], "礼包不存在");

    const auto received = userGifts("10003")["data"]["received"];
    EXPECT_EQ(received[0]["id"], "5002");
    EXPECT_EQ(received[0]["novice"], code);
}

// A pack's start reaches the game page as seconds, printed by the app, and "我的礼包" as a date that
// the server printed: both in the zone they run in, so the two show one day in any zone, also for a
// moment that is the evening before in another.
TEST_F(GiftAreaOverHttp, AStartPrintsOneDayInTheGamePageAndInMyGifts)
{
    const auto pack = gifts().pack("5006");
    ASSERT_TRUE(pack);
    for (const char* zoneName : { "Asia/Shanghai", "UTC", "America/Los_Angeles" }) {
        SCOPED_TRACE(zoneName);
        // Has to be set before both the request and the printing below, as each turns the same
        // seconds into a date. Midnight of 1 January 2024 in China is 16:00 on 31 December 2023 in
        // UTC, so the expected day differs between passes and the two texts are compared with each
        // other, not with a fixed date.
        const LocalTimeZone zone(zoneName);
        const auto mine = userGifts("10001");
        ASSERT_EQ(mine["code"], 200) << mine;
        const auto& received = mine["data"]["received"];
        const auto listed = std::find_if(received.begin(), received.end(), [](const auto& gift) { return gift["id"] == "5006"; });
        // Stops the test here if the pack is not listed, since the iterator is dereferenced below.
        ASSERT_NE(listed, received.end());
        // "2024年01月01日" against "2024-01-01".
        std::string onGamePage = JOVGameDetailGiftView::timeYMDHMSWithString(Text(std::to_string(pack->startTime)));
        // The mark's length is taken in bytes, as one such character fills several in UTF-8. Were
        // a mark absent, find would give npos and replace would throw, which fails the test.
        for (const char* mark : { "年", "月" })
            onGamePage.replace(onGamePage.find(mark), std::string(mark).size(), "-");
        // Cuts from the day mark to the end of the text, so "2024-01-01日" becomes "2024-01-01" and
        // anything printed after the day goes too.
        onGamePage.erase(onGamePage.find("日"));
        EXPECT_EQ(onGamePage, (*listed)["start_time"]);
    }
}
