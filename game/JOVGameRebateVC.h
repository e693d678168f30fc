#pragma once

#include "foundation/ui/JOVBaseViewController.h"
#include "game/JOVGameRebateModel.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class TableView;
class TableViewCell;
} // namespace platform::ui

// A game's page "折扣返利": its recharge rebate, recharge discount and bound-coin discount, each a
// titled section of one line per offer, built from the first element of each of the server's lists;
// "该游戏暂无福利" when there is nothing to show. It loads once, when built, and only displays.
// Main thread only.
class JOVGameRebateVC : public JOVBaseViewController {
public:
    static constexpr char rebateTitle[] = "充值返利";
    static constexpr char welfareTitle[] = "充值折扣";
    static constexpr char balanceTitle[] = "绑币折扣";

    std::string className() const override { return "JOVGameRebateVC"; }

    const std::string& game_id() const { return m_gameId; }
    void setGame_id(std::string gameId) { m_gameId = std::move(gameId); }

    // The record of the last reply, and the sections built from it: their titles, and for each its
    // rows' keys ("status" for a flat rebate, a threshold of a tiered one, "first_discount",
    // "continue_discount").
    const JOVGameRebateModel& model() const { return m_model; }
    const std::vector<std::string>& sectionArr() const { return m_sectionArr; }
    const std::vector<std::vector<std::string>>& rowsArr() const { return m_rowsArr; }

    std::shared_ptr<platform::ui::TableView> tableView;

    void viewDidLoad() override;
    void setMainView();
    void requestForkGameGetGameWelfare();
    // Any reply, whatever its code: one that says nothing readable leaves no section.
    void setRequestDataWithData(const nlohmann::json& reply);

    // What the row at `row` of section `section` says.
    std::string rowText(std::size_t section, std::size_t row) const;

private:
    std::shared_ptr<platform::ui::View> sectionHeader(int section) const;
    std::shared_ptr<platform::ui::View> sectionFooter(int section) const;
    std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& table, int section, int row) const;

    std::string m_gameId;
    JOVGameRebateModel m_model;
    std::vector<std::string> m_sectionArr;
    std::vector<std::vector<std::string>> m_rowsArr;
};
