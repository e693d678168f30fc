#pragma once

#include "foundation/net/NewestRequest.h"
#include "foundation/ui/JOVBaseViewController.h"
#include "foundation/ui/LoginBoundContent.h"
#include "wallet/JOVBindBalanceModel.h"
#include "wallet/JOVCashOutSetModel.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform::ui {
class Button;
class Label;
class TableView;
}

// The balance screen: platform coins and bound coins on two pages under the title buttons "平台币"
// and "绑币" in the bar. The platform-coin page shows the stored balance with "充值" and, once the
// withdrawal settings allow it, "提现"; the bound-coin page lists the coins bound to single games.
// Every appearance refreshes the user record, and every saved user record shows its balance and
// asks the bound coins again; only the reply to the newest list request is shown. Its opener checks
// the login and sets the index before the push. Balances and settings are the login's own: a change of
// login clears the balance, the bound coins and "提现" at once and asks the new login's; with nobody
// logged in the screen shows no balance and no row. Main thread only.
class JOVBalanecVC : public JOVBaseViewController {
public:
    // Title button i carries the tag firstTitleTag + i.
    static constexpr int firstTitleTag = 10;
    static constexpr const char* settingsPath = JOVCashOutSetModel::requestPath;
    static constexpr char bindListPath[] = "user/bind_list";

    std::string className() const override { return "JOVBalanecVC"; }

    // 0 platform coins, 1 bound coins; set before the screen loads.
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

    // The withdrawal settings of the last accepted reply; none until then.
    const std::optional<JOVCashOutSetModel>& model() const { return m_model; }
    void setModel(std::optional<JOVCashOutSetModel> model) { m_model = std::move(model); }

    // The selected title button.
    std::shared_ptr<platform::ui::Button> selectBtn;
    // The title buttons' underlines, in button order.
    std::vector<std::shared_ptr<platform::ui::View>> lineMutArr;
    std::shared_ptr<platform::ui::View> ptbBaseView;
    std::shared_ptr<platform::ui::Label> balanceLab;
    std::shared_ptr<platform::ui::Button> rechargeBtn;
    std::shared_ptr<platform::ui::Button> withdrawBtn;
    std::shared_ptr<platform::ui::TableView> tableView;
    // None until the first accepted list reply.
    std::optional<std::vector<JOVBindBalanceModel>> dataArr;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void statusCenterUserInfoChange(const platform::core::Notification&) override;

    void setMainView();
    void clickTitleTypeBtn(platform::ui::Button& button);
    void clickRechargeBtn();
    void clickWithdrawBtn();
    void requestForkUserBindList();
    void requestForkCashOutSet();
    void setRequestDataWithData(const nlohmann::json& reply);
    void setRequestCashOutDataWithData(const nlohmann::json& reply);

    const std::vector<std::shared_ptr<platform::ui::Button>>& titleButtons() const { return m_titleButtons; }

private:
    void setPTBbBaseView();
    void setBindBaseView();
    void showStoredBalance();
    void forgetTheLogin();
    void askForTheLogin();

    int m_index { 0 };
    std::optional<JOVCashOutSetModel> m_model;
    std::vector<std::shared_ptr<platform::ui::Button>> m_titleButtons;
    NewestRequest m_bindListRequests;
    // Made with the screen's views, which it empties.
    std::unique_ptr<LoginBoundContent> m_login;
};
