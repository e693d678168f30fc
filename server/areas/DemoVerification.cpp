#include "server/areas/DemoVerification.h"

#include "server/DemoReplies.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace demo {

namespace {

constexpr std::size_t kSessionsKept = 512;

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

DemoVerification::DemoVerification(const std::filesystem::path& fixtures, bool fixedCodes)
    : m_folder(fixtures / "images" / "captcha")
    , m_fixedCodes(fixedCodes)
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
    if (m_pictureAnswers.size() > kSessionsKept)
        m_pictureAnswers.pop_front();
    return picture;
}

bool DemoVerification::answersPicture(const std::string& cookieHeader, const std::string& typed) const
{
    const std::string session = sessionIn(cookieHeader);
    if (session.empty() || typed.empty())
        return false;
    std::lock_guard lock(m_mutex);
    const auto kept = std::find_if(m_pictureAnswers.begin(), m_pictureAnswers.end(), [&](const auto& each) { return each.first == session; });
    return kept != m_pictureAnswers.end() && upperCase(kept->second) == upperCase(typed);
}

void DemoVerification::keepCode(const std::string& reg, const std::string& phone, const std::string& code)
{
    std::lock_guard lock(m_mutex);
    m_codes[{ reg, phone }] = code;
    m_lastCodes[phone] = code;
}

bool DemoVerification::checkCode(const std::string& reg, const std::string& phone, const std::string& code, bool use)
{
    std::lock_guard lock(m_mutex);
    const auto kept = m_codes.find({ reg, phone });
    if (kept == m_codes.end() || code.empty() || kept->second != code)
        return false;
    if (use)
        m_codes.erase(kept);
    return true;
}

bool DemoVerification::checkLastCode(const std::string& phone, const std::string& code, bool use)
{
    std::lock_guard lock(m_mutex);
    const auto kept = m_lastCodes.find(phone);
    if (kept == m_lastCodes.end() || code.empty() || kept->second != code)
        return false;
    if (use) {
        m_lastCodes.erase(kept);
        std::erase_if(m_codes, [&](const auto& each) { return each.first.second == phone && each.second == code; });
    }
    return true;
}

} // namespace demo
