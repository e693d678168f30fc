#pragma once

// What the tests of the open-server and ranking pages share: the game tab booted with both pages
// among its sub-tabs, the lists' replies answered from each test's own JSON by type and page, and a
// look at what a page shows.

#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVToolClass.h"
#include "home/JOVTabGameVC.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/AppTest.h"
#include "tests/support/QuietTabs.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>

class GameListsTest : public AppTest {
protected:
    GameListsTest()
    {
        env.setBundleSettings({ { "VAROBASEURL", "http://box.example" }, { "CFBundleVersion", "7" } });
        JOVToolClass::canShowNewFeature();
        JOVLoginInfoTools::saveUserAgreeTipsStatus("1");
        JOVLoginInfoTools::saveAPPBaseModelStatus("1");
        JOVLoginInfoTools::savekGameGetModel({ { "model", "1" }, { "server_show", "1" }, { "rank_show", "1" } });
        answerTabPagesEmpty(env.server());
        // Unanswered lists are empty; a test answers its own by "type" and "page".
        for (const char* path : { "game/server_list", "game/rank_list" }) {
            env.server().route(path, [this, path = std::string(path)](const platform::testing::FakeRequest& request) {
                const auto found = replies.find(path + " " + request.field("type") + " " + request.field("page"));
                return found != replies.end() ? found->second : platform::testing::FakeReply::json(listReply(nlohmann::json::array()));
            });
        }
        env.server().route("game/getdetail", platform::testing::FakeReply::json({ { "code", 200 }, { "data", { { "game_id", "1" } } } }));
    }

    static nlohmann::json listReply(nlohmann::json data) { return { { "code", 200 }, { "msg", "成功" }, { "data", std::move(data) } }; }

    // Answers the list of `path` ("game/server_list" or "game/rank_list") of that type and page.
    void answer(const std::string& path, const std::string& type, const std::string& page, nlohmann::json data)
    {
        replies[path + " " + type + " " + page] = platform::testing::FakeReply::json(listReply(std::move(data)));
    }
    void answerWith(const std::string& path, const std::string& type, const std::string& page, platform::testing::FakeReply reply)
    {
        replies[path + " " + type + " " + page] = std::move(reply);
    }

    // The game tab with the page of `title` ("开服" or "排行") shown.
    template<typename Page>
    Page& boot(const std::string& title)
    {
        game = std::make_shared<JOVTabGameVC>();
        ui.boot(std::make_shared<platform::ui::NavigationController>(game));
        ui.pump();
        EXPECT_TRUE(ui.tapText(title));
        ui.pump();
        for (const auto& page : game->pages()) {
            if (auto typed = std::dynamic_pointer_cast<Page>(page))
                return *typed;
        }
        ADD_FAILURE() << "no page " << title;
        std::abort();
    }

    std::vector<std::string> sent(const std::string& path, const std::string& field)
    {
        std::vector<std::string> values;
        for (const auto& request : env.server().requestsTo(path))
            values.push_back(request.field(field));
        return values;
    }

    std::string topScreen() { return ui.topScreen() ? ui.topScreen()->className() : ""; }

    // Taps what a finger would find at the middle of the view.
    ::testing::AssertionResult tapView(platform::ui::View& view) { return ui.tap(view); }

    std::map<std::string, platform::testing::FakeReply> replies;
    std::shared_ptr<JOVTabGameVC> game;
    platform::testing::UiDriver ui { env };
};
