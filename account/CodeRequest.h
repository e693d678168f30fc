#pragma once

#include "foundation/net/OneRequestAtATime.h"
#include "foundation/net/RequestTypes.h"

#include <functional>
#include <string>

// A request that sends the user a verification code, by SMS or e-mail, and what a screen tells of a
// code that an answer lost may have sent or used.
//
// The answer: a success shows `successText` (none when it is empty) and runs `sent` (the countdown); a
// refusal runs `refused` (a new picture, where the request spent one) and shows the reply's "msg". A
// lost answer says nothing of the code, which may well be on its way: the user hears so, `refused`
// runs, as the picture was spent either way, and then `sent`, so that the countdown holds back a
// second code for the same intent. The request goes through the screen's `action`: while one is out,
// another tap sends none. Main thread only.
class CodeRequest {
public:
    CodeRequest() = delete;

    // What the user hears of a code request whose answer was lost.
    static constexpr char maybeSent[] = "网络异常，验证码可能已发送，请注意查收";
    // What the user hears of a step whose answer was lost, when it uses up its code (a login, a check)
    // whose outcome nothing of the server can tell: that code may be gone, and a new one is the way on.
    static constexpr char maybeUsed[] = "网络异常，验证码可能已使用，请重新获取验证码";

    static void post(OneRequestAtATime& action, const std::string& path, const RequestParameters& parameters, std::string successText,
        std::function<void()> refused, std::function<void()> sent);
};
