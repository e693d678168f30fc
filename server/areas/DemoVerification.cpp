#include "server/areas/DemoVerification.h"

#include "server/DemoReplies.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace demo {

namespace {

constexpr std::size_t kPictureAnswersKept = 512;
// Codes kept at most; beyond it the oldest are forgotten.
constexpr std::size_t kCodesKept = 10000;
constexpr std::chrono::hours kSendWindow { 1 };

std::string upperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::size_t randomIndex(std::size_t count)
{
    unsigned value = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1)
        throw std::runtime_error("no random bytes for a picture");
    return value % count;
}

} // namespace

DemoVerification::DemoVerification(const std::filesystem::path& fixtures, bool fixedCodes, Clock clock)
    : m_folder(fixtures / "images" / "captcha")
    , m_fixedCodes(fixedCodes)
    , m_clock(std::move(clock))
{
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
        if (cookieHeader.compare(at, prefix.size(), prefix) == 0)
            return cookieHeader.substr(at + prefix.size(), end - at - prefix.size());
        at = end;
    }
    return {};
}

std::optional<DemoVerification::Picture> DemoVerification::newPicture(const std::string& cookieHeader)
{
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
    std::erase_if(m_pictureAnswers, [&](const auto& kept) { return kept.first == session; });
    m_pictureAnswers.emplace_back(session, answer);
    if (m_pictureAnswers.size() > kPictureAnswersKept)
        m_pictureAnswers.pop_front();
    return picture;
}

bool DemoVerification::checkPicture(const std::string& cookieHeader, const std::string& typed, bool use)
{
    const std::string session = sessionIn(cookieHeader);
    if (session.empty())
        return false;
    std::lock_guard lock(m_mutex);
    const auto kept = std::find_if(m_pictureAnswers.begin(), m_pictureAnswers.end(), [&](const auto& each) { return each.first == session; });
    if (kept == m_pictureAnswers.end())
        return false;
    const bool answered = !typed.empty() && upperCase(kept->second) == upperCase(typed);
    if (!answered || use)
        m_pictureAnswers.erase(kept);
    return answered;
}

bool DemoVerification::maySend(const std::string& target) const
{
    const auto now = m_clock();
    std::lock_guard lock(m_mutex);
    const auto sends = m_sendsByTarget.find(target);
    if (sends == m_sendsByTarget.end())
        return true;
    const auto recent = std::count_if(sends->second.begin(), sends->second.end(), [&](auto sent) { return now - sent < kSendWindow; });
    return static_cast<std::size_t>(recent) < sendsPerHour;
}

void DemoVerification::keep(const Code& code, const std::string& value, const std::string& client)
{
    const auto now = m_clock();
    std::lock_guard lock(m_mutex);
    forgetOldCodes(now);
    m_codes.push_back({ code, value, client, now, false, {}, 0 });
    m_sendsByTarget[code.target].push_back(now);
}

void DemoVerification::forgetOldCodes(std::chrono::steady_clock::time_point now)
{
    while (!m_codes.empty() && (now - m_codes.front().sentAt >= kSendWindow || m_codes.size() >= kCodesKept))
        m_codes.pop_front();
    for (auto each = m_sendsByTarget.begin(); each != m_sendsByTarget.end();) {
        auto& sends = each->second;
        while (!sends.empty() && now - sends.front() >= kSendWindow)
            sends.pop_front();
        each = sends.empty() ? m_sendsByTarget.erase(each) : std::next(each);
    }
}

bool DemoVerification::isSpentFor(const Kept& kept, const std::string& client) const
{
    const auto own = kept.wrongTriesBy.find(client);
    if (own != kept.wrongTriesBy.end() && own->second >= wrongTriesAllowed)
        return true;
    return client != kept.sentFor && kept.wrongTriesOfOthers >= wrongTriesOfOthersAllowed;
}

DemoVerification::Check DemoVerification::checkKept(const std::function<bool(const Kept&)>& matches, const std::string& typed,
    const std::string& client, bool use)
{
    const auto now = m_clock();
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
    std::erase_if(sent, [&](const Kept* kept) { return isSpentFor(*kept, client); });
    if (sent.empty())
        return Check::exhausted;
    for (Kept* kept : sent) {
        if (!typed.empty() && typed == kept->value) {
            kept->used = kept->used || use;
            return Check::accepted;
        }
    }
    for (Kept* kept : sent) {
        ++kept->wrongTriesBy[client];
        if (client != kept->sentFor)
            ++kept->wrongTriesOfOthers;
    }
    return Check::wrong;
}

DemoVerification::Check DemoVerification::check(const std::string& purpose, const std::string& target, const std::string& holder,
    const std::string& typed, const std::string& client, bool use)
{
    std::lock_guard lock(m_mutex);
    // Another holder's code tells nothing and cannot be worn out by guesses.
    return checkKept(
        [&](const Kept& kept) {
            return !target.empty() && kept.code.purpose == purpose && kept.code.target == target && kept.code.holder == holder;
        },
        typed, client, use);
}

DemoVerification::Check DemoVerification::checkAny(const std::vector<std::string>& purposes, const std::string& target,
    const std::string& typed, const std::string& client)
{
    std::lock_guard lock(m_mutex);
    return checkKept(
        [&](const Kept& kept) {
            return !target.empty() && kept.code.target == target && std::find(purposes.begin(), purposes.end(), kept.code.purpose) != purposes.end();
        },
        typed, client, false);
}

std::string DemoVerification::pictureBehind(const std::string& purpose, const std::string& target, const std::string& typed) const
{
    const auto now = m_clock();
    std::lock_guard lock(m_mutex);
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
    default:
        return "验证码错误";
    }
}

} // namespace demo
