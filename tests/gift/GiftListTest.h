#pragma once

// What the tests of the gift list's two forms share: the "gift/gift" reply in the server's shape, a
// stored login with a VIP level, and the list's rows and headers as a person sees them.

#include "foundation/store/JOVLoginInfoTools.h"
#include "gift/GiftPackListView.h"
#include "gift/JOVTabGiftCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "tests/gift/GiftScreenTest.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace gift_test {

// One pack of a game's group.
inline nlohmann::json pack(const std::string& giftId, const std::string& name, nlohmann::json changes = nlohmann::json::object())
{
    nlohmann::json made { { "gift_id", giftId }, { "giftbag_name", name }, { "digest", name + "的内容" }, { "novice", "" },
        { "vip", "0" }, { "game_id", "1001" }, { "remain_num", "9" } };
    made.update(changes);
    return made;
}

// One game's group with its packs.
inline nlohmann::json group(const std::string& gameName, nlohmann::json packs)
{
    return { { "game_id", "1001" }, { "game_name", gameName }, { "relation_game_name", gameName }, { "icon", "" },
        { "gblist", std::move(packs) } };
}

inline nlohmann::json packList(nlohmann::json groups)
{
    return reply(200, std::move(groups), "获取成功");
}

class GiftListTest : public GiftScreenTest {
protected:
    static void logIn(const std::string& token = "tk1", const std::string& vipLevel = "0")
    {
        JOVLoginInfoTools::saveUserInfomationToken({ { "token", token } });
        JOVLoginInfoTools::saveUserInfo({ { "vip_level", vipLevel } });
    }

    void answerList(const nlohmann::json& body) { env.server().route(GiftPackListView::listPath, platform::testing::FakeReply::json(body)); }
    void answerClaim(const nlohmann::json& body) { env.server().route(GiftPackListView::claimPath, platform::testing::FakeReply::json(body)); }

    JOVTabGiftCell& cellAt(GiftPackListView& list, int section, int row)
    {
        list.tableView->layoutIfNeeded();
        auto* cell = dynamic_cast<JOVTabGiftCell*>(list.tableView->cellForRowAt({ section, row }));
        EXPECT_NE(cell, nullptr) << ui.outline();
        return *cell;
    }

    platform::ui::Button& buttonAt(GiftPackListView& list, int section, int row) { return cellAt(list, section, row).receiveBtn(); }
};

} // namespace gift_test
