#pragma once

#include "foundation/net/OneRequestAtATime.h"

#include <functional>
#include <string>

// The check of a code sent to a phone or e-mail address before a screen goes on with it:
// "user/checkphonecode" with the number or address as "phone" and the code as "code". A refusal
// shows the reply's message; an acceptance runs `accepted`. Main thread only.
class PhoneCodeCheck {
public:
    PhoneCodeCheck() = delete;

    static constexpr char path[] = "user/checkphonecode";

    // Through the screen's `action`: while a check is out, another tap sends none.
    static void send(OneRequestAtATime& action, const std::string& phone, const std::string& code, std::function<void()> accepted);
};
