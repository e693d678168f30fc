#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace demo {

// What the demo server checks before it trusts a phone: the picture captcha and the SMS codes.
//
// A picture comes from images/captcha/ of the fixtures, one PNG per answer, named by it
// ("2468.png" shows 2468); its answer is kept for the client's cookie session, so the code request
// that follows (with the same cookie) can be checked against the picture that client saw last. SMS
// codes are kept per purpose (the request's "reg") and phone until used; the last one sent to a phone
// also answers for it whatever the purpose. With fixed codes every
// picture is the one answered "2468".
//
// Thread-safe: the server's handlers run on its threads.
class DemoVerification {
public:
    static constexpr char cookieName[] = "gamebox_captcha";
    static constexpr char fixedAnswer[] = "2468";

    struct Picture {
        // The session's cookie, to set when it is new; empty when the client sent one.
        std::string newCookie;
        std::string png;
    };

    DemoVerification(const std::filesystem::path& fixtures, bool fixedCodes);

    // A new picture for the session that the request's Cookie header names, or for a new session.
    // Nothing when the fixtures hold no picture.
    std::optional<Picture> newPicture(const std::string& cookieHeader);
    // Whether `typed` answers the session's last picture, letters in any case.
    bool answersPicture(const std::string& cookieHeader, const std::string& typed) const;

    void keepCode(const std::string& reg, const std::string& phone, const std::string& code);
    // Whether `code` is the one kept; a used code (`use`) is gone after.
    bool checkCode(const std::string& reg, const std::string& phone, const std::string& code, bool use);
    // Whether `code` is the last one sent to the phone, whatever its purpose; a used code is gone
    // after, for every purpose.
    bool checkLastCode(const std::string& phone, const std::string& code, bool use);

private:
    static std::string sessionIn(const std::string& cookieHeader);

    std::filesystem::path m_folder;
    std::vector<std::string> m_answers;
    bool m_fixedCodes;
    mutable std::mutex m_mutex;
    // Newest last; a few hundred sessions at most.
    std::deque<std::pair<std::string, std::string>> m_pictureAnswers;
    std::map<std::pair<std::string, std::string>, std::string> m_codes;
    // The last code sent to each phone.
    std::map<std::string, std::string> m_lastCodes;
};

} // namespace demo
