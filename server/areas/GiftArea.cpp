/*
 * Loads the gift packs from the fixture once, then answers five routes from those packs and two
 * maps in memory: each user's claims and each pack's count of taken codes. The packs stay
 * unchanged after the constructor, so they are read without the lock, while the maps are then
 * touched only under m_mutex. That mutex is not recursive: helpers ending in Locked expect it
 * held, and the other methods that use the maps take it themselves, so they must not be called
 * with it held. A user's claims come into being on the first look at them, whichever route causes
 * it.
 */
#include "server/areas/GiftArea.h"

#include "server/DemoServer.h"
#include "server/areas/AccountArea.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>

namespace demo {

namespace {

// The day of a moment in the local time zone, as the app prints the moments it is sent as seconds:
// the demo runs the server and the app in one zone, so a pack's start is one day on every screen.
std::string giftDateText(long long seconds)
{
    const std::time_t moment = static_cast<std::time_t>(seconds);
    // localtime_r fills this local struct, where localtime would share one static buffer between
    // threads.
    std::tm parts {};
    localtime_r(&moment, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}

struct GiftFixture {
    std::vector<GiftPack> packs;
    std::vector<std::string> seededClaims;
};

GiftFixture giftFixtureFrom(const std::filesystem::path& fixtures)
{
    GiftFixture fixture;
    // With exceptions turned off, text that is no JSON parses to a discarded value, which is no
    // object, so the area starts without packs instead of throwing.
    const auto parsed = nlohmann::json::parse(readFile(fixtures / "gifts.json"), nullptr, false);
    if (!parsed.is_object())
        return fixture;
    if (const auto packs = parsed.find("packs"); packs != parsed.end() && packs->is_array()) {
        for (const auto& entry : *packs) {
            // An entry that fromJson turns down is skipped and the rest of the list still loads.
            if (auto pack = GiftPack::fromJson(entry))
                fixture.packs.push_back(std::move(*pack));
        }
    }
    if (const auto seeded = parsed.find("seeded_claims"); seeded != parsed.end() && seeded->is_array()) {
        for (const auto& giftId : *seeded) {
            if (giftId.is_string())
                fixture.seededClaims.push_back(giftId.get<std::string>());
        }
    }
    return fixture;
}

// A VIP level as the accounts store it; 0 for anything that is no whole number.
long long vipLevelOf(const std::string& text)
{
    long long level = 0;
    // Both tests are needed: from_chars stops at the first character it can't use, so "3a" reads 3
    // without an error but ends early and gives 0. Empty text and a number too large for long long
    // report an error and give 0 too.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
    return error == std::errc() && end == text.data() + text.size() ? level : 0;
}

} // namespace

GiftArea::GiftArea(DemoServer& server)
    : DemoArea(server)
{
    auto fixture = giftFixtureFrom(server.fixturesFolder());
    m_packs = std::move(fixture.packs);
    m_seededClaims = std::move(fixture.seededClaims);
    // Counting starts behind the codes that were handed out earlier: with 10 codes and handedOut
    // 3, the next claim gets the code at index 3 and 7 remain.
    for (const auto& pack : m_packs)
        m_codesTaken[pack.giftId] = pack.handedOut;
    // The handlers capture this, so the area must outlive every call the server makes to them. The
    // first two ignore the user id they are passed and ask callerOf instead, so that a caller
    // without a login still gets the packs.
    server.route("gift/gift", DemoServer::Access::ForItsUser, [this](const ApiCall& call, const std::string&) { return listPacksByGame(call); });
    server.route("gift/giftdetail", DemoServer::Access::ForItsUser, [this](const ApiCall& call, const std::string&) { return packDetail(call); });
    server.route("gift/getgift", DemoServer::Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return claimGift(call, userId); });
    server.route("user/gift", DemoServer::Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return listUserGifts(call, userId); });
    server.route("gift/deleteGift", DemoServer::Access::LoggedIn,
        [this](const ApiCall& call, const std::string& userId) { return deleteGift(call, userId); });
}

const GiftPack* GiftArea::findPack(const std::string& giftId) const
{
    // The pointer goes into m_packs and stays valid because that vector is never changed after
    // construction. If two packs share an id, the first one is found.
    const auto found = std::find_if(m_packs.begin(), m_packs.end(), [&](const GiftPack& pack) { return pack.giftId == giftId; });
    return found == m_packs.end() ? nullptr : &*found;
}

std::optional<GiftPack> GiftArea::pack(const std::string& giftId) const
{
    const auto* found = findPack(giftId);
    return found ? std::optional(*found) : std::nullopt;
}

std::vector<GiftPack> GiftArea::packsOfGame(const std::string& gameId) const
{
    std::vector<GiftPack> packs;
    std::copy_if(m_packs.begin(), m_packs.end(), std::back_inserter(packs), [&](const GiftPack& pack) { return pack.gameId == gameId; });
    return packs;
}

std::size_t GiftArea::remainingCodes(const std::string& giftId) const
{
    const auto* found = findPack(giftId);
    if (!found)
        return 0;
    std::lock_guard lock(m_mutex);
    const auto taken = m_codesTaken.find(giftId);
    // The subtraction is unsigned and relies on the count staying within the pool: fromJson clamps
    // handedOut to the pool's size and takeCodeLocked stops there.
    return found->codes.size() - (taken == m_codesTaken.end() ? 0 : taken->second);
}

std::optional<std::string> GiftArea::takeCodeLocked(const GiftPack& pack)
{
    // A reference, so that the increment below changes the stored count.
    auto& taken = m_codesTaken[pack.giftId];
    if (taken >= pack.codes.size())
        return std::nullopt;
    return pack.codes[taken++];
}

std::vector<GiftClaim>& GiftArea::claimsLocked(const std::string& userId)
{
    // The entry is made even when no seed applies, and it stays when its claims are deleted.
    // Seeding therefore happens once per user, and a deleted seeded claim does not come back.
    const auto [entry, isNew] = m_claimsByUser.try_emplace(userId);
    if (isNew) {
        for (const auto& giftId : m_seededClaims) {
            const auto* seeded = findPack(giftId);
            if (!seeded)
                continue;
            // This leaves m_codesTaken alone, since a seeded code is not from the pool. A pack
            // without a pool gives an empty code and no claim.
            if (auto code = seeded->seededCodeFor(userId); !code.empty())
                entry->second.push_back({ giftId, std::move(code) });
        }
    }
    return entry->second;
}

std::vector<GiftClaim> GiftArea::claimsOf(const std::string& userId)
{
    std::lock_guard lock(m_mutex);
    const auto& claims = claimsLocked(userId);
    // The claims are stored oldest first, so the reversed range gives the newest first. The copy
    // is complete before the lock is released, and callers may keep it while the stored claims
    // change.
    return { claims.rbegin(), claims.rend() };
}

std::optional<GiftClaim> GiftArea::claimOf(const std::string& userId, const std::string& giftId)
{
    std::lock_guard lock(m_mutex);
    const auto& claims = claimsLocked(userId);
    const auto found = std::find_if(claims.begin(), claims.end(), [&](const GiftClaim& each) { return each.giftId == giftId; });
    return found == claims.end() ? std::nullopt : std::optional(*found);
}

GiftArea::ClaimOutcome GiftArea::claim(const std::string& userId, const std::string& giftId, long long now, long long userVip)
{
    const auto* wanted = findPack(giftId);
    if (!wanted)
        return { std::nullopt, "礼包不存在" };
    // The validity is checked before any held claim, so an ended pack is refused even to a user
    // who has its code; listUserGifts still shows that code.
    if (now < wanted->startTime)
        return { std::nullopt, "礼包尚未开始领取" };
    if (wanted->hasEnded(now))
        return { std::nullopt, "礼包已过期" };
    // One lock spans the search for a held claim, the taking of a code and its recording. Released
    // in between, two taps at once could both find no claim and use up two codes.
    std::lock_guard lock(m_mutex);
    auto& claims = claimsLocked(userId);
    // Asked again (a second tap, another screen), a claim answers the code it gave.
    if (const auto held = std::find_if(claims.begin(), claims.end(), [&](const GiftClaim& each) { return each.giftId == giftId; });
        held != claims.end())
        return { *held, {} };
    // The level counts for new claims only, as a held one has already been answered. The check
    // comes before takeCodeLocked, so a refused user uses up no code. A pack whose level is no
    // whole number asks for level 0.
    if (userVip < vipLevelOf(wanted->vip))
        return { std::nullopt, "VIP等级不足" };
    const auto code = takeCodeLocked(*wanted);
    if (!code)
        return { std::nullopt, "礼包已领完" };
    claims.push_back({ giftId, *code });
    return { claims.back(), {} };
}

std::string GiftArea::callerOf(const ApiCall& call) const
{
    return server().loggedInUser(call.fields).value_or("");
}

nlohmann::json GiftArea::packRecord(const GiftPack& pack, const std::string& userId, const std::string& baseURL, Validity validity)
{
    // Without a user the lookup is skipped, as claimOf would otherwise create and seed claims for
    // the empty id. It takes the lock and lets it go, and remainingCodes below takes it again, so
    // this method must run without the lock held.
    const auto held = userId.empty() ? std::nullopt : claimOf(userId, pack.giftId);
    const auto game = server().games().find(pack.gameId, baseURL);
    // Gives empty text when the game lookup returned no object, so a pack of an unknown game still
    // makes a full record.
    const auto gameText = [&](const char* key) { return game.is_object() ? game.value(key, "") : std::string(); };
    const std::string icon = withBase(pack.icon, baseURL);
    const std::string left = std::to_string(remainingCodes(pack.giftId));
    const bool asDates = validity == Validity::dates;
    // Numbers and flags go out as text, and some facts under two keys: remain_num and surplus,
    // received and geted. In date form an end of 0 stays "0", as formatting it would show a day
    // around the start of 1970.
    return {
        { "gift_id", pack.giftId },
        { "game_id", pack.gameId },
        { "game_name", gameText("game_name") },
        { "relation_game_id", pack.gameId },
        { "relation_game_name", gameText("game_name") },
        { "sdk_version", gameText("sdk_version") },
        { "screen_type", gameText("screen_type") },
        { "giftbag_name", pack.name },
        { "giftbag_version", pack.version },
        { "digest", pack.digest },
        { "desribe", pack.desribe },
        { "notice", pack.notice },
        { "competence", pack.competence },
        { "start_time", asDates ? giftDateText(pack.startTime) : std::to_string(pack.startTime) },
        { "end_time", asDates && pack.endTime != 0 ? giftDateText(pack.endTime) : std::to_string(pack.endTime) },
        { "vip", pack.vip },
        { "icon", icon },
        { "novice_num", std::to_string(pack.codes.size()) },
        { "remain_num", left },
        { "surplus", left },
        { "received", held ? "1" : "0" },
        { "geted", held ? "1" : "0" },
        { "novice", held ? held->code : "" },
    };
}

nlohmann::json GiftArea::runningPackRecords(const std::string& gameId, const std::string& userId, const std::string& baseURL, long long now)
{
    auto records = nlohmann::json::array();
    for (const auto& pack : m_packs) {
        // Only the end is tested, so a pack that has not begun is listed too; claim is what
        // refuses it until its start.
        if (pack.gameId == gameId && !pack.hasEnded(now))
            records.push_back(packRecord(pack, userId, baseURL, Validity::unixSeconds));
    }
    return records;
}

nlohmann::json GiftArea::listPacksByGame(const ApiCall& call)
{
    const std::string userId = callerOf(call);
    // Read once, so that every pack in the answer is judged at the same moment.
    const long long now = server().calendarTime();
    auto groups = nlohmann::json::array();
    for (const auto& pack : m_packs) {
        if (pack.hasEnded(now))
            continue;
        // Groups sit in an array and are searched one by one, which keeps them in the order their
        // games first appear. A game whose packs have all ended gets no group.
        auto group = std::find_if(groups.begin(), groups.end(), [&](const nlohmann::json& each) { return each["game_id"] == pack.gameId; });
        if (group == groups.end()) {
            const auto game = server().games().find(pack.gameId, call.baseURL);
            const std::string name = game.is_object() ? game.value("game_name", "") : "";
            groups.push_back({ { "game_id", pack.gameId }, { "game_name", name }, { "relation_game_name", name },
                { "icon", game.is_object() ? game.value("icon", "") : "" }, { "gblist", nlohmann::json::array() } });
            // push_back may move the array's elements, and group was the old end, so the iterator
            // is fetched anew before it is used.
            group = std::prev(groups.end());
        }
        (*group)["gblist"].push_back(packRecord(pack, userId, call.baseURL, Validity::unixSeconds));
    }
    // The counts are filled in last, when each group's list is complete.
    for (auto& group : groups)
        group["gbnum"] = std::to_string(group["gblist"].size());
    return envelope(kSuccess, "获取成功", std::move(groups));
}

nlohmann::json GiftArea::packDetail(const ApiCall& call)
{
    const auto* shown = findPack(field(call.fields, "gift_id"));
    if (!shown)
        return envelope(kFailure, "礼包不存在");
    // Unlike the list, this shows a pack that has ended as well.
    return envelope(kSuccess, "获取成功", packRecord(*shown, callerOf(call), call.baseURL, Validity::dates));
}

nlohmann::json GiftArea::claimGift(const ApiCall& call, const std::string& userId)
{
    const auto account = server().area<AccountArea>().account(userId);
    // A user without an account record counts as VIP level 0 and can still claim packs that ask
    // for no more than that.
    const auto outcome = claim(userId, field(call.fields, "gift_id"), server().calendarTime(), account ? vipLevelOf(account->vipLevel) : 0);
    if (!outcome.claim)
        return envelope(kFailure, outcome.refusal);
    return envelope(kSuccess, "领取成功", { { "novice", outcome.claim->code } });
}

nlohmann::json GiftArea::listUserGifts(const ApiCall& call, const std::string& userId)
{
    const long long now = server().calendarTime();
    auto received = nlohmann::json::array();
    auto overdue = nlohmann::json::array();
    // claimsOf returns a copy, so the lock is already free during the game lookups below.
    for (const auto& held : claimsOf(userId)) {
        const auto* heldPack = findPack(held.giftId);
        if (!heldPack)
            continue;
        const auto game = server().games().find(heldPack->gameId, call.baseURL);
        // The icon here is the game's, not the pack's, and a pack without an end reads "永久" where
        // packRecord sends "0".
        nlohmann::json gift {
            { "id", heldPack->giftId },
            { "game_id", heldPack->gameId },
            { "game_name", game.is_object() ? game.value("game_name", "") : "" },
            { "gift_name", heldPack->name },
            { "gift_version", heldPack->version },
            { "novice", held.code },
            { "start_time", giftDateText(heldPack->startTime) },
            { "end_time", heldPack->endTime == 0 ? "永久" : giftDateText(heldPack->endTime) },
            { "icon", game.is_object() ? game.value("icon", "") : "" },
        };
        (heldPack->hasEnded(now) ? overdue : received).push_back(std::move(gift));
    }
    return envelope(kSuccess, "获取成功", { { "received", std::move(received) }, { "overdue", std::move(overdue) } });
}

nlohmann::json GiftArea::deleteGift(const ApiCall& call, const std::string& userId)
{
    const std::string giftId = field(call.fields, "gift_id");
    const long long now = server().calendarTime();
    // A claim whose pack can't be found counts as not ended, so it is kept. The lambda reads only
    // the packs and the moment above, so it can run under the lock.
    auto hasEnded = [&](const GiftClaim& held) {
        const auto* heldPack = findPack(held.giftId);
        return heldPack && heldPack->hasEnded(now);
    };
    std::lock_guard lock(m_mutex);
    auto& claims = claimsLocked(userId);
    // Succeeds even when nothing has ended and nothing is removed.
    if (giftId == "all") {
        std::erase_if(claims, hasEnded);
        return envelope(kSuccess, "删除成功");
    }
    const auto found = std::find_if(claims.begin(), claims.end(), [&](const GiftClaim& each) { return each.giftId == giftId; });
    if (found == claims.end())
        return envelope(kFailure, "礼包不存在");
    // A valid claim must stay: were it erased, claim would no longer find it and would hand the
    // same user a second code from the pool.
    if (!hasEnded(*found))
        return envelope(kFailure, "礼包尚未过期，不能删除");
    claims.erase(found);
    return envelope(kSuccess, "删除成功");
}

} // namespace demo
