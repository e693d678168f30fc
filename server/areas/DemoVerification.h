#pragma once

#include "server/areas/RecentEvents.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace demo {

// What the demo server checks before it trusts a phone or a mailbox: the picture captcha and the
// codes it sends.
//
// A picture comes from images/captcha/ of the fixtures, one PNG per answer, named by it
// ("2468.png" shows 2468); its answer is kept for the client's cookie session, so the code request
// that follows (with the same cookie) can be checked against the picture that client saw last. A
// picture answers once: a wrong answer ends it, and so does the code request it let through.
//
// A code is sent for a purpose (the request's "reg", or an area's own name) to a target (the phone or
// address it went to), for one holder (the user it was sent for; "" where whoever holds the target
// may use it), and serves one use within five minutes. A new code replaces none: every code sent
// lives its own time, so that a code asked for by someone else, for this purpose or another, takes
// nothing from the one in use. Wrong tries are counted per code and per client: five from one client
// end the code for that client, and twenty from the clients other than the one that asked for it end
// it for them, while the client that asked keeps its own five. A code is never forgotten while it
// lives. A target gets ten codes an hour, of every purpose together, for each client that asks, so
// that strangers' requests never spend the owner's; and a client asks codes for only so many targets
// an hour. With fixed codes every picture is the one answered "2468".
//
// Thread-safe: the server's handlers run on its threads.
class DemoVerification {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr char cookieName[] = "gamebox_captcha";
    static constexpr char fixedAnswer[] = "2468";
    static constexpr std::chrono::minutes codeLifetime { 5 };
    static constexpr int wrongTriesAllowed = 5;
    static constexpr int wrongTriesOfOthersAllowed = 20;
    static constexpr std::size_t sendsPerHour = 10;
    static constexpr std::size_t targetsPerHour = 5;

    struct Picture {
        // The session's cookie, to set when it is new; empty when the client sent one.
        std::string newCookie;
        std::string png;
    };

    // A code as it was sent.
    struct Code {
        std::string purpose;
        std::string target;
        std::string holder;
        // The picture answer it was sent behind; "" for none.
        std::string picture;
    };

    enum class Check {
        accepted,
        wrong,
        expired,
        exhausted, // wrong tries ended it for this client
        none,      // never sent to the target for this purpose and holder, or used already
    };

    DemoVerification(const std::filesystem::path& fixtures, bool fixedCodes, Clock clock);

    // A new picture for the session that the request's Cookie header names, or for a new session.
    // Nothing when the fixtures hold no picture.
    std::optional<Picture> newPicture(const std::string& cookieHeader);
    // Whether `typed` answers the session's picture, letters in any case. A wrong answer ends the
    // picture; a right one does when it is used (`use`).
    bool checkPicture(const std::string& cookieHeader, const std::string& typed, bool use);

    // Whether one more code may go to the target now, asked for by `client`.
    bool maySend(const std::string& target, const std::string& client);
    // Keeps `value` as a code sent as `code` says, asked for by `client`.
    void keep(const Code& code, const std::string& value, const std::string& client);
    // `typed`, from `client`, against the live codes of the purpose and target kept for `holder`: a
    // right one is gone after when it is used (`use`); a wrong one counts against each of them.
    Check check(const std::string& purpose, const std::string& target, const std::string& holder, const std::string& typed,
        const std::string& client, bool use);
    // `typed`, from `client`, against the live codes of these purposes sent to the target, whoever
    // they are for; it uses nothing up, but a wrong one counts.
    Check checkAny(const std::vector<std::string>& purposes, const std::string& target, const std::string& typed, const std::string& client);
    // The picture answer behind the live code `typed` of the purpose and target, "" for none.
    std::string pictureBehind(const std::string& purpose, const std::string& target, const std::string& typed) const;

    // How many codes went to the target within the hour, of every purpose.
    std::size_t codesSentTo(const std::string& target) const;

    // What the user is told for a check that did not pass.
    static std::string refusal(Check check);

private:
    struct Kept {
        Code code;
        std::string value;
        // The client that asked for it.
        std::string sentFor;
        std::chrono::steady_clock::time_point sentAt;
        bool used { false };
        std::map<std::string, int> wrongTriesBy; // by client
        int wrongTriesOfOthers { 0 };
    };

    struct PictureAnswer {
        std::string answer;
        std::list<std::string>::iterator place;
    };

    static std::string sessionIn(const std::string& cookieHeader);
    static std::string sendKey(const std::string& target, const std::string& client) { return target + "\n" + client; }
    // Under the lock: `typed` from `client` against the codes that `matches`.
    Check checkKept(const std::function<bool(const Kept&)>& matches, const std::string& typed, const std::string& client, bool use);
    bool isSpentFor(const Kept& kept, const std::string& client) const;
    void forgetOldCodes(std::chrono::steady_clock::time_point now);
    // Forgets the codes that were used or have lapsed.
    void lookThroughCodes(std::chrono::steady_clock::time_point now);

    std::filesystem::path m_folder;
    std::vector<std::string> m_answers;
    bool m_fixedCodes;
    Clock m_clock;
    mutable std::mutex m_mutex;
    // The answer of each session's last picture, and the sessions by their last picture, oldest first.
    std::unordered_map<std::string, PictureAnswer> m_pictureAnswers;
    std::list<std::string> m_pictureSessions;
    // Oldest first; those of the last hour.
    std::deque<Kept> m_codes;
    // How many codes were left when they were last looked through for those that may go.
    std::size_t m_codesLookedThrough { 0 };
    // When codes went to a target for a client, and when a client asked for a target it had not
    // asked for within the hour.
    RecentEvents m_sendsByTargetAndClient;
    RecentEvents m_newTargetsByClient;
};

} // namespace demo
