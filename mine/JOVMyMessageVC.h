#pragma once

#include "foundation/ui/JOVBaseViewController.h"
#include "foundation/ui/LoginBoundContent.h"
#include "mine/JOVMyMessageModel.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class TableView;
}

// The message centre: the notices the server keeps for the logged-in user, loaded once when the
// screen is built, as white cards on grey. A "1" message opens the coupons page, a "2" message the
// detail page of the game that the server names for the message's old game id. Opening refreshes the
// user record too, which redraws the unread marks elsewhere; the screen itself never marks a message
// read. Its opener checks the login. The messages are the login's own: a change of login takes them
// away at once and asks the new login's; with nobody logged in the screen shows no row.
class JOVMyMessageVC : public JOVBaseViewController {
public:
    static constexpr const char* listPath = "user/get_tip_lists";
    static constexpr const char* versionGamePath = "game/get_version_game_id";

    std::string className() const override { return "JOVMyMessageVC"; }

    std::shared_ptr<platform::ui::TableView> tableView;
    // The messages shown, in the server's order; every reply replaces them.
    std::vector<JOVMyMessageModel> dataMutArr;

    void viewDidLoad() override;

    void setMainView();
    void requestForkUserGetTipLists();
    // Any reply, success or not: a list in "data" gives one message per element, anything else none.
    void setRequestDataWithData(const nlohmann::json& reply);
    // A "2" message's tap: the server names the game to open.
    void requestForkGameGetVersionGameIDWithGame_id(const std::string& gameId);
    void setRequestDataWithGameIDData(const nlohmann::json& reply);

private:
    void didSelectRow(int row);
    void forgetTheLogin();

    // Made with the screen's views, which it empties.
    std::unique_ptr<LoginBoundContent> m_login;
};
