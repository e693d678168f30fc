#pragma once

// What the gift screens' tests share: the app's tab bar in small with a plain root on each tab, the
// "user/gift" reply in the server's shape, and the toast on screen.

#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVToolClass.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "tests/support/AppTest.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace gift_test {

inline nlohmann::json reply(int code, nlohmann::json data = nlohmann::json::object(), const char* msg = "成功")
{
    return { { "code", code }, { "msg", msg }, { "data", std::move(data) } };
}

// One of the user's gifts as "user/gift" lists it.
inline nlohmann::json gift(const std::string& id, const std::string& gameName, const std::string& giftName,
    const std::string& code = "CODE-0000")
{
    return { { "id", id }, { "game_id", "1001" }, { "game_name", gameName }, { "gift_name", giftName }, { "novice", code },
        { "start_time", "2024-01-01" }, { "end_time", "2030-12-31" }, { "icon", "" } };
}

inline nlohmann::json userGifts(nlohmann::json received, nlohmann::json overdue)
{
    return reply(200, { { "received", std::move(received) }, { "overdue", std::move(overdue) } });
}

class GiftScreenTest : public AppTest {
protected:
    GiftScreenTest()
    {
        tabs->setViewControllers({ firstTab, secondTab });
        ui.boot(tabs);
    }

    std::size_t requestsTo(const std::string& path) { return env.server().requestsTo(path).size(); }

    // The newest toast's text, or "" when none shows.
    std::string toast()
    {
        const auto shown = ui.findAll<JOVBaseTipsView>();
        return shown.empty() ? std::string() : shown.back()->label().text();
    }

    std::shared_ptr<platform::ui::NavigationController> firstTab
        = std::make_shared<platform::ui::NavigationController>(std::make_shared<platform::ui::ViewController>());
    std::shared_ptr<platform::ui::NavigationController> secondTab
        = std::make_shared<platform::ui::NavigationController>(std::make_shared<platform::ui::ViewController>());
    std::shared_ptr<platform::ui::TabBarController> tabs = std::make_shared<platform::ui::TabBarController>();
    platform::testing::UiDriver ui { env };
};

} // namespace gift_test
