#pragma once

// What the video screens' tests share: feed records in the server's shape, the app's tab bar in small
// with a plain root on each tab, the recording player that the screens' wrapper made, and the toast.

#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/testing/PixelCount.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "tests/support/AppTest.h"
#include "video/JOVVideoListsModel.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace video_test {

inline nlohmann::json reply(int code, nlohmann::json data = nlohmann::json::object(), const char* msg = "成功")
{
    return { { "code", code }, { "msg", msg }, { "data", std::move(data) } };
}

// One feed video as "game/video_list" lists it; tests change it field by field.
inline nlohmann::json video(const std::string& gameId)
{
    return { { "game_id", gameId }, { "game_name", "游戏" + gameId }, { "game_type_name", "角色扮演" },
        { "server_name", "1服" }, { "server_time", "今日10:00" }, { "sdk_version", "2" }, { "follow_status", "0" },
        { "follow_num", "10" }, { "comment_num", "5" }, { "icon", "" }, { "video_cover", "" },
        { "video_url", "http://127.0.0.1/videos/" + gameId + ".webm" }, { "tag_name", { "仙侠" } },
        { "comment", { "第一条", "第二条" } } };
}

inline JOVVideoListsModel record(const std::string& gameId)
{
    return JsonRecord::read<JOVVideoListsModel>(video(gameId));
}

// `count` records of the games 1001, 1002, ... in order.
inline std::vector<JOVVideoListsModel> records(int count, int firstGame = 1001)
{
    std::vector<JOVVideoListsModel> list;
    for (int game = firstGame; game < firstGame + count; ++game)
        list.push_back(record(std::to_string(game)));
    return list;
}

inline nlohmann::json videos(int count, int firstGame = 1001)
{
    auto list = nlohmann::json::array();
    for (int game = firstGame; game < firstGame + count; ++game)
        list.push_back(video(std::to_string(game)));
    return list;
}

// Whether `area` of a screenshot shows marks of `ink` on a dark ground: some of its points show the
// ink, and most show about black.
inline ::testing::AssertionResult inkOnDark(const platform::graphics::Bitmap& shot, platform::graphics::Rect area, platform::graphics::Color ink)
{
    const int inked = platform::testing::pixelsNear(shot, area, ink, 0.12);
    const int dark = platform::testing::pixelsNear(shot, area, platform::graphics::Color::black(), 0.2);
    const int points = static_cast<int>(area.width()) * static_cast<int>(area.height());
    if (inked > 0 && dark > points / 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << inked << " points of ink and " << dark << " dark of " << points;
}

class VideoScreenTest : public AppTest {
protected:
    VideoScreenTest()
    {
        // As the video tab's stack: no bar, the screen under the whole window.
        firstTab->setNavigationBarHidden(true, false);
        tabs->setViewControllers({ firstTab, secondTab });
        ui.boot(tabs);
    }

    static void logIn() { JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk-1" }, { "user_id", "10001" } }); }

    // The player the screen's wrapper made; it lives as long as the wrapper.
    platform::testing::RecordingVideoPlayer& player()
    {
        auto made = env.videoPlayers().lastPlayer();
        if (!made)
            throw std::logic_error("no video player was made");
        return *made;
    }

    // The newest toast's text, or "" when none shows.
    std::string toast()
    {
        const auto shown = ui.findAll<JOVBaseTipsView>();
        return shown.empty() ? std::string() : shown.back()->label().text();
    }

    // Puts `view` over the first tab's screen, as a screen would hold it.
    template<typename View>
    std::shared_ptr<View> show(std::shared_ptr<View> view)
    {
        firstTab->topViewController()->view()->addSubview(view);
        ui.pump();
        return view;
    }

    std::shared_ptr<platform::ui::NavigationController> firstTab
        = std::make_shared<platform::ui::NavigationController>(std::make_shared<platform::ui::ViewController>());
    std::shared_ptr<platform::ui::NavigationController> secondTab
        = std::make_shared<platform::ui::NavigationController>(std::make_shared<platform::ui::ViewController>());
    std::shared_ptr<platform::ui::TabBarController> tabs = std::make_shared<platform::ui::TabBarController>();
    platform::testing::UiDriver ui { env };
};

} // namespace video_test
