#pragma once

#include "foundation/net/RequestTypes.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

class OneRequestAtATime;

// The facade through which every screen talks to the server: post a request, then read the reply
// with the readers below, which accept any reply value (see RequestResultBlock).
//
// Main thread only.
class RequestHttpEngine {
public:
    RequestHttpEngine() = delete;

    // What requestFail gives when a reply has no message to show.
    static constexpr char defaultFailureMessage[] = "盒子开小差啦~";
    // Sent, with the stored login, to refresh the user record.
    static constexpr char userInfoPath[] = "user/userinfo";

    // BaseNetManager::httpPOSTWithUrl, unchanged: the block runs once, on the main thread, with a reply
    // of the login still stored. A read (no `dropped`) whose login changed or lapsed meanwhile is asked
    // again under the login stored now; an action (sent through its once-only guard, which gives
    // `dropped`) is not, and only `dropped` hears of it.
    // A read of a login's own data is sent only while someone is logged in; `unanswered` hears when
    // it ends without an answer (BaseNetManager).
    static void httpPOSTWithUrl(const std::string& path, const RequestParameters& parameters, RequestResultBlock block);
    static void httpPOSTWithUrl(const std::string& path, const RequestParameters& parameters, RequestResultBlock block,
        RequestUnansweredBlock unanswered);
    static void httpPOSTWithUrl(const std::string& path, const RequestParameters& parameters, RequestResultBlock block,
        RequestDroppedBlock dropped);

    // An object whose "code", as text, is "200".
    static bool resultIsSuccess(const nlohmann::json& reply);
    // The reply's "msg" as text when the reply is an object whose "msg" is there, not null and not
    // empty; otherwise "盒子开小差啦~".
    static std::string requestFail(const nlohmann::json& reply);
    // The value when it is an object (usually a reply's "data", as ResponseEnvelope::data gives it),
    // else an empty object. Given a value that lives on, it answers that value itself, no copy.
    static const nlohmann::json& dataDicWithData(const nlohmann::json& value);
    // Given a temporary, it answers a value of its own, taken over from the temporary.
    static nlohmann::json dataDicWithData(nlohmann::json&& value);
    // A web address (text, or a URL's absolute text) when the whole of it has the form
    // "^(http|https)://([\w-]+\.)+[\w-]+(/[\w-./?%&=]*)?$", else "". Any other value gives "".
    // Letters, marks and digits of every script count as word characters (\w), as the phone's pattern
    // engine has them; other symbols and punctuation do not.
    static std::string checkURL(const nlohmann::json& value);

    // With a stored token, asks for the user record ("user/userinfo") and stores a successful reply's
    // "data" (which announces kDAZADAINFOForUserInfoChange). Without a token, or on a failed reply,
    // nothing happens; a record of a login that went meanwhile is never stored (the road asks again
    // under the login stored then, and not at all once nobody is logged in). `done`, when given, runs
    // once the request is over, however it ended (at once without a token).
    static void requestForkUserUserInfo(std::function<void()> done = {});
    // After an action whose answer was lost: asks for the user record through the action itself, so
    // that the action sends nothing more until the server has told what it holds. A successful reply
    // is stored as above; `read`, when given, then hears the reply, whatever it is, before the request
    // client ends an expired login, so that a screen may end it itself in its own words. Without a
    // token nothing is asked.
    static void requestForkUserUserInfo(OneRequestAtATime& action, RequestResultBlock read = {});
    // For a change of the profile that `reply` did not confirm: when the answer was lost, the change
    // may have been made all the same, so the user record is asked for, as just above; the screens
    // that show the profile follow it.
    static void requestForkUserUserInfoIfOutcomeUnknown(const nlohmann::json& reply, OneRequestAtATime& action, RequestResultBlock read = {});

private:
    // A successful reply's "data" becomes the stored user record.
    static void storeUserRecord(const nlohmann::json& reply);
};
