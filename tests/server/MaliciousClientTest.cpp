// The demo server as a malicious client meets it: requests sent straight to it, signed as the app
// signs them, with another user's ids, broken text, missing fields or absurd pages. Each must get the
// answer in its row, and none may break the server or a later reply.

#include "server/areas/AccountArea.h"
#include "tests/server/DemoServerFixture.h"

#include <gmock/gmock.h>

using namespace demo_test;

namespace {

// Requests leave by two ways: call is used where the logged-in account speaks for itself, as
// user/userinfo with no fields answers that account's record, and send where a test supplies its
// own token and user id, or none, as asSomeoneElse does.
class MaliciousClient : public FixedCodesSession {
protected:
    // A request of the logged-in account with the token of 10001 and the user id of another.
    nlohmann::json asSomeoneElse(const std::string& path, demo::Fields fields)
    {
        // No row that comes through here names a token or a user_id itself, so the mismatched pair
        // added here is the one that arrives. A row that brought its own would test something
        // else.
        fields.merge(session(m_token, "10002"));
        return send(path, std::move(fields));
    }
};

// Invalid UTF-8 of several kinds: a stray byte, a cut sequence, an overlong slash, a surrogate.
const std::string brokenTexts[] = { "\xff", "名\xe5\x90", "\xc0\xaf", "\xed\xa0\x80" };

// Every path that answers a page of a list, with the fields it needs besides the page.
const std::pair<const char*, demo::Fields> pagedPaths[] = {
    { "game/getdetailgift", { { "game_id", "1001" } } },
    { "game/get_all_comment", { { "game_id", "1001" } } },
    { "game/getdetailarticle", { { "game_id", "1001" } } },
    { "game/getdetailserver", { { "game_id", "1001" } } },
    { "article/articlelists", { { "category", "1" } } },
    { "game/category_game_list", { { "category_id", "0" } } },
    { "game/server_list", { { "type", "1" } } },
    { "game/rank_list", { { "type", "1" } } },
    { "game/video_list", {} },
    { "cash_out/cash_out_record", {} },
    { "user/myorder", {} },
};

// The list in a page's reply, wherever the path puts it.
nlohmann::json listIn(const nlohmann::json& data)
{
    // Some paths answer the bare array as data, others an object that holds it under "list" or
    // "data"; "list" is tried first, and a key whose value is not an array is passed over.
    if (data.is_array())
        return data;
    for (const char* key : { "list", "data" }) {
        if (data.is_object() && data.contains(key) && data[key].is_array())
            return data[key];
    }
    // Null, not an empty array, tells a reply without a list from a page with nothing on it. The
    // caller's is_array assertion depends on this: otherwise two replies without lists would
    // compare equal and pass.
    return nlohmann::json();
}

} // namespace

// Each path first gives its page 1 as the measure, then answers 13 odd pages and 5 odd limits,
// which must all equal it. Whole lists are compared, so the order and content of the entries count
// as well as their number.
TEST_F(MaliciousClient, HugeNegativeAndJunkPagesAnswerAPageOnEveryPagedPath)
{
    // The long numbers sit at the edges of 64 bits: 2^63-1, 2^63, 2^64 and -2^63.
    // 1844674407370955162 fits a signed 64-bit integer, but times ten it is 2^64+4, which wraps to
    // 4 in unsigned arithmetic, so a check made after multiplying would miss it. "1e9", "0x10" and
    // " 2" start like numbers or hide one: " 2" must give the first page, not the second.
    const char* pages[] = { "9223372036854775807", "9223372036854775808", "18446744073709551616", "1844674407370955162",
        "-9223372036854775808", "-1", "0", "100001", "1e9", "0x10", "", " 2", "二" };
    // The measure names no limit, so 101 has to bring the same entries as no limit at all, not a
    // longer page cut to some maximum.
    const char* limits[] = { "9223372036854775807", "-5", "0", "101", "abc" };
    for (const auto& [path, base] : pagedPaths) {
        const auto firstPage = listIn(call(path, [&] {
            auto fields = base;
            fields.emplace("page", "1");
            return fields;
        }())["data"]);
        // A page or a limit out of bounds is the first page of ten.
        std::vector<std::pair<std::string, std::string>> asked;
        for (const char* page : pages)
            asked.emplace_back(page, "10");
        for (const char* limit : limits)
            asked.emplace_back("1", limit);
        // An ASSERT in this loop leaves the whole test, so the first path that answers wrongly
        // also ends the check of the paths after it; the trace names the request that did.
        for (const auto& [page, limit] : asked) {
            auto fields = base;
            fields.emplace("page", page);
            fields.emplace("limit", limit);
            const auto reply = call(path, fields);
            SCOPED_TRACE(std::string(path) + " page " + page + " limit " + limit);
            ASSERT_EQ(reply["code"], 200) << reply;
            const auto list = listIn(reply["data"]);
            ASSERT_TRUE(list.is_array()) << reply;
            EXPECT_EQ(list, firstPage);
        }
    }
}

TEST_F(MaliciousClient, BrokenTextInAnyFieldIsRefusedAndBreaksNoLaterReply)
{
    // "{}" marks the field to break, and the fields around it hold ordinary values. The login row
    // carries no captcha challenge, yet it must get the message about its text and not "请完成安全验证",
    // so the text has to be checked before the challenge.
    const std::pair<const char*, demo::Fields> writes[] = {
        { "user/user_update_data", { { "code_type", "nickname" }, { "nickname", "{}" } } },
        { "user/user_update_data", { { "code_type", "qq" }, { "qq", "{}" } } },
        { "user/receive_address_edit", { { "address_name", "{}" }, { "address_phone", "13800138000" }, { "consignee_address", "北京" }, { "address_detail", "1号" } } },
        { "user/receive_address_edit", { { "address_name", "张三" }, { "address_phone", "13800138000" }, { "consignee_address", "北京" }, { "address_detail", "{}" } } },
        { "game/comment", { { "game_id", "1001" }, { "content", "{}" } } },
        { "user/realauth", { { "real_name", "{}" }, { "idcard", "11010519491231002X" } } },
        { "user/login", { { "account", "{}" }, { "password", "game1234" } } },
        { "user/register", { { "phone", "newplayer1" }, { "password", "{}" }, { "type", "2" } } },
        { "game/search", { { "keyword", "{}" } } },
        { "user/send_sms", { { "phone", "13800138000" }, { "reg", "5" }, { "img_verify_code", "{}" } } },
    };
    for (const auto& [path, template_] : writes) {
        // The ten rows meet four broken texts each, 40 requests in all. Each request starts from a
        // fresh copy of its row, because the marker is overwritten and the next text needs it
        // again.
        for (const auto& broken : brokenTexts) {
            auto fields = template_;
            for (auto& [name, value] : fields) {
                if (value == "{}")
                    value = broken;
            }
            const auto reply = call(path, fields);
            SCOPED_TRACE(std::string(path) + " " + fields.begin()->second);
            EXPECT_EQ(reply["code"], 0);
            // Either wording passes for each row: the general one for parameters or the nickname's
            // own.
            EXPECT_THAT(reply["msg"].get<std::string>(), ::testing::AnyOf("参数格式有误", "昵称格式有误"));
        }
    }
    // A broken text that had been stored would show up here, since nlohmann::json by default
    // throws when it dumps a string that is not UTF-8. The old nickname proves that the refused
    // writes left no trace.
    const auto record = call("user/userinfo", {});
    ASSERT_EQ(record["code"], 200);
    EXPECT_EQ(record["data"]["nickname"], "逍遥玩家");
    // These three bytes are the whole character 名, whose first two bytes are the cut sequence
    // among the broken texts. It must be accepted, so the check refuses broken text and not
    // everything beyond ASCII.
    EXPECT_EQ(call("user/user_update_data", { { "code_type", "nickname" }, { "nickname", "\xe5\x90\x8d" } })["code"], 200);
}

TEST_F(MaliciousClient, AnotherUsersIdWithThisTokenChangesNothing)
{
    // Where a row needs something of 10002's, it has the right value: the old password and the
    // phone are the ones found in the account below. The refusal therefore cannot come from a
    // wrong guess, only from the token belonging to another user.
    const std::pair<const char*, demo::Fields> writes[] = {
        { "user/user_update_data", { { "code_type", "nickname" }, { "nickname", "抢来的" } } },
        { "user/user_update_data", { { "code_type", "pwd" }, { "old_password", "fish5678" }, { "password", "taken123" } } },
        { "user/phone", { { "code", "123456" }, { "is_bind", "0" }, { "phone", "13900139000" } } },
        { "cash_out/apply_cash_out", { { "apply_amount", "100" }, { "type", "4" } } },
        { "cash_out/verify_phone_email", { { "verif_type", "verify_phone" }, { "code", "123456" } } },
        { "user/edit_account_pwd", { { "account", "taken2024" }, { "password", "taken123" } } },
        { "user/realauth", { { "real_name", "李华" }, { "idcard", "11010519491231002X" } } },
        { "user/verifyUnsub", {} },
        { "gift/deleteGift", { { "gift_id", "all" } } },
    };
    for (const auto& [path, fields] : writes)
        EXPECT_EQ(asSomeoneElse(path, fields)["code"], 1002) << path;
    // The account is read from the server's own area, not through a reply, so a write that
    // happened despite its 1002 would still be seen.
    const auto other = demoServer.area<demo::AccountArea>().account("10002");
    EXPECT_EQ(other->nickname, "小鱼儿");
    EXPECT_EQ(other->password, "fish5678");
    EXPECT_EQ(other->phone, "13900139000");
    // 10002 has no real name to begin with, so anything here would come from the user/realauth
    // row.
    EXPECT_TRUE(other->realName.empty());
}

// The steps build on each other: the code sent first pays for the identity check, and that check
// pays for one withdrawal. Each step is sent twice with the same fields, so only its having been
// used can explain the second answer.
TEST_F(MaliciousClient, ReplayedAndSkippedStepsAreRefused)
{
    // A used code, a used captcha challenge and a used identity check do not serve twice.
    ASSERT_EQ(call("user/send_sms", { { "phone", "13800138000" }, { "account", "13800138000" }, { "reg", "7" }, { "img_verify_code", "2468" } })["code"], 200);
    const demo::Fields verify { { "verif_type", "verify_phone" }, { "code", "123456" } };
    ASSERT_EQ(call("cash_out/verify_phone_email", verify)["code"], 200);
    EXPECT_EQ(call("cash_out/verify_phone_email", verify)["msg"], "验证码错误");
    const demo::Fields withdrawal { { "apply_amount", "100" }, { "type", "4" } };
    // This succeeds although a failed check came just before it: replaying the used code does not
    // take back the check already passed.
    ASSERT_EQ(call("cash_out/apply_cash_out", withdrawal)["code"], 200);
    EXPECT_EQ(call("cash_out/apply_cash_out", withdrawal)["msg"], "请先完成身份验证");
    auto loginFields = solvedChallenge();
    loginFields.merge(demo::Fields { { "account", "wanjia2024" }, { "password", "game1234" } });
    ASSERT_EQ(send("user/login", loginFields)["code"], 200);
    // A used challenge gets the same message as a login that brings none.
    EXPECT_EQ(send("user/login", loginFields)["msg"], "请完成安全验证");

    // Steps skipped: a reset without a code sent, a binding without one, a withdrawal without a check.
    EXPECT_EQ(send("user/forget_password", { { "phone", "13900139000" }, { "code", "123456" }, { "user_id", "10002" }, { "password", "taken123" } })["msg"],
        "验证码错误");
    // The digits are the ones the fixture's codes use, but no step here has verified the phone for
    // this binding, so the message asks for that step and does not call the code wrong.
    EXPECT_EQ(call("user/email", { { "code", "123456" }, { "is_bind", "1" }, { "email", "new@example.com" }, { "verify_code", "123456" } })["msg"],
        "请先验证手机");
    // The refused requests in between have not brought back the check that the first withdrawal
    // used up.
    EXPECT_EQ(call("cash_out/apply_cash_out", withdrawal)["msg"], "请先完成身份验证");
    // The skipped reset named 10002 and a new password, so the old one must still stand.
    EXPECT_EQ(demoServer.area<demo::AccountArea>().account("10002")->password, "fish5678");
}

TEST_F(MaliciousClient, MissingFieldsGetTheirMessageNotAFailureOfTheServer)
{
    // Each message shows which check the path makes first. The login asks for the captcha before
    // it misses an account, and a missing real name counts as one of no characters, outside the 2
    // to 25 allowed.
    const std::pair<const char*, const char*> bare[] = {
        { "user/login", "请完成安全验证" },
        { "user/register", "请完成安全验证" },
        { "user/send_sms", "请输入11位手机号码" },
        { "user/sendCode", "图片验证码不能为空" },
        { "user/forget_password", "账号数据有误" },
        { "user/checkphonecode", "验证码错误" },
        { "user/phone", "该手机号不是您绑定的手机号" },
        { "user/email", "该邮箱不是您绑定的邮箱" },
        { "user/send_email", "请输入正确的邮箱地址" },
        { "cash_out/apply_cash_out", "请先完成身份验证" },
        { "cash_out/verify_phone_email", "验证码错误" },
        { "user/receive_address_edit", "请完善收货信息" },
        { "game/comment", "该游戏已下架" },
        { "user/realauth", "姓名长度需要在2-25个字符之间" },
        { "user/edit_account_pwd", "该账号不能修改账号和密码" },
        { "user/user_update_data", "参数错误" },
        { "game/getcoupon", "代金券不存在" },
        { "gift/getgift", "礼包不存在" },
    };
    // Code 0 is a refusal with a reason, unlike the 1002 of a session that does not hold, so these
    // requests got past the login and failed on their fields.
    for (const auto& [path, msg] : bare) {
        const auto reply = call(path, {});
        EXPECT_EQ(reply["code"], 0) << path << " " << reply;
        EXPECT_EQ(reply["msg"], msg) << path;
    }
}
