#pragma once

#include "foundation/store/JOVLoginInfoTools.h"
#include "game/JOVGameDetailVC.h"
#include "game/JOVSectionHeaderView.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "tests/support/AppTest.h"
#include "tests/support/ShownToast.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

// What the tests of a game's detail page share: a stack under a plain page to push the detail page on,
// the server's answers for the game and its lists, a stored login, and the page's parts by role.
class GameDetailTest : public AppTest {
protected:
    GameDetailTest()
    {
        ui.boot(navigation);
        answerDetail(nativeGame());
    }

    // A native game with a package, no scheme and no cloud play.
    static nlohmann::json nativeGame()
    {
        return { { "game_id", "1001" }, { "game_name", "剑侠风云" }, { "sdk_version", "2" }, { "down_status", "1" },
            { "is_cloud_game", "0" }, { "scheme", "" }, { "features", "御剑江湖" }, { "introduction", "第一段" },
            { "icon", "http://box.example/icon.png" }, { "is_collect", "0" }, { "article_count", "2" },
            { "server_count", "12" }, { "gift_count", "0" }, { "screen_type", "0" }, { "fullscreen", "0" },
            { "cloud_game_url", "" } };
    }

    static nlohmann::json success(nlohmann::json data, const std::string& msg = "成功")
    {
        return { { "code", 200 }, { "msg", msg }, { "data", std::move(data) } };
    }

    void answerDetail(const nlohmann::json& data)
    {
        env.server().route("game/getdetail", platform::testing::FakeReply::json(success(data)));
    }
    void answer(const std::string& path, const nlohmann::json& reply)
    {
        env.server().route(path, platform::testing::FakeReply::json(reply));
    }

    std::shared_ptr<JOVGameDetailVC> open(const std::string& gameId = "1001")
    {
        auto detail = std::make_shared<JOVGameDetailVC>();
        detail->setGame_id(gameId);
        navigation->pushViewController(detail, true);
        ui.pump();
        return detail;
    }

    static void logIn(const std::string& vipLevel = "0")
    {
        JOVLoginInfoTools::saveUserInfomationToken({ { "token", "tk1" } });
        JOVLoginInfoTools::saveUserInfo({ { "vip_level", vipLevel } });
    }

    std::vector<platform::testing::FakeRequest> sent(const std::string& path) { return env.server().requestsTo(path); }

    JOVSectionHeaderView& strip()
    {
        auto* header = ui.find<JOVSectionHeaderView>();
        EXPECT_NE(header, nullptr) << ui.outline();
        return *header;
    }

    // Chooses a tab as a finger does and lets the page ask for its list.
    void chooseTab(platform::ui::Button& (JOVSectionHeaderView::*tab)() const)
    {
        ASSERT_TRUE(ui.tap((strip().*tab)()));
        ui.pump();
    }

    template<typename Cell>
    Cell& cellAt(JOVGameDetailVC& detail, int row)
    {
        detail.tableView->layoutIfNeeded();
        auto* cell = dynamic_cast<Cell*>(detail.tableView->cellForRowAt({ 0, row }));
        EXPECT_NE(cell, nullptr) << ui.outline();
        return *cell;
    }

    std::string toastText() { return shownToast(ui); }

    std::shared_ptr<JOVBaseViewController> opener = std::make_shared<JOVBaseViewController>();
    std::shared_ptr<platform::ui::NavigationController> navigation = std::make_shared<platform::ui::NavigationController>(opener);
    platform::testing::UiDriver ui { env };
};
