/*
 * Drives the user endpoints of a demo server over HTTP and checks the JSON replies: messages, old
 * game ids, the user record, account closure, nickname and QQ edits, and the shipping address. A
 * typical test logs in with loginAs, adds the token and user id with session, signs the fields
 * with signedFields and posts them. Writes are checked by reading user/userinfo again, so the
 * stored state is tested and not just the reply. Several tests also post without a session and
 * expect code 1002. ClosureServer is the same fixture with fixed SMS codes, so the closure tests
 * know which code to send.
 */
#include "DemoServerFixture.h"
#include "server/areas/AccountArea.h"

#include <gmock/gmock.h>

using namespace demo_test;

TEST_F(DemoServerOverHttp, TheMessagesAreTheLoggedInUsersAndTheirUnreadCountIsTheRecordsTipCount)
{
    // Signed but without a session: a valid signature alone does not open the list.
    EXPECT_EQ(post("user/get_tip_lists", signedFields({}))["code"], 1002);

    const auto token = loginAs("10001");
    const auto reply = post("user/get_tip_lists", signedFields(session(token, "10001")));
    ASSERT_EQ(reply["code"], 200);
    const auto& messages = reply["data"];
    ASSERT_TRUE(messages.is_array());
    // Must stop the test on failure: messages is const, and operator[] past the end of a const
    // JSON array is undefined behaviour for messages[0] and messages[1] below.
    ASSERT_EQ(messages.size(), 4u);
    int unread = 0;
    for (const auto& message : messages) {
        // All six values travel as strings, ids and flags included, which is why the checks below
        // compare with "0" and "1" and not with numbers.
        for (const char* key : { "title", "content", "create_time", "read_status", "jump_event", "game_id" })
            EXPECT_TRUE(message[key].is_string()) << key;
        // The comparison adds 1 for each unread message, so two "0" values among the four messages
        // give 2, the number tip_count must equal.
        unread += message["read_status"] == "0";
    }
    // One of each kind that leads somewhere: the coupons page, and a game by an old id.
    EXPECT_EQ(messages[0]["jump_event"], "1");
    EXPECT_EQ(messages[1]["jump_event"], "2");
    EXPECT_EQ(unread, 2);

    const auto record = post("user/userinfo", signedFields(session(token, "10001")))["data"];
    // tip_count is a JSON number and compares with the int; the balance and member status beside
    // it are strings.
    EXPECT_EQ(record["tip_count"], unread);
    EXPECT_EQ(record["balance"], "12800.50");
    EXPECT_EQ(record["member_status"], "1");
}

TEST_F(DemoServerOverHttp, AGamesOldIdLeadsToTheGameOfToday)
{
    const auto token = loginAs("10001");
    const auto fields = [&](const std::string& gameId) {
        return signedFields({ { "token", token }, { "user_id", "10001" }, { "tip_game_id", gameId } });
    };
    // The second message is the one that leads to a game, so its game_id is an old id the lookup
    // has to know.
    const auto oldId = post("user/get_tip_lists", signedFields(session(token, "10001")))["data"][1]["game_id"].get<std::string>();
    const auto found = post("game/get_version_game_id", fields(oldId));
    EXPECT_EQ(found["code"], 200);
    // The data is the bare number 1001, not a string or an object.
    EXPECT_EQ(found["data"], 1001);

    // "1001" is the current id and is still refused: the lookup takes old ids and does not pass a
    // current one through. Empty and non-numeric ids get the same message.
    for (const char* unknown : { "1001", "", "abc" }) {
        const auto missing = post("game/get_version_game_id", fields(unknown));
        EXPECT_NE(missing["code"], 200) << unknown;
        EXPECT_EQ(missing["msg"], "游戏不存在") << unknown;
    }
}

TEST_F(DemoServerOverHttp, TheUserRecordCarriesTheRealNameAndAPendingClosureWhichTheUserMayWithdrawOnce)
{
    const auto wanjia = loginAs("10001");
    auto record = post("user/userinfo", signedFields(session(wanjia, "10001")))["data"];
    EXPECT_EQ(record["real_name"], "王小明");
    EXPECT_EQ(record["idcard"], "110101199003071234");
    EXPECT_EQ(record["email"], "wanjia2024@example.com");
    EXPECT_EQ(record["is_unsubscribe"], "0");
    // This account has no closure pending, so a withdrawal must fail rather than succeed without
    // effect.
    const auto none = post("user/unsubscribe", signedFields({ { "token", wanjia }, { "user_id", "10001" }, { "type", "0" } }));
    EXPECT_NE(none["code"], 200);
    EXPECT_EQ(none["msg"], "当前没有待撤销的注销申请");

    // 10003 starts with a closure already pending, so the withdrawal can be tested without going
    // through the SMS steps.
    const auto lengyue = loginAs("10003");
    const auto fields = [&](const char* type) { return signedFields({ { "token", lengyue }, { "user_id", "10003" }, { "type", type } }); };
    EXPECT_EQ(post("user/userinfo", signedFields(session(lengyue, "10003")))["data"]["is_unsubscribe"], "1");
    // Type "1" is refused and must leave the closure pending, or the withdrawal on the next line
    // would find nothing.
    EXPECT_NE(post("user/unsubscribe", fields("1"))["code"], 200);
    const auto withdrawn = post("user/unsubscribe", fields("0"));
    EXPECT_EQ(withdrawn["code"], 200);
    EXPECT_EQ(withdrawn["msg"], "已撤销注销申请");
    EXPECT_EQ(post("user/userinfo", signedFields(session(lengyue, "10003")))["data"]["is_unsubscribe"], "0");
    // The same request as before now fails, because the first one has already cleared the closure.
    EXPECT_EQ(post("user/unsubscribe", fields("0"))["msg"], "当前没有待撤销的注销申请");
    EXPECT_EQ(post("user/unsubscribe", signedFields({ { "type", "0" } }))["code"], 1002);
}

TEST_F(DemoServerOverHttp, TheClosureAgreementIsNamedAndItsPageServed)
{
    const auto reply = post("user/get_protocol", signedFields({}));
    ASSERT_EQ(reply["code"], 200);
    EXPECT_EQ(reply["data"]["unsubscribe_protocol_title"], "账号注销协议");
    const std::string url = reply["data"]["unsubscribe_protocol_url"];
    ASSERT_NE(url.find("/h5/unsubscribe"), std::string::npos) << url;
    // Only the path from "/h5/" on is requested, whatever host stands before it. The ASSERT above
    // guards the substr, which throws std::out_of_range when given npos.
    const auto page = get(url.substr(url.find("/h5/")));
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("<title>账号注销协议</title>"), std::string::npos);
}

TEST_F(DemoServerOverHttp, ANicknameOfOneTo24CharactersAndAQQNumberOfFiveTo11DigitsAreKeptAndShownInTheRecord)
{
    const auto wanjia = loginAs("10001");
    // Sends the fields of one edit together with 10001's session; code_type tells the server which
    // field is being changed.
    const auto update = [&](demo::Fields own) {
        auto all = session(wanjia, "10001");
        all.insert(own.begin(), own.end());
        return post("user/user_update_data", signedFields(all));
    };
    struct Case {
        const char* name;
        demo::Fields fields;
        const char* message;
    };
    // The length cases sit just outside the limits: 0 and 25 characters around 1 to 24, and 4 and
    // 12 digits around 5 to 11. The last row has a valid number but no code_type, so it fails with
    // a different message.
    const Case refused[] = {
        { "an empty nickname", { { "code_type", "nickname" }, { "nickname", "" } }, "昵称为1-24字符" },
        { "25 characters", { { "code_type", "nickname" }, { "nickname", std::string(25, 'a') } }, "昵称为1-24字符" },
        { "four digits", { { "code_type", "qq" }, { "qq", "1234" } }, "请输入正确的QQ号" },
        { "12 digits", { { "code_type", "qq" }, { "qq", "123456789012" } }, "请输入正确的QQ号" },
        { "a letter", { { "code_type", "qq" }, { "qq", "12345a" } }, "请输入正确的QQ号" },
        { "no kind", { { "qq", "12345" } }, "参数错误" },
    };
    // SCOPED_TRACE puts the row's name into any failure, which would otherwise not show which case
    // broke.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const auto answer = update(c.fields);
        EXPECT_NE(answer["code"], 200);
        EXPECT_EQ(answer["msg"], c.message);
    }
    // 24 Chinese characters are 72 bytes but 24 characters.
    std::string longest;
    for (int i = 0; i < 24; ++i)
        longest += "玩";
    // Both upper limits are accepted. A check on the byte length would see 72 and refuse the
    // nickname. The two edits are separate calls, so the record read afterwards also shows that
    // the second did not undo the first.
    for (const auto& fields : { demo::Fields { { "code_type", "nickname" }, { "nickname", longest } },
             demo::Fields { { "code_type", "qq" }, { "qq", "12345678901" } } }) {
        const auto answer = update(fields);
        EXPECT_EQ(answer["code"], 200);
        EXPECT_EQ(answer["msg"], "修改成功");
    }
    const auto record = post("user/userinfo", signedFields(session(wanjia, "10001")))["data"];
    EXPECT_EQ(record["nickname"], longest);
    EXPECT_EQ(record["qq"], "12345678901");
    // Another user's record is untouched.
    EXPECT_EQ(post("user/userinfo", signedFields(session(loginAs("10002"), "10002")))["data"]["qq"], "");
    EXPECT_EQ(post("user/user_update_data", signedFields({ { "code_type", "qq" }, { "qq", "12345" } }))["code"], 1002);
}

namespace {

// Every code is 123456.
class ClosureServer : public DemoServerOverHttp {
protected:
    // Static because it is called while the base class is being constructed, before the
    // ClosureServer object is ready for member calls.
    static demo::DemoServer::Options closureFixedCodes()
    {
        demo::DemoServer::Options options;
        options.fixedCodes = true;
        return options;
    }

    ClosureServer()
        : DemoServerOverHttp(closureFixedCodes())
    {
    }
};

} // namespace

TEST_F(ClosureServer, AClosureIsProvedByTheCodeLoggedForTheAccountsPhoneAndThenPending)
{
    const auto wanjia = loginAs("10001");
    const auto call = [&](const char* path, demo::Fields own = {}) {
        auto all = session(wanjia, "10001");
        all.insert(own.begin(), own.end());
        return post(path, signedFields(all));
    };
    // Asking for a closure only sends the code. Type "1" comes with the phone it went to; an
    // account without a phone gets type "3" instead, as the next test shows.
    const auto asked = call("user/verifyUnsub");
    EXPECT_EQ(asked["code"], 200);
    EXPECT_EQ(asked["data"]["type"], "1");
    EXPECT_EQ(asked["data"]["phone"], "13800138000");
    EXPECT_THAT(logLines(1), ::testing::Contains(::testing::HasSubstr("SMS code 123456 to 13800138000 (closure)")));

    // A wrong code must neither start the closure nor use up the right one, which is accepted two
    // calls later.
    const auto wrong = call("user/verifyCode", { { "type", "1" }, { "phone", "13800138000" }, { "code", "654321" } });
    EXPECT_NE(wrong["code"], 200);
    EXPECT_EQ(wrong["msg"], "验证码错误");
    EXPECT_EQ(call("user/userinfo")["data"]["is_unsubscribe"], "0");
    const auto proved = call("user/verifyCode", { { "type", "1" }, { "phone", "13800138000" }, { "code", "123456" } });
    EXPECT_EQ(proved["code"], 200);
    EXPECT_EQ(call("user/userinfo")["data"]["is_unsubscribe"], "1");
    // A used code is gone, and the withdrawal clears the closure.
    EXPECT_NE(call("user/verifyCode", { { "code", "123456" } })["code"], 200);
    // The refused reuse above leaves the closure pending, so there is still one to withdraw here.
    EXPECT_EQ(call("user/unsubscribe", { { "type", "0" } })["code"], 200);
    EXPECT_EQ(call("user/userinfo")["data"]["is_unsubscribe"], "0");
    EXPECT_EQ(post("user/verifyUnsub", signedFields({}))["code"], 1002);
}

TEST_F(ClosureServer, AnAccountWithoutAPhoneIsTakenAtOnceWithTypeThree)
{
    const auto xiaoyu = loginAs("10002");
    auto fields = session(xiaoyu, "10002");
    // Changes the account inside the running server, after the login, so the token obtained with
    // the phone still in place is used for the rest of the test.
    demoServer.area<demo::AccountArea>().update("10002", [](demo::DemoAccount& account) { account.phone.clear(); });
    const auto taken = post("user/verifyUnsub", signedFields(fields));
    EXPECT_EQ(taken["code"], 200);
    EXPECT_EQ(taken["data"]["type"], "3");
    EXPECT_EQ(taken["data"]["phone"], "");
    // No verifyCode call was made: with no phone to send a code to, the request itself sets the
    // closure pending.
    EXPECT_EQ(post("user/userinfo", signedFields(fields))["data"]["is_unsubscribe"], "1");
}

TEST_F(DemoServerOverHttp, TheShippingAddressIsSavedWholePerUserAndComesBackInTheRecord)
{
    const auto wanjia = loginAs("10001");
    const auto xiaoyu = loginAs("10002");
    const auto addressOf = [&](const std::string& token, const char* userId) {
        return post("user/userinfo", signedFields(session(token, userId)))["data"]["receive_address"];
    };
    // 10001 starts without one; the others with the record fixture's.
    EXPECT_EQ(addressOf(wanjia, "10001")["address_name"], "");
    EXPECT_EQ(addressOf(xiaoyu, "10002")["consignee_address"], "广东省-广州市-天河区");

    const std::map<std::string, std::string> address = { { "address_name", "张三" }, { "address_phone", "13800138000" },
        { "consignee_address", "北京市-市辖区-东城区" }, { "address_detail", "东长安街 1 号" } };
    // With loggedIn false the address goes out without session fields, which the last check uses
    // to get 1002.
    const auto edit = [&](const std::map<std::string, std::string>& parts, bool loggedIn = true) {
        demo::Fields fields = loggedIn ? session(wanjia, "10001") : demo::Fields {};
        for (const auto& [key, value] : parts)
            fields.emplace(key, value);
        return post("user/receive_address_edit", signedFields(fields));
    };
    // Blanks one of the four parts at a time in a fresh copy, so each part is shown to be required
    // on its own.
    for (const auto& [missing, value] : address) {
        auto partial = address;
        partial[missing] = "";
        const auto refused = edit(partial);
        EXPECT_NE(refused["code"], 200) << missing;
        EXPECT_EQ(refused["msg"], "请完善收货信息") << missing;
    }
    // None of the four refused edits may have saved its three filled parts.
    EXPECT_EQ(addressOf(wanjia, "10001")["address_name"], "");

    const auto saved = edit(address);
    EXPECT_EQ(saved["code"], 200);
    EXPECT_EQ(saved["msg"], "保存成功");
    // Compares the whole object, so a missing, altered or additional key in the stored address
    // fails too.
    EXPECT_EQ(addressOf(wanjia, "10001"), nlohmann::json(address));
    EXPECT_EQ(addressOf(xiaoyu, "10002")["address_name"], "李明");
    EXPECT_EQ(edit(address, false)["code"], 1002);
}
