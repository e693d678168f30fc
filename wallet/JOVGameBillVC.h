#pragma once

#include "foundation/store/Text.h"
#include "foundation/ui/JOVBaseViewController.h"
#include "foundation/ui/LoginBoundContent.h"
#include "foundation/ui/TablePager.h"
#include "wallet/JOVGameBillListsModel.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class Label;
class TableView;
}

// The game bill, "游戏账单": the user's game payments ten a page under a strip with the total spent.
// Its opener checks the login. Rows only show. The bill is the login's own: a change of login takes
// the rows and the total away at once and asks the new login's page 1; with nobody logged in the
// screen shows no row. Main thread only.
class JOVGameBillVC : public JOVBaseViewController {
public:
    static constexpr char listPath[] = "user/myorder";
    static constexpr char totalColor[] = "#FF7E00";

    std::string className() const override { return "JOVGameBillVC"; }

    std::shared_ptr<platform::ui::Label> allConsumeLab;
    std::shared_ptr<platform::ui::TableView> tableView;
    std::vector<JOVGameBillListsModel> dataArr;

    // The page asked for last.
    int page() const { return m_pager.page(); }

    void viewDidLoad() override;
    // Builds the strip and the table, asks page 1 and installs the pull controls.
    void setMainView();
    // A successful reply's "data"; page 1 replaces the list.
    void setRequestDataWithData(const nlohmann::json& data, bool replacesList);

    // The total as the strip prints it: the number at the start of the text (leading blanks skipped;
    // 0 when there is none), read in double precision so that a money total keeps its cents, with
    // two decimals.
    static std::string totalWithTwoDecimals(const Text& total);

private:
    void showTotal(const Text& total);

    void forgetTheLogin();

    TablePager m_pager { listPath, [this](const nlohmann::json& data, bool replacesList) { setRequestDataWithData(data, replacesList); } };
    // Made with the screen's views, which it empties.
    std::unique_ptr<LoginBoundContent> m_login;
};
