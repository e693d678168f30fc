#pragma once

#include "foundation/net/NewestRequest.h"
#include "foundation/ui/JOVBaseView.h"
#include "home/JOVCategoryListModel.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class TableView;
}

// The left column of the categories page: "全部", then the server's categories ("game/category_list",
// asked when built and when the content mode changes, used whatever the reply's code). A tap tells the
// owner the category's id and moves the highlight; a new list keeps the highlighted index. Only the
// reply to the newest request is used.
class JOVTabGameClassifyLeftListView : public JOVBaseView {
public:
    static constexpr char listPath[] = "game/category_list";
    static constexpr char allName[] = "全部";

    explicit JOVTabGameClassifyLeftListView(platform::ui::Rect frame = {});
    std::string className() const override { return "JOVTabGameClassifyLeftListView"; }

    std::shared_ptr<platform::ui::TableView> tableView;
    std::vector<JOVCategoryListModel> dataArr;
    std::int64_t selected { 0 };
    std::function<void(const std::string& categoryId)> block;

    void requestForkGameCategoryList();
    void setkGameCategoryListDataWithData(const nlohmann::json& reply);
    void statuskCenterModelInfoChange(const platform::core::Notification&) override;

private:
    void didSelectRow(int row);

    NewestRequest m_requests;
    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};
