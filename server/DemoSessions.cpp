/*
 * Keeps login sessions in tables that must change together: a record by token, each user's tokens
 * in the order added, and the tokens by issue time. Adding a login first drops lapsed ones, then
 * the user's oldest while the limit is reached. Lookups remove nothing and check age themselves.
 * There is no locking here; DemoServer holds its session mutex around its calls.
 */
#include "server/DemoSessions.h"

#include <algorithm>

namespace demo {

DemoSessions::DemoSessions(std::chrono::seconds lifetime)
    : m_lifetime(lifetime)
{
}

void DemoSessions::add(const std::string& token, const std::string& userId, TimePoint issued)
{
    endLapsed(issued);
    // The list is looked up afresh each time because end() erases it with its last token. The copy
    // keeps the token readable after end() removes the element it came from.
    while (m_tokensOfUser[userId].size() >= perUser)
        end(std::string(m_tokensOfUser[userId].front()));
    m_tokensOfUser[userId].push_back(token);
    m_byToken[token] = { userId, issued };
    m_byAge.emplace(issued, token);
}

void DemoSessions::end(const std::string& token)
{
    const auto found = m_byToken.find(token);
    if (found == m_byToken.end())
        return;
    // The age entry is found by issue time and token together, so it goes while the record still
    // holds that time.
    m_byAge.erase({ found->second.issued, token });
    const auto tokens = m_tokensOfUser.find(found->second.userId);
    if (tokens != m_tokensOfUser.end()) {
        std::erase(tokens->second, token);
        if (tokens->second.empty())
            m_tokensOfUser.erase(tokens);
    }
    m_byToken.erase(found);
}

void DemoSessions::endLapsed(TimePoint now)
{
    while (!m_byAge.empty() && now - m_byAge.begin()->first >= m_lifetime)
        end(std::string(m_byAge.begin()->second));
}

std::optional<std::string> DemoSessions::userOf(const std::string& token, TimePoint now) const
{
    const auto found = m_byToken.find(token);
    if (found == m_byToken.end() || now - found->second.issued >= m_lifetime)
        return std::nullopt;
    return found->second.userId;
}

std::size_t DemoSessions::liveLogins(const std::string& userId, TimePoint now) const
{
    const auto tokens = m_tokensOfUser.find(userId);
    if (tokens == m_tokensOfUser.end())
        return 0;
    // Lapsed tokens stay listed until the next add(), so each one's age is checked.
    return static_cast<std::size_t>(std::count_if(tokens->second.begin(), tokens->second.end(),
        [&](const std::string& token) { return now - m_byToken.at(token).issued < m_lifetime; }));
}

bool DemoSessions::hasLiveLogin(const std::string& userId, TimePoint now) const
{
    const auto tokens = m_tokensOfUser.find(userId);
    if (tokens == m_tokensOfUser.end())
        return false;
    // The newest is the last to lapse.
    return now - m_byToken.at(tokens->second.back()).issued < m_lifetime;
}

} // namespace demo
