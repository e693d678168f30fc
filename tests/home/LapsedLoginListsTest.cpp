#include "foundation/net/RequestHttpEngine.h"
#include "home/JOVTabGameBaseView.h"
#include "home/JOVTabGameRankBaseView.h"
#include "home/JOVTabGameRankListsView.h"
#include "home/JOVTabGameServer1ListView.h"
#include "home/JOVTabGameServer2ListView.h"
#include "home/JOVTabGameServerBaseView.h"
#include "home/ServerListType.h"
#include "platform/ui/Label.h"
#include "tests/home/GameListsTestSupport.h"
#include "tests/support/ShownToast.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using platform::testing::FakeReply;
using platform::testing::FakeRequest;
using ::testing::ElementsAre;

namespace {

constexpr char lapsedToken[] = "tk-lapsed";
constexpr char expiredMessage[] = "登录已过期，请重新登录";

// How the server meets the token it no longer knows.
enum class Server {
    // Only what needs a login says "1002"; the lists are anyone's and come as they are.
    answersListsToAnyone,
    // Every request that carries the token is answered "1002".
    refusesTheTokenEverywhere,
};

// Which reply the app meets first.
enum class Order { expiryFirst, listsFirst };

nlohmann::json gameEntry(const std::string& id)
{
    return { { "game_id", id }, { "relation_game_name", "游戏" + id }, { "game_name", "游戏" + id }, { "sdk_version", "2" },
        { "down_status", "1" } };
}

nlohmann::json serverEntry(const std::string& id)
{
    return { { "server_id", id }, { "game_id", "g" + id }, { "relation_game_name", "游戏" + id }, { "server_name", id + "服" },
        { "start_time", "12-13 10:00" }, { "down_status", "1" }, { "notice_status", "0" } };
}

// The app launched with a stored login whose token the server no longer knows (a restarted server, a
// token past its life): the game tab's lists go out under it while the server ends it.
class LapsedLoginListsTest : public GameListsTest {
protected:
    void answerAs(Server mode)
    {
        const auto refused = [mode](const FakeRequest& request) {
            return mode == Server::refusesTheTokenEverywhere && request.field("token") == lapsedToken;
        };
        const auto expired = FakeReply::json({ { "code", 1002 }, { "msg", expiredMessage } });
        env.server().route("game/index", [refused, expired](const FakeRequest& request) {
            return refused(request) ? expired : FakeReply::json(listReply({ { "hot", { gameEntry("1"), gameEntry("2") } } }));
        });
        env.server().route("game/rank_list", [refused, expired](const FakeRequest& request) {
            if (refused(request))
                return expired;
            // The fourth ranking has no games: its empty text shows.
            return FakeReply::json(listReply(request.field("type") == "4" ? nlohmann::json::array() : nlohmann::json::array({ gameEntry("7") })));
        });
        env.server().route("game/server_list", [refused, expired](const FakeRequest& request) {
            if (refused(request))
                return expired;
            if (request.field("type") == ServerListType::today)
                return FakeReply::json(listReply({ { { "time", "08:00" }, { "list", { serverEntry("1") } } } }));
            return FakeReply::json(listReply({ serverEntry("2"), serverEntry("3") }));
        });
        // What needs the login tells that it has lapsed.
        env.server().route(RequestHttpEngine::userInfoPath, [expired](const FakeRequest& request) {
            return request.hasField("token") ? expired : FakeReply::json({ { "code", 1002 }, { "msg", "请先登录" } });
        });
    }

    // Launches with the lapsed login stored and every reply held, then lets the replies in, in `order`.
    void launch(Order order)
    {
        JOVLoginInfoTools::saveUserLoginInfo({ { "token", lapsedToken }, { "user_id", "10001" }, { "account", "wanjia2024" } });
        env.server().setHoldsReplies(true);
        // The launch's own request for the user record, as the mine tab sends it.
        RequestHttpEngine::requestForkUserUserInfo();
        boot<JOVTabGameServerBaseView>("开服");
        ASSERT_TRUE(ui.tapText("排行"));
        ui.pump();
        ASSERT_FALSE(env.server().requestsTo("game/rank_list").empty());
        for (const auto& request : env.server().requests())
            ASSERT_EQ(request.field("token"), lapsedToken) << request.path;

        if (order == Order::expiryFirst) {
            env.server().deliverHeldReply(RequestHttpEngine::userInfoPath, 0);
            ui.pump();
        } else {
            // Every list's reply before the user record's, and what is asked again meanwhile.
            for (const char* path : { "game/index", "game/server_list", "game/rank_list" }) {
                while (env.server().heldReplyCount(path) > 0) {
                    env.server().deliverHeldReply(path, 0);
                    ui.pump();
                }
            }
        }
        // The rest, and whatever is asked again meanwhile.
        while (env.server().heldReplyCount() > 0) {
            env.server().deliverHeldReply(0);
            ui.pump();
        }
        env.server().setHoldsReplies(false);
    }

    template<typename Page>
    Page& pageOf()
    {
        for (const auto& page : game->pages()) {
            if (auto typed = std::dynamic_pointer_cast<Page>(page))
                return *typed;
        }
        ADD_FAILURE() << "no such page";
        std::abort();
    }

    // What the tab shows once every reply is in: rows, or the list's own empty text.
    void expectRowsOrEmptyText()
    {
        auto& feed = pageOf<JOVTabGameBaseView>();
        ASSERT_TRUE(feed.model());
        EXPECT_EQ(feed.model()->hot.size(), 2u) << "the recommend feed";

        auto& servers = pageOf<JOVTabGameServerBaseView>();
        auto& today = dynamic_cast<JOVTabGameServer1ListView&>(*servers.viewMutArr()[0]);
        EXPECT_EQ(today.itemsMutListArr().size(), 1u) << "today's servers";
        EXPECT_TRUE(today.emptyLab()->isHidden());
        for (std::size_t index = 1; index < servers.viewMutArr().size(); ++index) {
            auto& list = dynamic_cast<JOVTabGameServer2ListView&>(*servers.viewMutArr()[index]);
            EXPECT_EQ(list.records().size(), 2u) << "server list " << index;
            EXPECT_TRUE(list.emptyLab()->isHidden());
        }

        auto& ranks = pageOf<JOVTabGameRankBaseView>();
        ASSERT_EQ(ranks.viewMutArr().size(), 4u);
        for (std::size_t index = 0; index < 4; ++index) {
            auto& list = dynamic_cast<JOVTabGameRankListsView&>(*ranks.viewMutArr()[index]);
            const bool empty = index == 3;
            EXPECT_EQ(list.records().size(), empty ? 0u : 1u) << "ranking " << index;
            EXPECT_EQ(list.emptyLab()->isHidden(), !empty) << "ranking " << index;
        }
    }
};

} // namespace

// Whichever reply comes first, the one that says the login lapsed or a list's, every list of the game
// tab shows its rows or its empty text: a list whose reply came for the lapsed login, or said itself
// that the login lapsed, is asked again as anyone's. The user is told once that the login ended.
TEST_F(LapsedLoginListsTest, TheGameTabsListsShowTheirRowsWhicheverReplyComesFirst)
{
    for (const auto mode : { Server::answersListsToAnyone, Server::refusesTheTokenEverywhere }) {
        for (const auto order : { Order::expiryFirst, Order::listsFirst }) {
            SCOPED_TRACE(std::string(mode == Server::answersListsToAnyone ? "lists for anyone" : "1002 everywhere")
                + (order == Order::expiryFirst ? ", the 1002 first" : ", the lists first"));
            env.server().clearRequests();
            answerAs(mode);
            launch(order);
            EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
            expectRowsOrEmptyText();
            EXPECT_THAT(shownToasts(ui), ElementsAre(expiredMessage));
            // Whatever was asked again went as anyone's.
            for (const auto& request : env.server().requests()) {
                if (request.hasField("token")) {
                    EXPECT_EQ(request.field("token"), lapsedToken) << request.path;
                }
            }
            ui.advance(1.5);
        }
    }
}
