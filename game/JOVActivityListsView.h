#pragma once

#include "game/InformationListView.h"

// The activities of the information centre as a timeline of picture cards.
class JOVActivityListsView : public InformationListView {
public:
    // Builds the list and asks for its first page.
    static std::shared_ptr<JOVActivityListsView> initWithFrame(platform::ui::Rect frame);

    explicit JOVActivityListsView(platform::ui::Rect frame);
    std::string className() const override { return "JOVActivityListsView"; }

protected:
    double itemRowHeight() const override;
    std::shared_ptr<platform::ui::TableViewCell> cellForItem(platform::ui::TableView& table, int row) override;
    std::shared_ptr<platform::ui::TableViewCell> emptyCell(platform::ui::TableView& table) override;
};
