#pragma once

#include "foundation/net/OneRequestAtATime.h"

#include <functional>
#include <string>

// The request for an SMS code to a phone, as the code screens send it: "user/send_sms" with the
// number as "phone" and "account", the purpose as "reg" and the picture captcha's characters as
// "img_verify_code" (where there is one), answered as CodeRequest says: a success shows "发送成功"
// and then runs `sent`; a refusal spends the picture, and `refused` runs (for a new one) before the
// reply's message shows. It goes through the screen's `action`: while a code request is out, another
// tap sends none. Main thread only.
class SmsCodeRequest {
public:
    SmsCodeRequest() = delete;

    static constexpr char path[] = "user/send_sms";

    static void send(OneRequestAtATime& action, const std::string& reg, const std::string& phone, const std::string& pictureCode,
        std::function<void()> refused, std::function<void()> sent);
    // The same without a picture: the logged-in user's proof of the bound phone.
    static void send(OneRequestAtATime& action, const std::string& reg, const std::string& phone, std::function<void()> refused,
        std::function<void()> sent);

private:
    static void post(OneRequestAtATime& action, const std::string& reg, const std::string& phone, const std::string* pictureCode,
        std::function<void()> refused, std::function<void()> sent);
};
