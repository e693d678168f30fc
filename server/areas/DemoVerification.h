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
// lives its own time, so that a code asked for by someone else takes nothing from the one in use.
//
// Who tries a code is told by what a client cannot choose (every client is 127.0.0.1, and names
// whatever device it likes): the picture session that asked for the code (a cookie this server made
// at random and gave that client alone), and the owner of the target's account (LoginGuard: a device
// that logged in to it before, or a live login of it). The one that asked has five wrong tries of its
// own at the code, and so has each owner; everyone else has five in all. So no stranger's guessing
// ends the code for the owner who asked for it or who holds the account, and a code takes at most ten
// guesses from strangers, however many devices they name.
//
// A target has three live codes at most (used, lapsed and those that strangers' tries ended do not
// count), and gets ten codes an hour and twenty a day, whoever asks; an address asks for only so many
// codes an hour, so that one client cannot spend the codes the server keeps for everyone. With fixed
// codes every picture is the one answered "2468".
//
// Thread-safe: the server's handlers run on its threads.
class DemoVerification {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr char cookieName[] = "gamebox_captcha";
    static constexpr char fixedAnswer[] = "2468";
    static constexpr std::chrono::minutes codeLifetime { 5 };
    // Wrong tries at a code: of the one that asked for it, of each owner, of everyone else together.
    static constexpr int wrongTriesAllowed = 5;
    static constexpr std::size_t liveCodesPerTarget = 3;
    static constexpr std::size_t sendsPerHour = 10;
    static constexpr std::size_t sendsPerDay = 20;
    static constexpr std::size_t sendsPerAddressPerHour = 200;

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

    // Who tries a code: the Cookie header of the request (its picture session), and the key of the
    // owner of the target's account that the request is (LoginGuard::ownerOf), "" for none.
    struct Trier {
        std::string cookieHeader;
        std::string owner;
    };

    enum class Check {
        accepted,
        wrong,
        expired,
        exhausted, // wrong tries ended it for this trier
        none,      // never sent to the target for this purpose and holder, or used already
    };

    DemoVerification(const std::filesystem::path& fixtures, bool fixedCodes, Clock clock);

    // A new picture for the session that the request's Cookie header names, or for a new session.
    // Nothing when the fixtures hold no picture.
    std::optional<Picture> newPicture(const std::string& cookieHeader);
    // Whether `typed` answers the session's picture, letters in any case. A wrong answer ends the
    // picture; a right one does when it is used (`use`).
    bool checkPicture(const std::string& cookieHeader, const std::string& typed, bool use);

    // Whether one more code may go to the target now, asked for from `address`.
    bool maySend(const std::string& target, const std::string& address);
    // Keeps `value` as a code sent as `code` says, asked for by the picture session of
    // `cookieHeader` from `address`.
    void keep(const Code& code, const std::string& value, const std::string& cookieHeader, const std::string& address);
    // `typed`, tried by `trier`, against the live codes of the purpose and target kept for `holder`: a
    // right one is gone after when it is used (`use`); a wrong one counts against each of them.
    Check check(const std::string& purpose, const std::string& target, const std::string& holder, const std::string& typed,
        const Trier& trier, bool use);
    // `typed`, tried by `trier`, against the live codes of these purposes sent to the target, whoever
    // they are for; it uses nothing up, but a wrong one counts.
    Check checkAny(const std::vector<std::string>& purposes, const std::string& target, const std::string& typed, const Trier& trier);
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
        // The picture session that asked for it; "" for none.
        std::string askedBy;
        std::chrono::steady_clock::time_point sentAt;
        bool used { false };
        int wrongTriesOfAsker { 0 };
        std::map<std::string, int> wrongTriesOfOwners;
        int wrongTriesOfOthers { 0 };
    };

    struct PictureAnswer {
        std::string answer;
        std::list<std::string>::iterator place;
    };

    static std::string sessionIn(const std::string& cookieHeader);
    // Under the lock: `typed` tried by `trier` against the codes that `matches`.
    Check checkKept(const std::function<bool(const Kept&)>& matches, const std::string& typed, const Trier& trier, bool use);
    // The count of the trier's wrong tries at the code.
    static int& wrongTriesOf(Kept& kept, const std::string& session, const std::string& owner);
    static bool isSpentFor(const Kept& kept, const std::string& session, const std::string& owner);
    // Under the lock: how many of the target's codes are live: neither used nor lapsed, nor ended by
    // strangers' tries.
    std::size_t liveCodesOf(const std::string& target, std::chrono::steady_clock::time_point now) const;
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
    // When codes went to a target, within the hour and the day, and from an address.
    RecentEvents m_sendsByTargetInTheHour;
    RecentEvents m_sendsByTargetInTheDay;
    RecentEvents m_sendsByAddress;
};

} // namespace demo
