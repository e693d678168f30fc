#pragma once

#include "server/areas/DemoArea.h"

#include <nlohmann/json.hpp>

#include <string>

namespace demo {

struct ApiCall;

// The logged-in account's own security: the change of its login password ("user/user_update_data"
// of the kind "pwd"), which ends the session it was asked in and answers with a new one, and the
// real-name verification ("user/realauth"), kept on the account so that "user/userinfo" shows it; an
// account is verified once.
class SecurityArea : public DemoArea {
public:
    explicit SecurityArea(DemoServer& server);

private:
    nlohmann::json changePassword(const ApiCall& call, const std::string& userId);
    nlohmann::json verifyRealName(const ApiCall& call, const std::string& userId);
};

} // namespace demo
