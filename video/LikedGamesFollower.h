#pragma once

#include "foundation/net/NewestRequest.h"
#include "foundation/store/LoginChangeFollower.h"
#include "video/JOVVideoListsModel.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The likes shown on video pages are the login's: the hearts of a login that went must not stay on
// the pages. After each change of the stored login this tells its owner which games are liked now:
// none, at once, and then, with someone logged in, the games of that login's liked list
// ("game/follow_list"), when it comes. Only the newest list counts; a failed one changes nothing more.
//
// Main thread only; nothing is told once the follower is gone.
class LikedGamesFollower {
public:
    using Apply = std::function<void(const std::set<std::string>& likedGameIds)>;

    explicit LikedGamesFollower(Apply apply);

    // Marks each record liked exactly when its game is among `likedGameIds`.
    static void mark(std::vector<JOVVideoListsModel>& records, const std::set<std::string>& likedGameIds);

private:
    void changed();

    Apply m_apply;
    NewestRequest m_requests;
    std::shared_ptr<const int> m_lifetime { std::make_shared<const int>(0) };
    LoginChangeFollower m_login;
};
