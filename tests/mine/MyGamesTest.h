#pragma once

// What the my-games tests share: games and days in the server's shape, the three lists answered, a
// navigation stack to push on, and a look at what a page shows.

#include "mine/JOVMyCollectionView.h"
#include "mine/JOVMyDownloadView.h"
#include "mine/YunGameSubView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "tests/mine/MineScreenTest.h"

#include <string>
#include <vector>

namespace my_games_test {

using mine_test::reply;

// A game of the lists; an empty `id` leaves "id" out.
inline nlohmann::json game(const std::string& id, const std::string& gameId, const std::string& name, nlohmann::json extra = {})
{
    nlohmann::json made = { { "game_id", gameId }, { "game_name", name }, { "icon", "" }, { "features", name + "的特色" } };
    if (!id.empty())
        made["id"] = id;
    if (extra.is_object())
        made.update(extra);
    return made;
}

inline nlohmann::json day(const std::string& date, nlohmann::json games)
{
    return { { "date", date }, { "list", std::move(games) } };
}

inline const nlohmann::json threeGames = nlohmann::json::array(
    { game("11", "1001", "剑侠风云"), game("12", "1002", "萌宠消消乐"), game("13", "1003", "三国霸业") });

inline const nlohmann::json twoDays = nlohmann::json::array({
    day("2024-06-18", nlohmann::json::array({ game("21", "1004", "仙灵奇缘"), game("22", "1005", "星际远征"), game("23", "1006", "天天钓鱼") })),
    day("2024-06-12", nlohmann::json::array({ game("24", "1007", "龙城传奇"), game("25", "1008", "江湖令") })),
});

class MyGamesTest : public mine_test::MineScreenTest {
protected:
    // The screen's openers check the login first.
    MyGamesTest()
    {
        logIn();
        env.server().route(YunGameSubView::listPath, platform::testing::FakeReply::json(reply(200, nlohmann::json::array())));
        env.server().route(JOVMyDownloadView::listPath, platform::testing::FakeReply::json(reply(200, threeGames)));
        env.server().route(JOVMyCollectionView::listPath, platform::testing::FakeReply::json(reply(200, twoDays)));
    }

    void answer(const char* path, const nlohmann::json& data)
    {
        env.server().route(path, platform::testing::FakeReply::json(reply(200, data)));
    }

    std::vector<std::string> sent(const char* path, const char* field)
    {
        std::vector<std::string> values;
        for (const auto& request : env.server().requestsTo(path))
            values.push_back(request.field(field));
        return values;
    }

    // The notices "kDELETEALLDATAInfoChange" posted so far, by their "index".
    std::vector<nlohmann::json> deleteAllNotices() const
    {
        std::vector<nlohmann::json> indexes;
        for (const auto& notice : platform::core::NotificationCenter::current().history()) {
            if (notice.name == MyGamesDeletablePage::kDELETEALLDATAInfoChange)
                indexes.push_back(notice.userInfo.value("index", nlohmann::json()));
        }
        return indexes;
    }
};

} // namespace my_games_test
