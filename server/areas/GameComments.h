#pragma once

#include <nlohmann/json.hpp>

#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace demo {

// The games' comments: those of fixtures/game-comments/comments.json with their replies, newest
// first; the likes that users give and take back (one per user and comment); and the comments users
// write, which wait for the operator's review and so are never listed. Kept until the server stops.
// Any thread.
class GameComments {
public:
    struct Written {
        std::string userId;
        std::string gameId;
        std::string content;
        std::string commentId;
        std::string commentAccount;
    };

    explicit GameComments(const std::filesystem::path& fixture);

    // Every comment of the game as `userId` sees it ("" for anyone): its likes with the users' own,
    // "follow_status" "1" where this user liked it, "comment_count" its replies. "{{BASE}}" in the
    // fixture becomes `baseURL`.
    nlohmann::json commentsOf(const std::string& gameId, const std::string& userId, const std::string& baseURL, std::time_t now) const;
    // Likes the comment, or takes the like back: whether it is liked now; nothing for no such comment.
    std::optional<bool> toggleLike(const std::string& userId, const std::string& commentId);
    void keepForReview(Written comment);
    std::vector<Written> awaitingReview() const;
    // Whether the user's like of the comment stands.
    bool likes(const std::string& userId, const std::string& commentId) const;

private:
    bool hasComment(const std::string& commentId) const;
    long likeCount(const std::string& commentId) const;

    nlohmann::json m_fixture;
    mutable std::mutex m_mutex;
    std::set<std::pair<std::string, std::string>> m_likes; // (user id, comment id)
    std::vector<Written> m_awaitingReview;
};

} // namespace demo
