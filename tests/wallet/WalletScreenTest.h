#pragma once

// What the wallet's screen tests share: the user centre's screen fixture (bundle, stack, login,
// toast) with a screen pushed over a plain root, and the rows of its table.

#include "platform/core/FileIO.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/TableView.h"
#include "tests/mine/MineScreenTest.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace wallet_test {

using mine_test::reply;

// The demo server's picture captcha that answers "2468", as the screens that ask for an SMS code show it.
inline std::string captchaPicture()
{
    return platform::core::FileIO::read(std::filesystem::path(GAMEBOX_SOURCE_DIR) / "server/fixtures/images/captcha/2468.png").value_or("");
}

class WalletScreenTest : public mine_test::MineScreenTest {
protected:
    WalletScreenTest()
    {
        stack = std::make_shared<platform::ui::NavigationController>(root);
        ui.boot(stack);
    }

    template<typename Screen>
    std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen)
    {
        stack->pushViewController(screen, false);
        ui.pump();
        return screen;
    }

    template<typename Cell>
    Cell& cellAt(platform::ui::TableView& table, int row)
    {
        auto* cell = dynamic_cast<Cell*>(table.cellForRowAt({ 0, row }));
        if (!cell)
            throw std::runtime_error("no cell shown at row " + std::to_string(row));
        return *cell;
    }

    // The fields a screen put in a request, without those the app adds to every request.
    static std::map<std::string, std::string> ownFields(std::map<std::string, std::string> fields)
    {
        for (const char* common : { "token", "user_id", "sdk_version", "promote_id", "equipment_num", "equipment_num_idfa", "deviceInfo",
                 "device_name", "app_version", "phone_name", "model", "md5_sign" })
            fields.erase(common);
        return fields;
    }

    // The pull-down and the pull-up, as a finger starts them.
    void pullDown(platform::ui::TableView& table)
    {
        table.refreshHeader()->beginRefreshing();
        ui.pump();
    }
    void pullUp(platform::ui::TableView& table)
    {
        table.loadMoreFooter()->beginRefreshing();
        ui.pump();
    }

    std::shared_ptr<platform::ui::ViewController> root = std::make_shared<platform::ui::ViewController>();
};

} // namespace wallet_test
