#pragma once

#include "mine/JOVMyGameListModel.h"
#include "mine/MyGamesDeletablePage.h"

#include <memory>
#include <vector>

namespace platform::ui {
class TableView;
}

// "最近在玩" of my games: the games the server records as recently played, a tap opening a game's
// detail page (in delete mode too); in delete mode a choice mark per row and the bar to delete the
// chosen ones. The page asks "user/my_down_game" as soon as it is made.
class JOVMyDownloadView : public MyGamesDeletablePage {
public:
    static constexpr const char* listPath = "user/my_down_game";
    static constexpr const char* deletePath = "user/delete_down_game";

    // Builds the page and sends its first list request.
    static std::shared_ptr<JOVMyDownloadView> initWithFrame(platform::ui::Rect frame);

    explicit JOVMyDownloadView(platform::ui::Rect frame);
    std::string className() const override { return "JOVMyDownloadView"; }

    std::shared_ptr<platform::ui::TableView> tableView;
    // The games shown, in the reply's order.
    std::vector<JOVMyGameListModel> dataArr;

    void requestForkUserMyDownGame() { requestList(); }
    // Any reply: an array in "data" gives one game per element, anything else none; nothing chosen.
    void setRequestDataWithData(const nlohmann::json& reply) override;
    // A row's choice mark, its row in its tag; a tag outside the rows does nothing.
    void clickChooseBtn(platform::ui::Button& button);

private:
    void setMainView();
    void placeListForDeleteMode(bool isDelete) override;
    std::vector<std::vector<Text>> recordIds() const override;
    void reloadList() override;
};
