#pragma once

#include "foundation/ui/JOVBaseView.h"
#include "game/JOVGameDetailModel.h"

// The header of a game's detail page, above its tabs. For now a blank white card over the page's
// gradient that keeps the record it is given; the icon, name, tags, score, screenshots and the VIP,
// discount and coupon entries come with the header's own screen work.
class JOVGameDetailHeaderView : public JOVBaseView {
public:
    explicit JOVGameDetailHeaderView(platform::ui::Rect frame);
    std::string className() const override { return "JOVGameDetailHeaderView"; }

    void setGameDetailHeadViewWithData(const JOVGameDetailModel& model);
    const JOVGameDetailModel& model() const { return m_model; }

    void layoutSubviews() override;

private:
    JOVGameDetailModel m_model;
    std::shared_ptr<platform::ui::View> m_card;
};
