#pragma once

#include <string>

// A target of the share sheet, by index; the index is also its button's tag and what the sheet's
// block is told.
enum class ShareTarget : int {
    qqFriend = 0,
    qzone = 1,
    wechatFriend = 2,
    wechatMoments = 3,
};

// The type text of a target index, as the bridges and the page's "shareOutCompleteTask" take it:
// "qq", "qzone", "wx", "wxroom"; "" for any other index.
inline std::string shareTargetName(int index)
{
    switch (index) {
    case 0:
        return "qq";
    case 1:
        return "qzone";
    case 2:
        return "wx";
    case 3:
        return "wxroom";
    default:
        return {};
    }
}
