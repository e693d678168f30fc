#pragma once

#include "server/areas/DemoArea.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace demo {

struct ApiCall;

// Binding and unbinding an account's security phone and e-mail address, each proven by a code sent to
// the number: the code requests' rules by purpose ("reg" "3" the account's own number, "4" a number no
// account uses, "8" the account's own phone as proof before an e-mail address is bound), the e-mail
// codes and the binding itself, which changes the account that "user/userinfo" shows. A new phone
// is bound only to an account without one: a bound phone is unbound first, with its own code. The
// codes live with the account area's other codes, each for the user who asked for it.
class BindingArea : public DemoArea {
public:
    explicit BindingArea(DemoServer& server);

    // Why a code may not go to `number` for the purpose `reg`, or nothing when it may (purposes that are
    // not this area's pass).
    std::optional<std::string> refusesCodeTarget(const ApiCall& call, const std::string& reg, const std::string& number,
        bool isPhone) const;

private:
    nlohmann::json sendEmail(const ApiCall& call, const std::string& userId);
    nlohmann::json bindPhone(const ApiCall& call, const std::string& userId);
    nlohmann::json bindEmail(const ApiCall& call, const std::string& userId);
};

} // namespace demo
