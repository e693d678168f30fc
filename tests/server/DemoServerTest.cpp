/*
 * Checks the demo server inside the test process: its signatures, fixtures, game catalogue,
 * sessions, uploads, web pages and log. Most tests go over a loopback connection, where a token is
 * issued directly on the server, joined with its user id, filled up with the app's common fields,
 * signed and posted. The reply to such a post is an envelope whose own code tells success from
 * refusal, while pages and pictures are judged by their HTTP status. Tokens and avatars live in a
 * server that is built anew for each test, so nothing carries over. A few tests use the server's
 * classes or the fixture files without any connection.
 */
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVToolClass.h"
#include "tests/server/DemoServerFixture.h"
#include "tests/support/AppTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <regex>
#include <set>
#include <vector>

using ::testing::UnorderedElementsAre;

using namespace demo_test;


TEST(DemoServerSignature, SortsKeysByteWiseAndSkipsItsOwnField)
{
    // "deviceInfo" sorts before "device_name" because 'I' < '_'.
    const demo::Fields ordered { { "device_name", "B" }, { "deviceInfo", "A" } };
    // The same two fields in the other order and with a signature field added, so equality shows
    // that neither makes a difference.
    const demo::Fields swapped { { "deviceInfo", "A" }, { "device_name", "B" }, { "md5_sign", "ignored" } };
    EXPECT_EQ(demo::ApiSignature::expected(ordered), demo::ApiSignature::expected(swapped));
    // Sorted by key, the first set gives its values as A, B and the second as B, A. A sort that
    // ignored case would put '_' before 'i' and give B, A for both.
    EXPECT_NE(demo::ApiSignature::expected(ordered), demo::ApiSignature::expected({ { "a", "B" }, { "b", "A" } }));
    EXPECT_EQ(demo::ApiSignature::expected(ordered).size(), 32u);
}

TEST(DemoServerFixtures, EveryApiFixtureIsASuccessfulEnvelope)
{
    // The folder is walked rather than listed here, so a fixture added later is checked too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fixtures / "api")) {
        if (!entry.is_regular_file())
            continue;
        const auto parsed = nlohmann::json::parse(readFile(entry.path()), nullptr, false);
        SCOPED_TRACE(entry.path().string());
        // Parsing without exceptions marks bad JSON as discarded, and value() below would throw on
        // that, so the test has to stop first.
        ASSERT_FALSE(parsed.is_discarded());
        EXPECT_EQ(parsed.value("code", 0), 200);
        EXPECT_TRUE(parsed.contains("msg"));
        EXPECT_TRUE(parsed.contains("data"));
    }
}

TEST(DemoServerFixtures, EveryPictureAndPageThatAFixtureNamesIsShipped)
{
    // Group 1 is the kind and group 2 the rest up to the closing quote:
    // "{{BASE}}/images/games/1001.png" gives "images" and "games/1001.png", while
    // "{{BASE}}/h5/privacy" gives "h5" and "privacy", whose file is pages/privacy.html.
    const std::regex address(R"(\{\{BASE\}\}/(images|h5)/([^"]+))");
    int named = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fixtures / "api")) {
        if (!entry.is_regular_file())
            continue;
        const std::string text = readFile(entry.path());
        for (auto match = std::sregex_iterator(text.begin(), text.end(), address); match != std::sregex_iterator(); ++match) {
            SCOPED_TRACE(entry.path().string() + ": " + match->str());
            ++named;
            // A missing picture reads as an empty text, which has no PNG size, so one check covers
            // both a missing file and one that is no PNG.
            if ((*match)[1] == "images")
                EXPECT_TRUE(pngSize(readFile(fixtures / "images" / (*match)[2].str())));
            else
                EXPECT_TRUE(std::filesystem::is_regular_file(fixtures / "pages" / ((*match)[2].str() + ".html")));
        }
    }
    // Had the expression matched nothing, the loop would have checked nothing and still passed.
    EXPECT_GT(named, 0);
}

TEST(DemoServerGames, TheCatalogueHasUniqueIdsBothKindsAndAnIconForEveryGame)
{
    const demo::GameCatalogue catalogue(fixtures);
    // Nothing has to listen at this address; it is only the front part that the icon addresses are
    // built with.
    const auto games = catalogue.all("http://127.0.0.1:1");
    ASSERT_GE(games.size(), 10u);
    std::set<std::string> ids;
    std::set<std::string> kinds;
    for (const auto& game : games) {
        const std::string id = game.value("game_id", "");
        SCOPED_TRACE(id);
        // insert() reports false for an id that is already in the set, which is how a duplicate
        // shows.
        EXPECT_TRUE(ids.insert(id).second);
        kinds.insert(game.value("sdk_version", ""));
        EXPECT_EQ(game.value("icon", ""), "http://127.0.0.1:1/images/games/" + id + ".png");
        EXPECT_TRUE(pngSize(readFile(fixtures / "images" / "games" / (id + ".png"))));
        // Only the names are compared, since the two calls were given different base addresses.
        EXPECT_EQ(catalogue.find(id, "x")["game_name"], game["game_name"]);
    }
    // The sets must be equal, so a third kind fails as a missing one does, and a game without the
    // field would add an empty text.
    EXPECT_EQ(kinds, (std::set<std::string> { "2", "3" }));
    EXPECT_TRUE(catalogue.find("9999", "x").is_null());
}

// The shipped bundle against the shipped app information: a first run shows no update prompt.
class DemoServerAppInformation : public AppTest { };

TEST_F(DemoServerAppInformation, OffersNoVersionNewerThanTheBundles)
{
    // canShowUploadView() takes no arguments, so the information it is to judge has to be saved
    // first.
    JOVLoginInfoTools::saveIndexAppInfo(fixtureData("user/about_us"));
    EXPECT_FALSE(JOVToolClass::canShowUploadView());
}

TEST_F(DemoServerOverHttp, EachPathAnswersAnEnvelopeWithTheFieldsTheAppReads)
{
    // The JSON type that a path's data must have; it decides which checks in the switch below
    // apply.
    enum class Kind { object, list, text };
    struct Case {
        const char* path;
        Kind kind;
        std::vector<std::string> keys;
    };
    // The keys are a minimum: a reply may hold more. Where the list is empty, as for user/is_ban,
    // only the type of the data is checked.
    const Case cases[] = {
        { "game/getModel", Kind::object,
            { "model", "default_show_sy_h5", "category_show", "discount_show", "server_show", "rank_show", "trade_show",
                "video_show", "zhuanjin", "real_register", "mcard_status", "vip_status", "discount_entry", "forced_update" } },
        { "user/about_us", Kind::object,
            { "app_name", "app_login_logo", "app_copyright", "app_copyright_en", "ios_version", "ios_app_download", "remark",
                "qq", "app_kzkf_switch", "app_kzkf_url", "yidun_login_switch", "yidun_business_id" } },
        { "user/protocol", Kind::object, { "post_title", "url", "privacy_title", "privacy_url" } },
        { "game/guide", Kind::list, {} },
        { "game/open_adv", Kind::object, { "data", "type", "url", "title", "game_id", "target", "icon" } },
        { "user/userinfo", Kind::object,
            { "account", "balance", "bind_balance", "point", "email", "head_img", "idcard", "nickname", "phone", "real_name",
                "tip_count", "user_id", "vip_level", "vip_status", "qq", "end_time", "mcard_name", "member_days",
                "member_status", "is_unsubscribe" } },
        { "user/get_auth_code", Kind::text, {} },
        { "user/thirdparty", Kind::object, { "qq", "wx", "youke_login_switch", "smart_verify_switch" } },
        { "user/is_ban", Kind::object, {} },
    };
    // One live session goes with every case, because user/userinfo and user/get_auth_code refuse a
    // request without one.
    const auto token = loginAs("42");
    for (const auto& [path, kind, keys] : cases) {
        SCOPED_TRACE(path);
        const auto reply = post(path, signedFields(session(token, "42")));
        ASSERT_TRUE(reply.is_object());
        EXPECT_EQ(reply["code"], 200);
        EXPECT_TRUE(reply["msg"].is_string());
        const auto& data = reply["data"];
        switch (kind) {
        case Kind::object:
            ASSERT_TRUE(data.is_object()) << data;
            // contains() has to come first in the check: data is const, and indexing a const JSON
            // object requires that the key exists.
            for (const auto& key : keys) {
                // Every field the app reads is a text or a number, which the app reads as its text.
                EXPECT_TRUE(data.contains(key) && (data[key].is_string() || data[key].is_number())) << key;
            }
            break;
        case Kind::list:
            ASSERT_TRUE(data.is_array()) << data;
            EXPECT_FALSE(data.empty());
            for (const auto& element : data)
                EXPECT_TRUE(element.is_string()) << element;
            break;
        case Kind::text:
            ASSERT_TRUE(data.is_string()) << data;
            EXPECT_FALSE(data.get<std::string>().empty());
            break;
        }
    }
}

TEST_F(DemoServerOverHttp, TheUserRecordCarriesTheShippingAddressAsAnObject)
{
    // Tested apart from the table above, which accepts only texts and numbers as fields, while
    // this one is an object with texts of its own.
    const auto address = post("user/userinfo", signedFields(session(loginAs("42"), "42")))["data"]["receive_address"];
    ASSERT_TRUE(address.is_object()) << address;
    for (const char* key : { "address_name", "address_phone", "consignee_address", "address_detail" })
        EXPECT_TRUE(address.contains(key) && address[key].is_string()) << key;
}

TEST_F(DemoServerOverHttp, AddressesInRepliesPointBackToThisServer)
{
    const auto reply = post("user/about_us", signedFields({}));
    EXPECT_EQ(reply["data"]["app_login_logo"], loopback.baseURL() + "/images/logo.png");
}

TEST_F(DemoServerOverHttp, LaunchPicturesAreServedAtAPhonesFullScreenProportions)
{
    std::vector<std::string> addresses = post("game/guide", signedFields({}))["data"];
    // The first "data" is the envelope's; the second is a field inside it that holds the picture's
    // address.
    addresses.push_back(post("game/open_adv", signedFields({}))["data"]["data"]);
    for (const auto& address : addresses) {
        SCOPED_TRACE(address);
        ASSERT_TRUE(address.starts_with(loopback.baseURL() + "/"));
        // The client is already bound to the server, so the base address is cut off and only the
        // path is requested. The check before it makes sure that there is such a front part to
        // cut.
        const auto picture = get(address.substr(loopback.baseURL().size()));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->status, 200);
        EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
        const auto size = pngSize(picture->body);
        ASSERT_TRUE(size);
        // 812 / 375 is about 2.165, so a picture 750 wide should be 1624 high; the tolerance of
        // 0.01 allows about 7 pixels either way.
        EXPECT_NEAR(double(size->second) / size->first, 812.0 / 375.0, 0.01);
        EXPECT_GE(size->first, 750u);
    }
}

TEST_F(DemoServerOverHttp, RefusesRequestsNotSignedWithTheSharedSalt)
{
    // The fields come from a function, so a case can sign first and then alter what it signed.
    struct Case {
        const char* name;
        std::function<demo::Fields()> fields;
    };
    const Case cases[] = {
        { "no signature", [] { return demo::Fields { { "sdk_version", "2" } }; } },
        { "an empty signature", [] { return demo::Fields { { "sdk_version", "2" }, { "md5_sign", "" } }; } },
        { "a field added after signing",
            [] {
                // The signature is made before the extra field joins, so it covers everything but
                // that field.
                auto fields = signedFields({});
                fields.emplace("extra", "unsigned");
                return fields;
            } },
        { "a value changed after signing",
            [] {
                // model is not among the common fields, so it is passed in to be signed as "1" and
                // only then changed to "2".
                auto fields = signedFields({ { "model", "1" } });
                fields.find("model")->second = "2";
                return fields;
            } },
        { "the signature of other values",
            [] {
                auto fields = signedFields({});
                // This is a genuine signature, but of sdk_version alone, while the request also
                // carries the six other common fields.
                fields.find("md5_sign")->second = demo::ApiSignature::expected({ { "sdk_version", "2" } });
                return fields;
            } },
    };
    for (const auto& [name, fields] : cases) {
        SCOPED_TRACE(name);
        const auto reply = post("game/getModel", fields());
        // The refusal is read from the envelope; post() hands back the body and leaves the HTTP
        // status unchecked.
        EXPECT_EQ(reply["code"], 1001);
        EXPECT_EQ(reply["msg"], "签名错误");
    }
    // The avatar upload is signed over its text parts alone.
    auto unsigned_ = signedFields(session(loginAs("42"), "42"));
    // The session is live and the file is a real PNG, so the added text part is the only reason
    // left for a refusal.
    unsigned_.emplace("extra", "unsigned");
    EXPECT_EQ(postAvatar(unsigned_, readFile(fixtures / "images" / "logo.png"))["code"], 1001);
}

TEST_F(DemoServerOverHttp, PathsThatNeedALoginAnswerAnythingButALiveSessionWith1002)
{
    const auto token = loginAs("42");
    // A second token for the same user, so that expiring it can be told apart from ending the
    // user's other login.
    const auto expired = loginAs("42");
    demoServer.expireToken(expired);
    // Each case is signed properly further down, so a 1002 comes from the session and not from the
    // signature. The third pairs a live token with an id it was not issued for.
    const std::pair<const char*, demo::Fields> sessions[] = {
        { "no token", {} },
        { "a token never issued", session("0123456789abcdef", "42") },
        { "another user's id", session(token, "43") },
        { "an expired token", session(expired, "42") },
    };
    for (const char* path : { "user/userinfo", "user/get_auth_code" }) {
        for (const auto& [name, fields] : sessions) {
            SCOPED_TRACE(std::string(path) + ", " + name);
            const auto reply = post(path, signedFields(fields));
            EXPECT_EQ(reply["code"], 1002);
            EXPECT_EQ(reply["msg"], "登录已过期，请重新登录");
        }
        // The good session still passes after the refusals, and although the user's other token
        // has expired.
        EXPECT_EQ(post(path, signedFields(session(token, "42")))["code"], 200) << path;
    }
    EXPECT_EQ(postAvatar(signedFields(session(expired, "42")), readFile(fixtures / "images" / "logo.png"))["code"], 1002);

    // The token that has just been accepted is refused once expired, so an earlier success is not
    // remembered.
    demoServer.expireToken(token);
    EXPECT_EQ(post("user/userinfo", signedFields(session(token, "42")))["code"], 1002);
}

TEST(DemoServerSessions, ALoginLapsesAfterTheTokenLifetime)
{
    demo::DemoServer::Options options;
    options.tokenLifetime = std::chrono::seconds(1);
    demo::DemoServer lapsing(fixtures, options);
    const auto token = lapsing.issueToken("42");
    EXPECT_EQ(lapsing.loggedInUser(session(token, "42")), "42");
    EXPECT_TRUE(lapsing.isLoggedIn("42"));
    // With a lifetime of zero, the moment of issue is also the moment of expiry. The token has to
    // count as lapsed even when the clock has not moved, so reaching the expiry time is enough.
    options.tokenLifetime = std::chrono::seconds(0);
    demo::DemoServer lapsed(fixtures, options);
    const auto instant = lapsed.issueToken("42");
    EXPECT_EQ(lapsed.loggedInUser(session(instant, "42")), std::nullopt);
    EXPECT_FALSE(lapsed.isLoggedIn("42"));
}

TEST(DemoServerCodes, CodesAreSixDigitsAndKnownWhenFixed)
{
    const demo::DemoServer random(fixtures);
    // The whole text must match, so a small number has to keep its leading zeros: 42 would be
    // "000042".
    EXPECT_THAT(random.newCode(), ::testing::MatchesRegex("[0-9]{6}"));
    demo::DemoServer::Options options;
    options.fixedCodes = true;
    EXPECT_EQ(demo::DemoServer(fixtures, options).newCode(), "123456");
}

TEST_F(DemoServerOverHttp, TheUserRecordAndPageCodeAreTheLoggedInUsers)
{
    // Both users are logged in at once, so a record that came from the latest login, or unchanged
    // from the fixture, would fail for at least one of them.
    const auto first = loginAs("42");
    const auto second = loginAs("7");
    EXPECT_EQ(post("user/userinfo", signedFields(session(first, "42")))["data"]["user_id"], "42");
    EXPECT_EQ(post("user/userinfo", signedFields(session(second, "7")))["data"]["user_id"], "7");
    // The page code is "demo" followed by the user id; the web hand-off test below passes this
    // same code in Base64.
    EXPECT_EQ(post("user/get_auth_code", signedFields(session(first, "42")))["data"], "demo42");
}

TEST_F(DemoServerOverHttp, AnUploadedAvatarBecomesTheUsersPicture)
{
    const auto token = loginAs("42");
    const auto other = loginAs("7");
    // The logo serves as the upload because it is a real PNG, and its address cannot be mistaken
    // for the fixture's avatar.
    const std::string picture = readFile(fixtures / "images" / "logo.png");
    const std::string fixtureAvatar = loopback.baseURL() + "/images/avatar.png";
    EXPECT_EQ(post("user/userinfo", signedFields(session(token, "42")))["data"]["head_img"], fixtureAvatar);

    const auto reply = postAvatar(signedFields(session(token, "42")), picture);
    ASSERT_EQ(reply["code"], 200) << reply;
    const std::string address = reply["data"]["head_img"];
    EXPECT_EQ(post("user/userinfo", signedFields(session(token, "42")))["data"]["head_img"], address);
    // The other user keeps the fixture's picture, so an upload is held per user and not for the
    // whole server.
    EXPECT_EQ(post("user/userinfo", signedFields(session(other, "7")))["data"]["head_img"], fixtureAvatar);
    ASSERT_TRUE(address.starts_with(loopback.baseURL() + "/"));
    const auto served = get(address.substr(loopback.baseURL().size()));
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    EXPECT_EQ(served->body, picture);

    // A new picture gets a new address, so that no cache keeps showing the old one.
    const std::string newer = postAvatar(signedFields(session(token, "42")), readFile(fixtures / "images" / "avatar.png"))["data"]["head_img"];
    EXPECT_NE(newer, address);
    // The replaced picture is no longer served at its old address.
    EXPECT_EQ(get(address.substr(loopback.baseURL().size()))->status, 404);
}

TEST_F(DemoServerOverHttp, AnUploadThatIsNoPictureIsRefused)
{
    const auto token = loginAs("42");
    // The last one starts with the 8 bytes of a PNG signature, so a look at the first bytes does
    // not refuse it. With 2,097,152 bytes behind them it is 8 over the limit.
    const std::pair<const char*, std::string> uploads[] = {
        { "empty", "" },
        { "text", "<html>not a picture</html>" },
        { "larger than 2MB", "\x89PNG\r\n\x1a\n" + std::string(2 * 1024 * 1024, '\0') },
    };
    for (const auto& [name, content] : uploads) {
        SCOPED_TRACE(name);
        const auto reply = postAvatar(signedFields(session(token, "42")), content);
        EXPECT_EQ(reply["code"], 1004);
        EXPECT_FALSE(reply["msg"].get<std::string>().empty());
    }
    // Without the file part at all.
    EXPECT_EQ(post("user/head_imag", signedFields(session(token, "42")))["code"], 1004);
    // None of the refused uploads has touched the user's picture.
    EXPECT_EQ(post("user/userinfo", signedFields(session(token, "42")))["data"]["head_img"], loopback.baseURL() + "/images/avatar.png");
}

TEST_F(DemoServerOverHttp, ServesPicturesAndWebPages)
{
    const auto logo = get("/images/logo.png");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->status, 200);
    EXPECT_EQ(logo->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(logo->body, readFile(fixtures / "images" / "logo.png"));

    // Each path goes with a text that its page must contain. The test logs nobody in, so the token
    // in these paths is not a live one, and the pages have to be served all the same.
    const std::pair<std::string, std::string> pages[] = {
        { "/h5/agreement", "<title>用户协议</title>" },
        { "/h5/privacy", "<title>隐私政策</title>" },
        { "/h5/activity", "<title>新春狂欢 福利大放送</title>" },
        { "/mobile/trade/index/is_app/1/app_token/0123abcd.html", "<title>交易市场</title>" },
        { "/mobile/point/index/is_app/1/app_token/0123abcd.html", "<title>积分商城</title>" },
        { "/mobile/coupon/index/type/1/is_app/1/app_token/0123abcd.html", "<title>我的代金券</title>" },
        { "/mobile/user/service/is_app/1/promote_id/0.html", "<title>我的客服</title>" },
        { "/mobile/user/invite_friends/is_app/1/app_token/0123abcd.html", "<title>邀请奖励</title>" },
        { "/mobile/tplay/index/is_app/1/app_token/0123abcd.html", "<title>试玩有奖</title>" },
        { "/mobile/user/user_trumpet/is_app/1/app_token/0123abcd.html", "<title>小号管理</title>" },
        { "/mobile/user/user_rebate/is_app/1/app_token/0123abcd.html", "<title>我的返利</title>" },
        { "/mobile/user/feedback/is_app/1/app_token/0123abcd.html", "<title>投诉反馈</title>" },
        { "/mobile/point/mall_task/is_app/1/app_token/0123abcd.html", "<title>积分任务</title>" },
        // A cloud game's page, with the button that takes the player back out of it.
        { "/mobile/game/cloud_game/game_id/1001.html", "data-message=\"gameGoBack\"" },
        // Any other page of the operator's gets a page of its own kind.
        { "/h5/game/1001", "<title>演示页面</title>" },
        { "/mobile/task/index/is_app/1/app_token/0123abcd.html", "<title>演示页面</title>" },
    };
    for (const auto& [path, title] : pages) {
        SCOPED_TRACE(path);
        const auto page = get(path);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
        EXPECT_NE(page->body.find(title), std::string::npos);
    }
    // A link a page hands the app to share is a whole address of this server.
    const auto activity = get("/h5/activity");
    ASSERT_TRUE(activity);
    // The page holds a placeholder for the server's address, which has to be filled in before it
    // is sent: this line finds the finished address, and the next checks that no placeholder is
    // left.
    EXPECT_NE(activity->body.find("\"url\":\"" + loopback.baseURL() + "/h5/activity\""), std::string::npos);
    EXPECT_EQ(activity->body.find("{{BASE}}"), std::string::npos);
    // What the pages share, and only that.
    const auto bridge = get("/h5/bridge.js");
    ASSERT_TRUE(bridge);
    EXPECT_EQ(bridge->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
    EXPECT_NE(bridge->body.find("window.webkit.messageHandlers"), std::string::npos);
    EXPECT_EQ(get("/h5/page.css")->get_header_value("Content-Type"), "text/css; charset=utf-8");
    EXPECT_EQ(get("/h5/missing.js")->status, 404);
}

TEST_F(DemoServerOverHttp, AnH5GamesStartPageIsASmallGameNamingTheCatalogueGame)
{
    const auto page = get("/mobile/game/open_game/game_id/1009/token/0123abcd/is_ios/1/pid/0.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    // The path carries only the id 1009; the title has to come from the catalogue's entry for it.
    EXPECT_NE(page->body.find("<title>疯狂赛车</title>"), std::string::npos);
    EXPECT_NE(page->body.find("<canvas"), std::string::npos);
    for (const char* message : { "gameGoBack", "gameErrBack", "backHome", "goMall", "historyBack", "copyMsg", "h5shellAndAppReLogin" })
        EXPECT_NE(page->body.find(std::string("data-message=\"") + message + "\""), std::string::npos) << message;
    EXPECT_EQ(page->body.find("{{"), std::string::npos) << "every placeholder is filled";

    // 9999 is an id the catalogue does not have, and it gets a 404 rather than the general demo
    // page.
    const auto unknown = get("/mobile/game/open_game/game_id/9999/token/0123abcd/is_ios/1/pid/0.html");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
}

TEST_F(DemoServerOverHttp, RefusesPathsOutsideItsFixtures)
{
    // httplib would tidy nothing on its own; the paths go out exactly as written.
    client.set_url_encode(false);
    // The fields are signed properly, so the answer is about the path alone. The last path names
    // an existing fixture with its extension, which must be refused because the extension is not
    // part of an API path.
    for (const char* path : { "../secrets", "user/../../CMakeLists", "%2e%2e/CMakeLists", "game/nothing_here", ".hidden",
             "user/userinfo.json" }) {
        SCOPED_TRACE(path);
        const auto reply = post(path, signedFields({}));
        EXPECT_EQ(reply["code"], 404);
        EXPECT_EQ(reply["msg"], "接口不存在");
    }
    // These climb out with plain dots, encoded dots and encoded slashes, so a check made only
    // before decoding would miss some. The avatar is of a user who has uploaded nothing in this
    // test.
    for (const char* path : { "/images/../api/user/userinfo.json", "/images/%2e%2e/api/game/guide.json",
             "/images/..%2fapi%2fgame%2fguide.json", "/images/none.png", "/images/../../CMakeLists.txt",
             "/h5/../api/user/userinfo", "/h5/%2e%2e/%2e%2e/CMakeLists", "/mobile/../../server/CMakeLists",
             "/avatars/42-1.png" }) {
        SCOPED_TRACE(path);
        const auto reply = get(path);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 404);
        // API fixtures are envelopes with a "code" field, so finding that text would mean that one
        // had been served as a page or picture.
        EXPECT_EQ(reply->body.find("\"code\""), std::string::npos);
    }
}

TEST_F(DemoServerOverHttp, TheWebHandOffSendsALoggedInPageOnToItsTarget)
{
    const auto token = loginAs("42");
    const std::string target = loopback.baseURL() + "/mobile/trade/index/is_app/1/app_token/" + token + ".html";
    // Both the code and the target travel as Base64 inside the path, since a target has slashes of
    // its own.
    auto handOff = [&](const std::string& code, const std::string& to) {
        return get("/mobile/user/check_auth_code/auth_code/" + code + "/redirect_url/" + to + "/request_source/app");
    };

    const auto passed = handOff(base64("demo42"), base64(target));
    ASSERT_TRUE(passed);
    // The client does not follow redirects unless told to, so the 302 and its Location can be seen
    // here.
    EXPECT_EQ(passed->status, 302);
    EXPECT_EQ(passed->get_header_value("Location"), target);

    struct Case {
        const char* name;
        std::string code;
        std::string target;
        int status;
    };
    const Case refused[] = {
        { "a code of nobody logged in", base64("demo7"), base64(target), 403 },
        { "a target on another server", base64("demo42"), base64("http://example.com/mobile/trade/index.html"), 400 },
        { "a target that only begins like this server's", base64("demo42"), base64(loopback.baseURL() + "0/x.html"), 400 },
        { "a code that is no Base64", "demo42", base64(target), 400 },
    };
    for (const auto& [name, code, to, status] : refused) {
        SCOPED_TRACE(name);
        const auto reply = handOff(code, to);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, status);
        EXPECT_FALSE(reply->has_header("Location"));
    }
    demoServer.expireToken(token);
    // The code that passed before is now refused, so it is good only while its user is logged in.
    EXPECT_EQ(handOff(base64("demo42"), base64(target))->status, 403);
}

TEST_F(DemoServerOverHttp, LogsEachRequestInOneLineWithoutCredentials)
{
    const auto token = loginAs("42");
    const auto code = base64("demo42");
    post("user/userinfo", signedFields(session(token, "42")));
    // Sent without a signature on purpose: for API paths the log shows the envelope's code, here
    // 1001, while pages and pictures show the HTTP status.
    post("game/getModel", { { "sdk_version", "2" } });
    get("/images/logo.png");
    get("/mobile/trade/index/is_app/1/app_token/" + token + ".html");
    get("/mobile/user/check_auth_code/auth_code/" + code + "/redirect_url/" + base64(loopback.baseURL() + "/x.html")
        + "/request_source/app");
    get("/h5/line%0Abreak");

    // Each request is logged on its own connection's thread, so the lines may come in any order.
    const auto lines = logLines(6);
    // The matcher also demands exactly six lines. What follows app_token or auth_code is cut to
    // "...", and the encoded line break appears as "?", so that one request cannot spread over two
    // lines.
    EXPECT_THAT(lines,
        UnorderedElementsAre("POST /app/user/userinfo 200", "POST /app/game/getModel 1001", "GET /images/logo.png 200",
            "GET /mobile/trade/index/is_app/1/app_token/... 200", "GET /mobile/user/check_auth_code/auth_code/... 302",
            "GET /h5/line?break 404"));
    // Searches for the secrets themselves, so that a failure names the line that gave one away.
    for (const auto& line : lines) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find(code), std::string::npos) << line;
    }
}
