#pragma once

class SharedRecordRequest;

// "user/thirdparty": the ways in that the server offers besides the login screens' own fields, and
// its captcha switch. The login screens ask for it whenever they show; the captcha step waits for it
// when no reply has set the switch yet in this run, joining the request on its way. A successful
// reply hands its "smart_verify_switch" to the captcha step (an empty one keeps the switch as an
// earlier reply left it).
//
// One per environment. Main thread only.
class LoginWaysRequest {
public:
    LoginWaysRequest() = delete;

    static SharedRecordRequest& shared();
};
