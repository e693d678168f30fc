#pragma once

// What the tests of the game tab's discount, category and search pages share: a navigation stack
// booted on a plain root, where a page is placed as the game tab places it and pushes its screens,
// the replies in the server's shape, and the toast on screen.

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "tests/support/AppTest.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace discovery_test {

inline nlohmann::json okReply(nlohmann::json data)
{
    return { { "code", 200 }, { "msg", "成功" }, { "data", std::move(data) } };
}

class DiscoveryTest : public AppTest {
protected:
    DiscoveryTest() { ui.boot(navigation); }

    // A page of the game tab's pager, on the stack's root screen.
    template<typename Page>
    std::shared_ptr<Page> place()
    {
        const double height = 812 - 88 - (44 + design::h(130)) - design::h(100);
        auto page = platform::ui::View::make<Page>(platform::ui::Rect { 0, 0, 375, height });
        root->view()->addSubview(page);
        ui.pump();
        return page;
    }

    void answer(const std::string& path, const nlohmann::json& body)
    {
        env.server().route(path, platform::testing::FakeReply::json(body));
    }
    std::size_t requestsTo(const std::string& path) { return env.server().requestsTo(path).size(); }
    std::string lastField(const std::string& path, const std::string& name)
    {
        const auto* request = env.server().lastRequestTo(path);
        return request ? request->field(name) : "<none>";
    }

    // The newest toast's text, or "" when none shows.
    std::string toast()
    {
        const auto shown = ui.findAll<JOVBaseTipsView>();
        return shown.empty() ? std::string() : shown.back()->label().text();
    }
    std::string topScreen() { return ui.topScreen() ? ui.topScreen()->className() : ""; }

    std::shared_ptr<platform::ui::ViewController> root = std::make_shared<platform::ui::ViewController>();
    std::shared_ptr<platform::ui::NavigationController> navigation = std::make_shared<platform::ui::NavigationController>(root);
    platform::testing::UiDriver ui { env };
};

} // namespace discovery_test
