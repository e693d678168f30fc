#pragma once

#include "server/areas/AvatarStore.h"
#include "server/areas/DemoArea.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <string>

namespace httplib {
struct Response;
}

namespace demo {

struct ApiCall;

// The user centre: the user record (the logged-in account's, over the fixture's), the avatar upload
// (the newest of each user kept on disk, AvatarStore, and served under /avatars/),
// the message centre's messages (user-center/messages.json, the same for every user and never marked
// read, so the record's "tip_count" is their unread count) with the games their old ids name, and
// what the mine tab and the account settings ask: the profile's nickname and QQ number, kept per
// account; the account closure, which a code sent to the account's phone (written to the server's
// log) confirms, or which is taken at once from an account without a phone; and the shipping
// address, which starts as user-center/addresses.json or the record fixture's and is kept per user
// once saved.
class UserCenterArea : public DemoArea {
public:
    explicit UserCenterArea(DemoServer& server);
    void attach(httplib::Server& server) override;

    // How many avatars the user has uploaded; the saved shipping address, null before one is saved.
    unsigned avatarUploads(const std::string& userId) const;
    nlohmann::json savedAddress(const std::string& userId) const;

private:
    // "user/user_update_data", one operation per "code_type".
    nlohmann::json updateNickname(const ApiCall& call, const std::string& userId);
    nlohmann::json updateQQ(const ApiCall& call, const std::string& userId);
    nlohmann::json verifyUnsub(const ApiCall& call, const std::string& userId);
    nlohmann::json verifyClosureCode(const ApiCall& call, const std::string& userId);

    nlohmann::json uploadAvatar(const ApiCall& call, const std::string& userId);
    void serveAvatar(const std::string& fileName, httplib::Response& response) const;

    // Read once; never changed.
    nlohmann::json m_messages;
    nlohmann::json m_versionGames;
    int m_unreadMessages { 0 };

    AvatarStore m_avatars;
    mutable std::mutex m_mutex;
    std::map<std::string, nlohmann::json> m_addressByUser;
};

} // namespace demo
