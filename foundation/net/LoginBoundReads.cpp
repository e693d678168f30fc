#include "foundation/net/LoginBoundReads.h"

#include <algorithm>

const std::vector<std::string_view>& LoginBoundReads::paths()
{
    static const std::vector<std::string_view> all {
        "user/userinfo",
        "user/gift",
        "User/my_cloud_game",
        "user/my_down_game",
        "user/my_collect_game",
        "user/myorder",
        "user/bind_list",
        "cash_out/get_cash_out_set",
        "cash_out/cash_out_record",
        "user/get_tip_lists",
        "game/get_version_game_id",
        "game/follow_list",
        "user/get_auth_code",
    };
    return all;
}

bool LoginBoundReads::contains(std::string_view path)
{
    const auto& all = paths();
    return std::find(all.begin(), all.end(), path) != all.end();
}
