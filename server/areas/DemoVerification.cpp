/*
 * Hands out captcha pictures and checks their answers, limits how many codes go out, and checks
 * the codes typed back. For a code the caller asks `maySend`, then records it with `keep`, and
 * later tries it through `check` or `checkAny`, which share `checkKept`. Codes sit in one queue in
 * the order they were kept, used ones included until they are cleared out, while the send limits
 * are counted apart from it. One mutex guards all of this; the public methods take it and the
 * private helpers expect it held, so a helper that locked again would deadlock.
 */
#include "server/areas/DemoVerification.h"

#include "server/DemoReplies.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace demo {

namespace {

// Sessions whose picture answer is kept: beyond them the oldest picture is forgotten. Many, so that
// strangers fetching pictures do not take the one on an owner's screen.
constexpr std::size_t kPictureAnswersKept = 65536;
// Codes kept, about: beyond them those used or past their lifetime go first; a live code goes only
// when there are far more, which strangers' requests for codes do not reach.
constexpr std::size_t kCodesKept = 10000;
constexpr std::size_t kLiveCodesKept = 100000;
// Also the age at which `forgetOldCodes` drops a code.
constexpr std::chrono::hours kSendWindow { 1 };
constexpr std::chrono::hours kDailySendWindow { 24 };
constexpr std::size_t kSendKeysKept = 10000;

std::string upperCase(std::string text)
{
    // `toupper` is undefined for negative values, which a plain char may hold, hence the unsigned
    // parameter.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::size_t randomIndex(std::size_t count)
{
    unsigned value = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1)
        throw std::runtime_error("no random bytes for a picture");
    // `count` must not be zero; `newPicture` returns before this when there are no pictures.
    return value % count;
}

} // namespace

DemoVerification::DemoVerification(const std::filesystem::path& fixtures, bool fixedCodes, Clock clock)
    : m_folder(fixtures / "images" / "captcha")
    , m_fixedCodes(fixedCodes)
    , m_clock(std::move(clock))
    , m_sendsByTargetInTheHour(kSendKeysKept, kSendWindow, [](const RecentEvents::Times& sends, auto) { return sends.size() >= sendsPerHour; })
    , m_sendsByTargetInTheDay(kSendKeysKept, kDailySendWindow, [](const RecentEvents::Times& sends, auto) { return sends.size() >= sendsPerDay; })
    , m_sendsByAddress(kSendKeysKept, kSendWindow, [](const RecentEvents::Times& sends, auto) { return sends.size() >= sendsPerAddressPerHour; })
{
    // A missing folder leaves the list of answers empty instead of throwing, and `newPicture` then
    // gives nothing.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder, error)) {
        if (entry.path().extension() == ".png")
            m_answers.push_back(entry.path().stem().string());
    }
    std::sort(m_answers.begin(), m_answers.end());
}

std::string DemoVerification::sessionIn(const std::string& cookieHeader)
{
    const std::string prefix = std::string(cookieName) + "=";
    for (std::size_t at = 0; at < cookieHeader.size();) {
        while (at < cookieHeader.size() && (cookieHeader[at] == ' ' || cookieHeader[at] == ';'))
            ++at;
        const auto end = std::min(cookieHeader.find(';', at), cookieHeader.size());
        // Compared only at the start of a cookie, so a longer name that ends the same does not
        // match. In "a=1; gamebox_captcha=ff" the first round skips to the ";" and the second
        // returns "ff".
        if (cookieHeader.compare(at, prefix.size(), prefix) == 0)
            return cookieHeader.substr(at + prefix.size(), end - at - prefix.size());
        at = end;
    }
    return {};
}

std::optional<DemoVerification::Picture> DemoVerification::newPicture(const std::string& cookieHeader)
{
    // With fixed codes the one picture needed is 2468.png; without it there is none to give,
    // whatever else the folder holds.
    const bool hasFixed = std::find(m_answers.begin(), m_answers.end(), fixedAnswer) != m_answers.end();
    if (m_answers.empty() || (m_fixedCodes && !hasFixed))
        return std::nullopt;
    const std::string answer = m_fixedCodes ? std::string(fixedAnswer) : m_answers[randomIndex(m_answers.size())];
    Picture picture { {}, readFile(m_folder / (answer + ".png")) };
    std::string session = sessionIn(cookieHeader);
    if (session.empty()) {
        session = randomHex(16);
        picture.newCookie = session;
    }
    std::lock_guard lock(m_mutex);
    // A known session gets the new answer in place of the old and moves to the newest end.
    // `splice` moves the list node itself, so the stored `place` stays valid.
    if (const auto kept = m_pictureAnswers.find(session); kept != m_pictureAnswers.end()) {
        kept->second.answer = answer;
        m_pictureSessions.splice(m_pictureSessions.end(), m_pictureSessions, kept->second.place);
        return picture;
    }
    if (m_pictureAnswers.size() >= kPictureAnswersKept) {
        // Each session stands in both the map and the list, and both must change together. The map
        // entry goes first because its key is read from the list's front.
        m_pictureAnswers.erase(m_pictureSessions.front());
        m_pictureSessions.pop_front();
    }
    // Keeps the list position with the answer, so that later moves and removals need no search
    // through the sessions.
    m_pictureAnswers.emplace(session, PictureAnswer { answer, m_pictureSessions.insert(m_pictureSessions.end(), session) });
    return picture;
}

bool DemoVerification::checkPicture(const std::string& cookieHeader, const std::string& typed, bool use)
{
    const std::string session = sessionIn(cookieHeader);
    if (session.empty())
        return false;
    std::lock_guard lock(m_mutex);
    const auto kept = m_pictureAnswers.find(session);
    if (kept == m_pictureAnswers.end())
        return false;
    // An empty answer is wrong, and like any wrong one it ends the picture.
    const bool answered = !typed.empty() && upperCase(kept->second.answer) == upperCase(typed);
    if (!answered || use) {
        m_pictureSessions.erase(kept->second.place);
        m_pictureAnswers.erase(kept);
    }
    return answered;
}

std::size_t DemoVerification::codesSentTo(const std::string& target) const
{
    std::lock_guard lock(m_mutex);
    return static_cast<std::size_t>(std::count_if(m_codes.begin(), m_codes.end(), [&](const Kept& kept) { return kept.code.target == target; }));
}

bool DemoVerification::maySend(const std::string& target, const std::string& address)
{
    // Only asks: a send counts towards the limits once `keep` records it.
    const auto now = m_clock();
    std::lock_guard lock(m_mutex);
    forgetOldCodes(now);
    // When the store is full, used and lapsed codes are cleared first; the send is refused only if
    // live ones alone still fill it.
    if (m_codes.size() >= kLiveCodesKept) {
        lookThroughCodes(now);
        if (m_codes.size() >= kLiveCodesKept)
            return false;
    }
    // All four limits must have room: a target with three live codes is refused even if those were
    // its only sends that day.
    return liveCodesOf(target, now) < liveCodesPerTarget && m_sendsByTargetInTheHour.of(target, now).size() < sendsPerHour
        && m_sendsByTargetInTheDay.of(target, now).size() < sendsPerDay && m_sendsByAddress.of(address, now).size() < sendsPerAddressPerHour;
}

void DemoVerification::keep(const Code& code, const std::string& value, const std::string& cookieHeader, const std::string& address)
{
    const auto now = m_clock();
    std::lock_guard lock(m_mutex);
    forgetOldCodes(now);
    // Without a picture cookie the asking session is empty, and then no trier counts as the one
    // who asked.
    m_codes.push_back({ code, value, sessionIn(cookieHeader), now, false, 0, {}, 0 });
    m_sendsByTargetInTheHour.add(code.target, now);
    m_sendsByTargetInTheDay.add(code.target, now);
    m_sendsByAddress.add(address, now);
}

std::size_t DemoVerification::liveCodesOf(const std::string& target, std::chrono::steady_clock::time_point now) const
{
    std::size_t live = 0;
    // The newest last: only those of the last few minutes may be live.
    for (auto kept = m_codes.rbegin(); kept != m_codes.rend() && now - kept->sentAt < codeLifetime; ++kept) {
        // Tries by the asker or an owner do not matter here: a code they have worn out for
        // themselves still takes one of the target's three places.
        if (kept->code.target == target && !kept->used && kept->wrongTriesOfOthers < wrongTriesAllowed)
            ++live;
    }
    return live;
}

void DemoVerification::forgetOldCodes(std::chrono::steady_clock::time_point now)
{
    // Lapsed codes may stay for up to an hour, which lets `checkKept` answer expired instead of
    // none for a code sent ten minutes ago.
    while (!m_codes.empty() && now - m_codes.front().sentAt >= kSendWindow)
        m_codes.pop_front();
    // Looked through only when the codes have grown by half since: forgetting takes little time per
    // code sent, however many live codes there are.
    if (m_codes.size() >= std::max(kCodesKept, m_codesLookedThrough + m_codesLookedThrough / 2))
        lookThroughCodes(now);
}

void DemoVerification::lookThroughCodes(std::chrono::steady_clock::time_point now)
{
    // Clearing codes does not loosen the hourly and daily limits, since those sends are recorded
    // separately.
    std::erase_if(m_codes, [&](const Kept& kept) { return kept.used || now - kept.sentAt >= codeLifetime; });
    // Sets the next pass: with 20000 left it comes at 30000 codes, with 4000 left at 10000, the
    // lower bound.
    m_codesLookedThrough = m_codes.size();
}

// Picks the one counter a wrong try goes to: the asker's first, then the owner's, then the shared
// one. An owner's counter starts at zero on first use. `isSpentFor` must choose in the same order,
// or tries would be counted in one place and limited in another.
int& DemoVerification::wrongTriesOf(Kept& kept, const std::string& session, const std::string& owner)
{
    if (!kept.askedBy.empty() && session == kept.askedBy)
        return kept.wrongTriesOfAsker;
    if (!owner.empty())
        return kept.wrongTriesOfOwners[owner];
    return kept.wrongTriesOfOthers;
}

// Looks an owner up without adding an entry; an owner with no wrong tries yet is not spent.
bool DemoVerification::isSpentFor(const Kept& kept, const std::string& session, const std::string& owner)
{
    if (!kept.askedBy.empty() && session == kept.askedBy)
        return kept.wrongTriesOfAsker >= wrongTriesAllowed;
    if (!owner.empty()) {
        const auto own = kept.wrongTriesOfOwners.find(owner);
        return own != kept.wrongTriesOfOwners.end() && own->second >= wrongTriesAllowed;
    }
    return kept.wrongTriesOfOthers >= wrongTriesAllowed;
}

DemoVerification::Check DemoVerification::checkKept(const std::function<bool(const Kept&)>& matches, const std::string& typed,
    const Trier& trier, bool use)
{
    const auto now = m_clock();
    const std::string session = sessionIn(trier.cookieHeader);
    // Pointers into `m_codes` stay valid because nothing is added or removed while the lock is
    // held. The list is narrowed step by step, and the step that empties it decides the answer:
    // none, expired or exhausted.
    std::vector<Kept*> sent;
    for (auto& kept : m_codes) {
        if (!kept.used && matches(kept))
            sent.push_back(&kept);
    }
    if (sent.empty())
        return Check::none;
    std::erase_if(sent, [&](const Kept* kept) { return now - kept->sentAt >= codeLifetime; });
    if (sent.empty())
        return Check::expired;
    std::erase_if(sent, [&](const Kept* kept) { return isSpentFor(*kept, session, trier.owner); });
    if (sent.empty())
        return Check::exhausted;
    // A right code returns before any counting, so it costs the target's other codes nothing. If
    // two hold the same value, the one kept first is taken.
    for (Kept* kept : sent) {
        if (!typed.empty() && typed == kept->value) {
            kept->used = kept->used || use;
            return Check::accepted;
        }
    }
    // The typed text could have been meant for any of them, so one miss with three live codes
    // costs a try at each. After five misses the same trier's sixth try is exhausted, even with
    // the right code.
    for (Kept* kept : sent)
        ++wrongTriesOf(*kept, session, trier.owner);
    return Check::wrong;
}

DemoVerification::Check DemoVerification::check(const std::string& purpose, const std::string& target, const std::string& holder,
    const std::string& typed, const Trier& trier, bool use)
{
    std::lock_guard lock(m_mutex);
    // Another holder's code tells nothing and cannot be worn out by guesses.
    return checkKept(
        [&](const Kept& kept) {
            // The empty check matters for accounts with no phone or address bound: their empty
            // text must not match a code.
            return !target.empty() && kept.code.purpose == purpose && kept.code.target == target && kept.code.holder == holder;
        },
        typed, trier, use);
}

DemoVerification::Check DemoVerification::checkAny(const std::vector<std::string>& purposes, const std::string& target,
    const std::string& typed, const Trier& trier)
{
    std::lock_guard lock(m_mutex);
    return checkKept(
        [&](const Kept& kept) {
            return !target.empty() && kept.code.target == target && std::find(purposes.begin(), purposes.end(), kept.code.purpose) != purposes.end();
        },
        typed, trier, false);
}

std::string DemoVerification::pictureBehind(const std::string& purpose, const std::string& target, const std::string& typed) const
{
    const auto now = m_clock();
    std::lock_guard lock(m_mutex);
    // Only looks: it neither uses the code up nor counts a miss, and it compares neither holder
    // nor trier.
    for (const auto& kept : m_codes) {
        if (!kept.used && now - kept.sentAt < codeLifetime && kept.code.purpose == purpose && kept.code.target == target && !typed.empty()
            && kept.value == typed)
            return kept.code.picture;
    }
    return {};
}

std::string DemoVerification::refusal(Check check)
{
    switch (check) {
    case Check::expired:
        return "验证码已过期，请重新获取";
    case Check::exhausted:
        return "验证码错误次数过多，请重新获取";
    // A wrong code and one that was never sent read the same, so the reply does not tell whether a
    // code exists.
    default:
        return "验证码错误";
    }
}

} // namespace demo
