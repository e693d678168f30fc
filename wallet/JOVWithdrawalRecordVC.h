#pragma once

#include "foundation/ui/JOVBaseViewController.h"
#include "foundation/ui/LoginBoundContent.h"
#include "foundation/ui/TablePager.h"
#include "wallet/JOVCashOutRecordModel.h"

#include <memory>
#include <vector>

namespace platform::ui {
class Label;
class TableView;
}

// The withdrawal records, "提现记录": the user's applications ten a page under a strip with the total
// paid out. Opened from the withdrawal form; rows only show, a tap changes nothing. The records are the
// login's own: a change of login takes the rows and the total away at once and asks the new login's
// page 1; with nobody logged in the screen shows no row. Main thread only.
class JOVWithdrawalRecordVC : public JOVBaseViewController {
public:
    static constexpr char listPath[] = "cash_out/cash_out_record";

    std::string className() const override { return "JOVWithdrawalRecordVC"; }

    std::shared_ptr<platform::ui::TableView> tableView;
    std::shared_ptr<platform::ui::Label> totalLab;
    std::vector<JOVCashOutRecordModel> dataArr;

    // The page asked for last.
    int page() const { return m_pager.page(); }

    void viewDidLoad() override;
    // Builds the strip and the table, asks page 1 and installs the pull controls.
    void setMainView();
    // A successful reply's "data"; page 1 replaces the list.
    void setRequestDataWithData(const nlohmann::json& data, bool replacesList);

private:
    void forgetTheLogin();

    TablePager m_pager { listPath, [this](const nlohmann::json& data, bool replacesList) { setRequestDataWithData(data, replacesList); } };
    // Made with the screen's views, which it empties.
    std::unique_ptr<LoginBoundContent> m_login;
};
