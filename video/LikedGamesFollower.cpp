/*
 * Turns each change of the stored login into calls of the owner's callback: an empty set at once,
 * then the liked games if their list arrives and still counts.
 */
#include "video/LikedGamesFollower.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "video/JOVFollowBaseView.h"

LikedGamesFollower::LikedGamesFollower(Apply apply)
    : m_apply(std::move(apply))
    , m_login([this] { changed(); })
{
}

void LikedGamesFollower::mark(std::vector<JOVVideoListsModel>& records, const std::set<std::string>& likedGameIds)
{
    for (auto& record : records)
        record.follow_status = likedGameIds.contains(record.game_id.str()) ? "1" : "0";
}

void LikedGamesFollower::changed()
{
    // Issued before the login check, so that a logout also outdates a list request still on its
    // way.
    const auto ticket = m_requests.issue();
    m_apply({});
    if (!JOVLoginInfoTools::isLoggedIn())
        return;
    RequestHttpEngine::httpPOSTWithUrl(JOVFollowBaseView::listPath, {},
        [this, alive = std::weak_ptr<const int>(m_lifetime), ticket](const nlohmann::json& reply) {
            // The lifetime is tested first: `m_requests` belongs to the follower and must not be
            // read once that is gone.
            if (alive.expired() || !m_requests.isNewest(ticket) || !RequestHttpEngine::resultIsSuccess(reply))
                return;
            std::set<std::string> liked;
            for (const auto& record : JsonRecord::readList<JOVVideoListsModel>(ResponseEnvelope::data(reply)))
                liked.insert(record.game_id.str());
            m_apply(liked);
        });
}
