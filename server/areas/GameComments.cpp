/*
 * Combines a fixed set of comments with the likes and new comments of the running server. The
 * fixture is not changed after construction and is read without a lock, while the mutex guards the
 * likes and the waiting comments. Listing works on copies, so the users' likes are added afresh
 * each time and never written back. Written comments go into a separate queue that the listing
 * does not read.
 */
#include "server/areas/GameComments.h"

#include "server/DemoCalendar.h"
#include "server/DemoReplies.h"

#include <algorithm>
#include <ctime>

namespace demo {

namespace {

nlohmann::json commentFixture(const std::filesystem::path& path)
{
    const auto parsed = nlohmann::json::parse(readFile(path), nullptr, false);
    return parsed.is_object() ? parsed : nlohmann::json::object();
}

// The likes a comment had before the server started: a number in the fixture.
long fixtureLikes(const nlohmann::json& comment)
{
    // Only an integer counts. A number written as text, such as "12", gives 0, as does a missing
    // one.
    const auto found = comment.find("follow_num");
    return found != comment.end() && found->is_number_integer() ? found->get<long>() : 0;
}

} // namespace

GameComments::GameComments(const std::filesystem::path& fixture)
    : m_fixture(commentFixture(fixture))
{
}

bool GameComments::likes(const std::string& userId, const std::string& commentId) const
{
    std::lock_guard lock(m_mutex);
    return m_likes.contains({ userId, commentId });
}

// Looks through the comments of all games, since a like names no game. Only "top_id" of the
// comments themselves is compared, not their replies. Needs no lock, as it reads just the fixture.
bool GameComments::hasComment(const std::string& commentId) const
{
    for (const auto& [gameId, comments] : m_fixture.items()) {
        if (!comments.is_array())
            continue;
        const bool found = std::any_of(comments.begin(), comments.end(),
            [&](const nlohmann::json& comment) { return comment.value("top_id", "") == commentId; });
        if (found)
            return true;
    }
    return false;
}

// The caller must hold the mutex, as commentsOf() does; locking here again would deadlock. The set
// is ordered by user first, so counting one comment's likes walks through all of them.
long GameComments::likeCount(const std::string& commentId) const
{
    return std::count_if(m_likes.begin(), m_likes.end(), [&](const auto& like) { return like.second == commentId; });
}

nlohmann::json GameComments::commentsOf(const std::string& gameId, const std::string& userId, const std::string& baseURL, std::time_t now) const
{
    nlohmann::json list = nlohmann::json::array();
    const auto comments = m_fixture.value(gameId, nlohmann::json::array());
    if (!comments.is_array())
        return list;
    std::lock_guard lock(m_mutex);
    for (const auto& fixture : comments) {
        // The comments and their replies were written in the days before today.
        auto comment = DemoCalendar::withServedDays(fixture, now);
        const std::string id = comment.value("top_id", "");
        comment["head_img"] = withBase(comment.value("head_img", ""), baseURL);
        // The fixture's number is replaced by text: 12 there and 2 from users give "14".
        // fixtureLikes() has to read it before that, as it would take the text for 0.
        comment["follow_num"] = std::to_string(fixtureLikes(comment) + likeCount(id));
        comment["follow_status"] = !userId.empty() && m_likes.contains({ userId, id }) ? "1" : "0";
        const auto replies = comment.value("comment", nlohmann::json::array());
        comment["comment_count"] = std::to_string(replies.is_array() ? replies.size() : 0);
        list.push_back(std::move(comment));
    }
    return list;
}

std::optional<bool> GameComments::toggleLike(const std::string& userId, const std::string& commentId)
{
    // Checked before the lock, so likes are stored only for comments in the fixture.
    if (!hasComment(commentId))
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    if (m_likes.erase({ userId, commentId }))
        return false;
    m_likes.insert({ userId, commentId });
    return true;
}

void GameComments::keepForReview(Written comment)
{
    // The newest few thousand wait; however many a client writes, the server's memory stays bounded.
    constexpr std::size_t kCommentsKept = 5000;
    std::lock_guard lock(m_mutex);
    // At 5000 the oldest, at the front, goes before the new one is added, so the size stays at
    // 5000.
    if (m_awaitingReview.size() >= kCommentsKept)
        m_awaitingReview.erase(m_awaitingReview.begin());
    m_awaitingReview.push_back(std::move(comment));
}

// Returns a copy, which the caller can read without the lock while new comments arrive.
std::vector<GameComments::Written> GameComments::awaitingReview() const
{
    std::lock_guard lock(m_mutex);
    return m_awaitingReview;
}

} // namespace demo
