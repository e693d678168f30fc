#pragma once

// What the user centre's screen tests share: the app's bundle, a navigation stack over a screen under
// test, a stored login, and the toast on screen.

#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/AppTest.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace mine_test {

inline nlohmann::json reply(int code, nlohmann::json data = nlohmann::json::object(), const char* msg = "成功")
{
    return { { "code", code }, { "msg", msg }, { "data", std::move(data) } };
}

class MineScreenTest : public AppTest {
protected:
    // A login as the login screens store it; its notices go out on the next turn.
    void logIn()
    {
        JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk-1" }, { "user_id", "10001" }, { "account", "wanjia2024" } });
        ui.pump();
    }

    std::size_t requestsTo(const std::string& path) { return env.server().requestsTo(path).size(); }

    // The newest toast's text, or "" when none shows.
    std::string toast()
    {
        const auto shown = ui.findAll<JOVBaseTipsView>();
        return shown.empty() ? std::string() : shown.back()->label().text();
    }

    template<typename Screen>
    Screen* top()
    {
        return dynamic_cast<Screen*>(stack ? stack->topViewController() : nullptr);
    }

    std::shared_ptr<platform::ui::NavigationController> stack;
    platform::testing::UiDriver ui { env };
};

} // namespace mine_test
