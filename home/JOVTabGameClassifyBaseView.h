#pragma once

#include "foundation/net/PageCursor.h"
#include "foundation/ui/JOVBaseView.h"
#include "home/JOVTabGameCategoryModel.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class Label;
class TableView;
} // namespace platform::ui

class JOVTabGameClassifyLeftListView;

// The game tab's "分类" page: the categories on the left, the chosen category's games on the right,
// ten a page from "game/category_game_list", with pull-down (page 1) and pull-up (the next page). A
// category tap and a content-mode change start the list over at page 1. A failed reply shows its
// message; on page 1 it also empties the list, so "暂无游戏" shows over the list, which stays to be
// pulled down.
//
// A reply counts only while no newer page 1 was asked for (a pull-up's page never lands on another
// category's list), a page is appended once, and a failed pull-up leaves the next pull-up asking for
// the same page. Another category empties the list at once: its games show when they come.
class JOVTabGameClassifyBaseView : public JOVBaseView {
public:
    static constexpr char listPath[] = "game/category_game_list";
    static constexpr char emptyText[] = "暂无游戏";

    explicit JOVTabGameClassifyBaseView(platform::ui::Rect frame = {});
    std::string className() const override { return "JOVTabGameClassifyBaseView"; }

    std::shared_ptr<JOVTabGameClassifyLeftListView> leftListView;
    std::shared_ptr<platform::ui::TableView> tableView;
    std::shared_ptr<platform::ui::Label> emptyLab;
    std::vector<JOVTabGameCategoryModel> dataArr;
    std::string category_id { "0" };

    // Asks for `request`'s page of the current category.
    void requestForkGameCategoryGameList(const PageCursor::Request& request);
    void setRequestDataWithData(const nlohmann::json& reply, const PageCursor::Request& request);

    void statuskCenterModelInfoChange(const platform::core::Notification&) override;

private:
    void setMainView();
    void didSelectRow(int row);

    PageCursor m_cursor;
    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};
