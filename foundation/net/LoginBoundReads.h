#pragma once

#include <string_view>
#include <vector>

// The reads whose whole answer is one login's own: the user record, the user's gifts and games, bills,
// balances and withdrawal settings and records, messages, liked videos, and the page code that hands
// the login to a web page. The server answers them only for a logged-in user ("1002" without a
// token), so the request road sends none of them while nobody is logged in, asks none of them again
// once the login it went out under is gone and nobody is logged in, and a screen never waits on one.
//
// Reads of what anyone may see that only carry a login's marks (a game's gifts with the user's codes,
// its coupons, the video feed with the user's likes) are not among them: they are asked again as
// anyone's, and the screens that show them follow the change of login.
class LoginBoundReads {
public:
    LoginBoundReads() = delete;

    static bool contains(std::string_view path);
    // Every path, in no particular order.
    static const std::vector<std::string_view>& paths();
};
