#include "server/areas/DemoVerification.h"

#include "server/DemoReplies.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace demo {

namespace {

constexpr std::size_t kPictureAnswersKept = 512;
// Targets whose codes are kept; beyond it the ones written to longest ago are forgotten.
constexpr std::size_t kTargetsKept = 10000;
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

bool DemoVerification::maySend(const std::string& purpose, const std::string& target) const
{
    const auto now = m_clock();
    std::lock_guard lock(m_mutex);
    const auto kept = m_codes.find({ purpose, target });
    if (kept == m_codes.end())
        return true;
    const auto recent = std::count_if(kept->second.sends.begin(), kept->second.sends.end(), [&](auto sent) { return now - sent < kSendWindow; });
    return static_cast<std::size_t>(recent) < sendsPerHour;
}

void DemoVerification::keep(const Code& code, const std::string& value)
{
    const auto now = m_clock();
    std::lock_guard lock(m_mutex);
    forgetOldCodes(now);
    auto& kept = m_codes[{ code.purpose, code.target }];
    kept.code = code;
    kept.value = value;
    kept.sentAt = now;
    kept.wrongTries = 0;
    kept.used = false;
    while (!kept.sends.empty() && now - kept.sends.front() >= kSendWindow)
        kept.sends.pop_front();
    kept.sends.push_back(now);
}

void DemoVerification::forgetOldCodes(std::chrono::steady_clock::time_point now)
{
    std::erase_if(m_codes, [&](const auto& each) { return now - each.second.sentAt >= kSendWindow; });
    while (m_codes.size() >= kTargetsKept) {
        const auto oldest = std::min_element(m_codes.begin(), m_codes.end(), [](const auto& a, const auto& b) { return a.second.sentAt < b.second.sentAt; });
        m_codes.erase(oldest);
    }
}

DemoVerification::Check DemoVerification::checkKept(Kept& kept, const std::string& typed, bool use)
{
    if (kept.used)
        return Check::none;
    if (m_clock() - kept.sentAt >= codeLifetime)
        return Check::expired;
    if (kept.wrongTries >= wrongTriesAllowed)
        return Check::exhausted;
    if (typed.empty() || typed != kept.value) {
        ++kept.wrongTries;
        return Check::wrong;
    }
    if (use)
        kept.used = true;
    return Check::accepted;
}

DemoVerification::Check DemoVerification::check(const std::string& purpose, const std::string& target, const std::string& holder,
    const std::string& typed, bool use)
{
    std::lock_guard lock(m_mutex);
    const auto kept = m_codes.find({ purpose, target });
    // Another holder's code tells nothing and cannot be worn out by guesses.
    if (target.empty() || kept == m_codes.end() || kept->second.code.holder != holder)
        return Check::none;
    return checkKept(kept->second, typed, use);
}

DemoVerification::Check DemoVerification::checkNewest(const std::string& target, const std::string& typed)
{
    std::lock_guard lock(m_mutex);
    Kept* newest = nullptr;
    for (auto& [key, kept] : m_codes) {
        if (key.second == target && !target.empty() && !kept.used && (!newest || kept.sentAt >= newest->sentAt))
            newest = &kept;
    }
    return newest ? checkKept(*newest, typed, false) : Check::none;
}

std::string DemoVerification::pictureBehind(const std::string& purpose, const std::string& target) const
{
    std::lock_guard lock(m_mutex);
    const auto kept = m_codes.find({ purpose, target });
    return kept == m_codes.end() || kept->second.used ? std::string() : kept->second.code.picture;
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
