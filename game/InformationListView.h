#pragma once

#include "foundation/ui/TablePager.h"
#include "foundation/ui/JOVBaseView.h"
#include "game/JOVInfomationListModel.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class TableView;
class TableViewCell;
} // namespace platform::ui

// What the information centre's lists share: the articles of one category, ten a page, in a table
// paged by pulls (TablePager), whose failures say nothing; one empty row when there is nothing; the
// article page for a tapped article. A reply replaces the list on page 1 and extends it on a later
// page, by the page its request asked for. Main thread only.
class InformationListView : public JOVBaseView {
public:
    static constexpr char listPath[] = "article/articlelists";

    std::shared_ptr<platform::ui::TableView> tableView;
    // The articles shown, in server order.
    std::vector<JOVInfomationListModel> dataArr;

    // The page last asked for, from 1.
    int page() const { return m_pager ? m_pager->page() : 1; }
    // The ArticleCategory the list asks for.
    const std::string& category() const { return m_category; }

    // A successful reply's "data": the articles of one page, when it is a list.
    void setRequestDataWithData(const nlohmann::json& data, bool replacesList);

protected:
    explicit InformationListView(platform::ui::Rect frame);

    // Builds the table `tableTop` below the view's top and asks for page 1; called once by each list's
    // maker, once the view is shared.
    void startList(std::string category, double tableTop, platform::graphics::Color background);

    // The height of an article's row, and its row (`row` < dataArr.size()) or the empty row.
    virtual double itemRowHeight() const = 0;
    virtual std::shared_ptr<platform::ui::TableViewCell> cellForItem(platform::ui::TableView& table, int row) = 0;
    virtual std::shared_ptr<platform::ui::TableViewCell> emptyCell(platform::ui::TableView& table) = 0;

private:
    void didSelectRow(int row);

    std::string m_category;
    std::unique_ptr<TablePager> m_pager;
};
