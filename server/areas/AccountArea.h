#pragma once

#include "server/areas/DemoArea.h"

namespace demo {

// Accounts and logins: the demo accounts, password, code and other logins, the captcha, registration,
// recovery, binding and real-name verification.
class AccountArea : public DemoArea {
public:
    explicit AccountArea(DemoServer& server);
};

} // namespace demo
