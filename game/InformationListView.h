#pragma once

#include "foundation/net/PageCursor.h"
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
// with a pull-down header that fades in with the pull and a pull-up footer; one empty row when there
// is nothing; the article page for a tapped article.
//
// Pages follow the cursor: the pull-down asks for page 1 again and drops whatever earlier request is
// still on its way; the pull-up asks for the page after the last one shown, so after a failure it asks
// for the same page again. Both controls close as soon as their request is out. A failed reply changes
// nothing and says nothing; a successful one replaces the list on page 1 and extends it on a later
// page, by the page its request asked for. Main thread only.
class InformationListView : public JOVBaseView {
public:
    static constexpr char listPath[] = "article/articlelists";

    std::shared_ptr<platform::ui::TableView> tableView;
    // The articles shown, in server order.
    std::vector<JOVInfomationListModel> dataArr;

    // The page last asked for, from 1.
    int page() const { return m_page; }
    // The ArticleCategory the list asks for.
    const std::string& category() const { return m_category; }

    void requestForkArticleArticlelists(const PageCursor::Request& request);
    void setRequestDataWithData(const nlohmann::json& reply, const PageCursor::Request& request);
    // The pull-down and the pull-up.
    void reloadFirstPage();
    void loadMore();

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

    PageCursor m_cursor;
    std::string m_category;
    int m_page { 1 };
};
