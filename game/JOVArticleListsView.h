#pragma once

#include "game/InformationListView.h"

#include <string>

// The notices, news or guides of the information centre as rows with a cover.
class JOVArticleListsView : public InformationListView {
public:
    // Builds the list for `articleType` ("1" notices, "2" news, "3" guides) and asks for its first page.
    static std::shared_ptr<JOVArticleListsView> initWithFrame(platform::ui::Rect frame, std::string articleType);

    JOVArticleListsView(platform::ui::Rect frame, std::string articleType);
    std::string className() const override { return "JOVArticleListsView"; }

    const std::string& articleType() const { return m_articleType; }

protected:
    double itemRowHeight() const override;
    std::shared_ptr<platform::ui::TableViewCell> cellForItem(platform::ui::TableView& table, int row) override;
    std::shared_ptr<platform::ui::TableViewCell> emptyCell(platform::ui::TableView& table) override;

private:
    std::string m_articleType;
};
