/*
 * Answers the user centre's calls by laying live data over fixtures read at start-up. The user
 * record begins as a fixture and is overwritten in turn with the account's fields, the wallet's
 * balance, the newest avatar and the address kept here. Account changes go through AccountArea's
 * update, while addresses live in a map of this class under its mutex. A closure takes one step or
 * two: verifyUnsub either marks the account at once or sends a code, which verifyClosureCode then
 * checks before marking it.
 */
#include "server/areas/UserCenterArea.h"

#include "server/ClientText.h"
#include "server/DemoReplies.h"
#include "server/DemoCalendar.h"
#include "server/DemoServer.h"
#include "server/areas/AccountArea.h"
#include "server/areas/WalletArea.h"

#include <httplib.h>

namespace demo {

namespace {

// The refusal messages spell out both limits, so a change here needs the same change there. The
// avatar's is in bytes (2097152), the nickname's in characters.
constexpr std::size_t kLargestAvatar = 2 * 1024 * 1024;
constexpr std::size_t kLongestNickname = 24;
// The purpose under which a closure code is kept with the other codes.
constexpr char kClosureReg[] = "closure";

// Empty text fails the length test, so a saved number can be replaced but not cleared.
bool isQQNumber(const std::string& text)
{
    if (text.size() < 5 || text.size() > 11)
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// What the bytes are, whatever the upload claims.
std::string imageTypeOfContent(const std::string& content)
{
    // Only the leading signature is compared. Neither literal holds a zero byte, which would end
    // the comparison early.
    if (content.starts_with("\x89PNG\r\n\x1a\n"))
        return "image/png";
    if (content.starts_with("\xff\xd8\xff"))
        return "image/jpeg";
    return {};
}

// The messages of user-center/messages.json and the games their old ids stand for.
struct MessageFixture {
    // The empty defaults let the routes answer with no messages and no known games when the file
    // gives none.
    nlohmann::json messages = nlohmann::json::array();
    nlohmann::json versionGames = nlohmann::json::object();
};

MessageFixture messageFixtureFrom(const std::filesystem::path& fixtures)
{
    MessageFixture fixture;
    // With exceptions turned off, a failed parse gives a discarded value, which is no object, so
    // the defaults stand.
    const auto parsed = nlohmann::json::parse(readFile(fixtures / "user-center" / "messages.json"), nullptr, false);
    if (!parsed.is_object())
        return fixture;
    // Each half is taken by itself: a missing game table does not cost the messages.
    if (const auto messages = parsed.find("messages"); messages != parsed.end() && messages->is_array())
        fixture.messages = *messages;
    if (const auto games = parsed.find("version_games"); games != parsed.end() && games->is_object())
        fixture.versionGames = *games;
    return fixture;
}

// The addresses of user-center/addresses.json, by user id.
std::map<std::string, nlohmann::json> addressFixtureFrom(const std::filesystem::path& fixtures)
{
    std::map<std::string, nlohmann::json> addresses;
    const auto parsed = nlohmann::json::parse(readFile(fixtures / "user-center" / "addresses.json"), nullptr, false);
    // The contains() test has to come first, because operator[] on a const object requires the key
    // to exist.
    if (!parsed.is_object() || !parsed.contains("addresses") || !parsed["addresses"].is_object())
        return addresses;
    for (const auto& [userId, address] : parsed["addresses"].items()) {
        if (address.is_object())
            addresses[userId] = address;
    }
    return addresses;
}

// A message without "read_status" counts as read.
int unreadCount(const nlohmann::json& messages)
{
    int unread = 0;
    for (const auto& message : messages) {
        if (message.is_object() && message.value("read_status", "") == "0")
            ++unread;
    }
    return unread;
}

} // namespace

UserCenterArea::UserCenterArea(DemoServer& server)
    : DemoArea(server)
{
    auto messages = messageFixtureFrom(server.fixturesFolder());
    m_messages = std::move(messages.messages);
    m_versionGames = std::move(messages.versionGames);
    // Counted once, after the messages have been moved in. The count stays right because nothing
    // marks a message read.
    m_unreadMessages = unreadCount(m_messages);
    m_addressByUser = addressFixtureFrom(server.fixturesFolder());
    server.route("user/userinfo", DemoServer::Access::LoggedIn, [this](const ApiCall& call, const std::string& userId) {
        // The constructor's parameter hides the server() method, hence `this->` in these handlers.
        auto reply = DemoCalendar::withServedDays(this->server().fixture("user/userinfo", call.baseURL), this->server().calendarTime());
        // A fixture reply without a data object goes out as it is, with nothing laid over it.
        if (!reply.contains("data") || !reply["data"].is_object())
            return reply;
        auto& record = reply["data"];
        record["user_id"] = userId;
        record["tip_count"] = m_unreadMessages;
        // The fixture gives what the store keeps nowhere (balances, member card, address).
        if (const auto account = this->server().area<AccountArea>().account(userId)) {
            // These overwrite whatever the fixture holds under the same keys, so one fixture can
            // serve every account.
            record["account"] = account->account;
            record["nickname"] = account->nickname;
            record["qq"] = account->qq;
            record["phone"] = account->phone;
            record["email"] = account->email;
            record["vip_level"] = account->vipLevel;
            record["real_name"] = account->realName;
            record["idcard"] = account->idCard;
            record["is_unsubscribe"] = account->closurePending ? "1" : "0";
            record["balance"] = this->server().area<WalletArea>().balanceOf(userId);
        }
        // Without an upload the fixture's "head_img" stays. The link is built on the base URL of
        // this call and leads to the route set up in attach().
        if (const auto avatar = m_avatars.fileNameOf(userId))
            reply["data"]["head_img"] = call.baseURL + "/avatars/" + *avatar;
        // The mutex guards the address map, so it is taken only now, after the calls into the
        // other areas.
        std::lock_guard lock(m_mutex);
        // A user without an entry keeps the address of the record fixture, if it has one.
        if (const auto address = m_addressByUser.find(userId); address != m_addressByUser.end())
            reply["data"]["receive_address"] = address->second;
        return reply;
    });
    // The one shipping address of the user, all four parts given.
    server.route("user/receive_address_edit", DemoServer::Access::LoggedIn, [this](const ApiCall& call, const std::string& userId) {
        nlohmann::json address = nlohmann::json::object();
        // The first empty part refuses the whole address, and what was saved before stays
        // untouched.
        for (const char* key : { "address_name", "address_phone", "consignee_address", "address_detail" }) {
            const std::string value = field(call.fields, key);
            if (value.empty())
                return envelope(kFailure, "请完善收货信息");
            address[key] = value;
        }
        // Locked only once the address is complete, so a reader sees the old address or the new
        // one, never a mixture.
        std::lock_guard lock(m_mutex);
        m_addressByUser[userId] = std::move(address);
        return envelope(kSuccess, "保存成功");
    });
    server.route("user/get_tip_lists", DemoServer::Access::LoggedIn,
        [this](const ApiCall&, const std::string&) { return envelope(kSuccess, "成功", DemoCalendar::withServedDays(m_messages, this->server().calendarTime())); });
    // A message names its game by the id of an older version of the game; the server knows today's.
    server.route("game/get_version_game_id", DemoServer::Access::LoggedIn, [this](const ApiCall& call, const std::string&) {
        // The table maps an old id to a JSON value that becomes the answer's data unchanged.
        const auto game = m_versionGames.find(field(call.fields, "tip_game_id"));
        if (game == m_versionGames.end())
            return envelope(kFailure, "游戏不存在");
        return envelope(kSuccess, "成功", *game);
    });
    // Withdrawing the account's pending closure, the one kind ("type" "0") the app sends.
    server.route("user/unsubscribe", DemoServer::Access::LoggedIn, [this](const ApiCall& call, const std::string& userId) {
        if (field(call.fields, "type") != "0")
            return envelope(kFailure, "不支持的注销操作");
        // The flag is read and cleared in the same update, so the answer tells whether this call
        // withdrew anything.
        bool withdrawn = false;
        this->server().area<AccountArea>().update(userId, [&withdrawn](DemoAccount& account) {
            withdrawn = account.closurePending;
            account.closurePending = false;
        });
        return withdrawn ? envelope(kSuccess, "已撤销注销申请") : envelope(kFailure, "当前没有待撤销的注销申请");
    });
    // This path is registered once per "code_type"; SecurityArea adds the kind "pwd" to it.
    server.route("user/user_update_data", "code_type", "nickname", DemoServer::Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return updateNickname(call, userId); });
    server.route("user/user_update_data", "code_type", "qq", DemoServer::Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return updateQQ(call, userId); });
    server.route("user/verifyUnsub", DemoServer::Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return verifyUnsub(call, userId); });
    server.route("user/verifyCode", DemoServer::Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return verifyClosureCode(call, userId); });
    server.route("user/head_imag", DemoServer::Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return uploadAvatar(call, userId); });
}

// A nickname shows at least one character: white space alone is no name.
nlohmann::json UserCenterArea::updateNickname(const ApiCall& call, const std::string& userId)
{
    const std::string nickname = field(call.fields, "nickname");
    // Validity comes first, since the checks below read the text as characters.
    if (!ClientText::isValidUtf8(nickname))
        return envelope(kFailure, "昵称格式有误");
    // Empty text is let through here so that it gets the length message instead; only white space
    // gets this one.
    if (!nickname.empty() && ClientText::isBlank(nickname))
        return envelope(kFailure, "请输入昵称");
    // The limit is on characters, not bytes: 24 Chinese characters fit although they take 72 bytes
    // in UTF-8.
    const std::size_t length = ClientText::characterCount(nickname);
    if (length < 1 || length > kLongestNickname)
        return envelope(kFailure, "昵称为1-24字符");
    if (!server().area<AccountArea>().update(userId, [&nickname](DemoAccount& account) { account.nickname = nickname; }))
        return envelope(kFailure, "账户不存在");
    return envelope(kSuccess, "修改成功");
}

// The number is checked for form alone, before the account is touched.
nlohmann::json UserCenterArea::updateQQ(const ApiCall& call, const std::string& userId)
{
    const std::string qq = field(call.fields, "qq");
    if (!isQQNumber(qq))
        return envelope(kFailure, "请输入正确的QQ号");
    if (!server().area<AccountArea>().update(userId, [&qq](DemoAccount& account) { account.qq = qq; }))
        return envelope(kFailure, "账户不存在");
    return envelope(kSuccess, "修改成功");
}

// An account with a phone proves the closure with a code sent to it ("type" "1"); one without is
// taken at once ("type" "3").
nlohmann::json UserCenterArea::verifyUnsub(const ApiCall& call, const std::string& userId)
{
    auto& accounts = server().area<AccountArea>();
    const auto account = accounts.account(userId);
    if (!account)
        return envelope(kFailure, "账户不存在");
    // Tested before the phone, so that a closure already pending does not send another code.
    if (account->closurePending)
        return envelope(kFailure, "注销申请已提交，请勿重复申请");
    if (account->phone.empty()) {
        // No code is involved on this branch, so "type" "3" tells the app that the closure is
        // already pending.
        accounts.update(userId, [](DemoAccount& changed) { changed.closurePending = true; });
        server().note("closure of " + account->account + " pending");
        return envelope(kSuccess, "注销申请已提交", { { "type", "3" }, { "phone", "" } });
    }
    // The code is filed under the purpose, the phone and the user id. verifyClosureCode has to ask
    // with the same three, or it will not find it. Nothing on the account changes yet.
    if (auto refusal = accounts.sendCode(call, { kClosureReg, account->phone, userId, {} }, "SMS code"))
        return envelope(kFailure, *refusal);
    return envelope(kSuccess, "验证码已发送", { { "type", "1" }, { "phone", account->phone } });
}

// The code counts only for the account's own phone, whatever number the request names.
nlohmann::json UserCenterArea::verifyClosureCode(const ApiCall& call, const std::string& userId)
{
    auto& accounts = server().area<AccountArea>();
    const auto account = accounts.account(userId);
    if (!account)
        return envelope(kFailure, "账户不存在");
    // Without a phone no closure code was sent; such an account is closed through verifyUnsub
    // instead.
    if (account->phone.empty())
        return envelope(kFailure, "验证码错误");
    // The phone is read from the account again, so a code sent to a number the account has since
    // changed does not count for the new one.
    const auto check = accounts.verification().check(kClosureReg, account->phone, userId, field(call.fields, "code"), accounts.trierOf(call, userId), true);
    if (check != DemoVerification::Check::accepted)
        return envelope(kFailure, DemoVerification::refusal(check));
    // This marks the closure as pending and deletes nothing; "user/unsubscribe" can still take it
    // back.
    accounts.update(userId, [](DemoAccount& changed) { changed.closurePending = true; });
    server().note("closure of " + account->account + " pending");
    return envelope(kSuccess, "注销申请已提交");
}

void UserCenterArea::attach(httplib::Server& server)
{
    // The pattern takes exactly one path segment, and the captured group is the file name that
    // uploadAvatar put into the link.
    server.Get(R"(/avatars/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
        serveAvatar(request.matches[1], response);
    });
}

nlohmann::json UserCenterArea::uploadAvatar(const ApiCall& call, const std::string& userId)
{
    const auto part = call.files.find("head_imag");
    // An empty file is treated like a missing one.
    if (part == call.files.end() || part->second.content.empty())
        return envelope(kBadUpload, "请选择头像图片");
    // The type found in the content is stored with the picture and later served as its content
    // type; the type the upload states is not used.
    const std::string type = imageTypeOfContent(part->second.content);
    if (type.empty())
        return envelope(kBadUpload, "头像只支持 PNG 或 JPEG 图片");
    // A picture of exactly 2097152 bytes still passes.
    if (part->second.content.size() > kLargestAvatar)
        return envelope(kBadUpload, "头像图片不能超过 2MB");
    // A failure to store is answered with kFailure, while kBadUpload above is kept for faults of
    // the picture itself.
    const auto fileName = m_avatars.keep(userId, { type, part->second.content });
    if (!fileName)
        return envelope(kFailure, "头像保存失败，请稍后再试");
    return envelope(kSuccess, "头像修改成功", { { "head_img", call.baseURL + "/avatars/" + *fileName } });
}

void UserCenterArea::serveAvatar(const std::string& fileName, httplib::Response& response) const
{
    // A name the store cannot read gives a plain 404 without a JSON envelope, since this route
    // answers an image request and not an app call.
    auto picture = m_avatars.read(fileName);
    if (!picture) {
        response.status = 404;
        return;
    }
    response.set_content(picture->content, picture->contentType);
}

unsigned UserCenterArea::avatarUploads(const std::string& userId) const
{
    return m_avatars.uploadsOf(userId);
}

// Returns a copy made under the lock, so the caller can use it while addresses change. An address
// loaded from addresses.json counts as saved, because it sits in the same map.
nlohmann::json UserCenterArea::savedAddress(const std::string& userId) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_addressByUser.find(userId);
    return found == m_addressByUser.end() ? nlohmann::json() : found->second;
}

} // namespace demo
