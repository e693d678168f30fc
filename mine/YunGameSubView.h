#pragma once

#include "foundation/net/NewestRequest.h"
#include "foundation/ui/JOVBaseView.h"
#include "foundation/ui/LoginBoundContent.h"
#include "mine/JOVMyGameListModel.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace platform::ui {
class Button;
class TableView;
} // namespace platform::ui

// "云游戏" of my games: the cloud games the user has played with the minutes played, "开始云游"
// opening a game's cloud page, a row its detail page. The page asks "User/my_cloud_game" as soon as
// it is made, and a successful reply replaces the list, when it answers the newest request; it has
// no delete mode. The games are the login's own: a change of login takes them away at once and asks
// the new login's list; with nobody logged in the page shows nothing, not even its empty row.
class YunGameSubView : public JOVBaseView {
public:
    static constexpr const char* listPath = "User/my_cloud_game";

    // Builds the page and sends its list request.
    static std::shared_ptr<YunGameSubView> initWithFrame(platform::ui::Rect frame);

    explicit YunGameSubView(platform::ui::Rect frame);
    std::string className() const override { return "YunGameSubView"; }

    std::shared_ptr<platform::ui::TableView> tableView;
    // The cloud games shown, in the reply's order.
    std::vector<JOVMyGameListModel> dataArr;

    void requestForkUserMyDownGame();
    // A successful reply: an array in "data" gives one game per element, anything else none.
    void setRequestDataWithData(const nlohmann::json& reply);
    // The list clear of a delete bar (YES) or to the page's bottom (NO), fetched again.
    void reloadViewWithType(bool isDelete);
    // "开始云游", its row in its tag; a tag outside the rows does nothing.
    void launcherYunGame(const platform::ui::Button& button);

    // The second line of a cloud row: the minutes played, or nothing when the server sent none.
    static std::string playedText(const JOVMyGameListModel& game);

private:
    void setMainView();
    void forgetTheLogin();

    NewestRequest m_requests;
    LoginBoundContent m_login { LoginBoundContent::Whose::theLogins, [this] { forgetTheLogin(); }, [this] { requestForkUserMyDownGame(); } };
};
