#pragma once

#include "server/areas/DemoArea.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace demo {

struct ApiCall;

// The ways in besides a password or an SMS code, over the account area's store: QQ, WeChat, the
// guest login and the carrier's one-tap login.
//
// Each outside way logs in only with a proof that its service vouches for, which the stand-in SDKs
// hand out: a QQ access token handed to the open id it comes with, a WeChat code that names its
// user's open id, the carrier's token and access token that name the device's number. Each proof
// serves one login. A QQ or WeChat user gets a demo account on first use; the one-tap login logs in
// the account of the number, and registers the number when no account has it. A proof that is not
// the service's, has lapsed or was used is refused; a proof is signed by its service, so no one
// guesses one, and a right one is its user's whatever strangers do at the account's password.
//
// A guest login without an account makes a new guest "yk" + digits with a random password, and with
// one logs that guest in from the device that made it; the new guest may rename itself and set its
// password once ("user/edit_account_pwd"). Every way that makes an account (a guest, a first QQ or
// WeChat login, a one-tap login of a number without one) counts against the accounts that an address
// may make an hour.
class OtherLoginArea : public DemoArea {
public:
    explicit OtherLoginArea(DemoServer& server);

private:
    nlohmann::json oauthLogin(const ApiCall& call);
    nlohmann::json thirdPartyLogin(const ApiCall& call, const std::string& type);
    nlohmann::json guestLogin(const ApiCall& call);
    nlohmann::json newGuest(const ApiCall& call);
    nlohmann::json editGuestAccount(const ApiCall& call, const std::string& userId);
    nlohmann::json oneClickLogin(const ApiCall& call);
    // The account of a third-party user ("qq:<open id>", "wx:<open id>"), made on first use when the
    // call's address may make one more.
    std::optional<std::string> userOfThirdParty(const ApiCall& call, const std::string& key, const std::string& type);
    // Marks a proof as used until it would lapse anyway: false when it was used before.
    bool spend(const std::string& proofId, std::int64_t expiresAt);
    // A login into the account, whose proof the caller has checked.
    nlohmann::json logIn(const ApiCall& call, const std::string& userId);

    struct Guest {
        // The device ("equipment_num") that made the guest; only it logs in by the guest's name.
        std::string device;
        bool renamed { false };
    };

    std::mutex m_mutex;
    std::map<std::string, std::string> m_thirdPartyUsers; // user id by "qq:..." and "wx:..."
    std::map<std::string, Guest> m_guests;                // by user id
    std::map<std::string, std::int64_t> m_spentProofs;   // until when, by proof id
};

} // namespace demo
