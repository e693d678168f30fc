#pragma once

// The password login, "user/login" with "account" and "password" after the captcha step, as the
// password login screen sends it and as a registration whose answer was lost is checked by. The
// server refuses a name it does not know, or a password that is not the name's, in these words alone,
// which the demo server shares from here.
struct PasswordLogin {
    static constexpr char path[] = "user/login";
    static constexpr char wrongAccountOrPassword[] = "账号或密码错误";
};
