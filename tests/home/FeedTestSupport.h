#pragma once

// What the tests of the recommend feed share: the game tab booted with its feed first, the home
// index answered from a test's own JSON (or the demo server's fixtures) and the demo pictures served
// by the fake server.

#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVToolClass.h"
#include "home/JOVTabGameBaseView.h"
#include "home/JOVTabGameVC.h"
#include "platform/core/FileIO.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "server/DemoServer.h"
#include "server/areas/FeedArea.h"
#include "tests/support/AppTest.h"
#include "tests/support/QuietTabs.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

class FeedTest : public AppTest {
public:
    static constexpr char base[] = "http://box.example";

protected:
    FeedTest()
    {
        env.setBundleSettings({ { "VAROBASEURL", base }, { "CFBundleVersion", "7" } });
        // The consent was settled on an earlier launch: no prompt covers the feed.
        JOVToolClass::canShowNewFeature();
        JOVLoginInfoTools::saveUserAgreeTipsStatus("1");
        JOVLoginInfoTools::saveAPPBaseModelStatus("1");
        answerTabPagesEmpty(env.server());
        env.server().route("game/index", [this](const platform::testing::FakeRequest&) {
            return platform::testing::FakeReply::json(reply);
        });
    }

    // The demo server's home index for a content mode, with its addresses on the test's server.
    static nlohmann::json demoIndex(const std::string& model)
    {
        const demo::DemoServer demoServer { fixtures() };
        return demoServer.area<demo::FeedArea>().homeIndex(model, base);
    }

    // Serves the demo server's pictures (feed, game icons and article covers) at their addresses.
    void serveDemoPictures()
    {
        for (const char* folder : { "feed", "games", "articles" }) {
            for (const auto& file : std::filesystem::directory_iterator(fixtures() / "images" / folder)) {
                env.server().route("images/" + std::string(folder) + "/" + file.path().filename().string(),
                    platform::testing::FakeReply::bytes(platform::core::FileIO::read(file.path()).value_or(""), "image/png"));
            }
        }
    }

    void answer(nlohmann::json data) { reply = { { "code", 200 }, { "msg", "成功" }, { "data", std::move(data) } }; }

    JOVTabGameBaseView& boot()
    {
        game = std::make_shared<JOVTabGameVC>();
        ui.boot(std::make_shared<platform::ui::NavigationController>(game));
        ui.pump();
        feed = std::dynamic_pointer_cast<JOVTabGameBaseView>(game->pages().front());
        return *feed;
    }

    platform::ui::CollectionView& list() { return *feed->collectionView(); }
    std::size_t indexRequests() { return env.server().requestsTo("game/index").size(); }
    std::string topScreen() { return ui.topScreen() ? ui.topScreen()->className() : ""; }

    static std::filesystem::path fixtures() { return std::filesystem::path(GAMEBOX_SOURCE_DIR) / "server" / "fixtures"; }

    nlohmann::json reply = { { "code", 200 }, { "msg", "成功" }, { "data", nlohmann::json::object() } };
    std::shared_ptr<JOVTabGameVC> game;
    std::shared_ptr<JOVTabGameBaseView> feed;
    platform::testing::UiDriver ui { env };
};
