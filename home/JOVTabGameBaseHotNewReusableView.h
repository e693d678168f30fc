#pragma once

#include "home/FeedSectionType.h"
#include "platform/ui/CollectionReusableView.h"

#include <memory>

namespace platform::ui {
class Label;
}

// The header of the hot and the new games: the top of the section's white card with the section's
// title over a coloured bar and a line under it.
class JOVTabGameBaseHotNewReusableView : public platform::ui::CollectionReusableView {
public:
    JOVTabGameBaseHotNewReusableView();

    std::string className() const override { return "JOVTabGameBaseHotNewReusableView"; }

    // Colour and texts of the hot (3) or new (4) games; any other section changes nothing.
    void setTabGameBaseHotNewReusableViewWithData(FeedSectionType section);
    // Rounds the view's top corners, as the card's top edge.
    static void changeLabelStyle(platform::ui::View& view);

    const platform::ui::View& lineView() const { return *m_lineView; }
    const platform::ui::Label& titleLab() const { return *m_titleLab; }
    const platform::ui::Label& tipsLab() const { return *m_tipsLab; }

private:
    std::shared_ptr<platform::ui::View> m_lineView;
    std::shared_ptr<platform::ui::Label> m_titleLab;
    std::shared_ptr<platform::ui::Label> m_tipsLab;
};
