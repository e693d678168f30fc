#pragma once

#include "foundation/net/ActionAwaitingRecord.h"
#include "foundation/ui/JOVBaseView.h"
#include "game/JOVGameDetailModel.h"

#include <memory>
#include <vector>

namespace platform::ui {
class Button;
class ImageView;
class Label;
class ScrollView;
} // namespace platform::ui

// The top of a game's detail page, above its tabs: a white card with the game's icon, name, up to
// three coloured tags, a line of type, players or downloads and size, and the score; under it the
// discount and coupon entrances, a strip of screenshots and, for a game that has one, the entry to
// its VIP table. The page fills it from each detail reply; every fill rebuilds the screenshots and
// entrances, so the refills of one game leave one set of each.
//
// The entrances open the rebate page (without a login when the switch "discount_entry" is on) or the
// coupon page (behind the login); a screenshot opens the viewer at itself; the VIP entry opens the
// VIP table. Main thread only.
class JOVGameDetailHeaderView : public JOVBaseView {
public:
    static constexpr int tagSlotCount = 3;
    enum EntranceTag { discountTag = 0, couponTag = 1 };

    explicit JOVGameDetailHeaderView(platform::ui::Rect frame);
    std::string className() const override { return "JOVGameDetailHeaderView"; }

    void setGameDetailHeadViewWithData(const JOVGameDetailModel& model);
    const JOVGameDetailModel& model() const { return m_model; }

    std::shared_ptr<platform::ui::ImageView> iconImgView;
    std::shared_ptr<platform::ui::Label> game_nameLab;
    std::shared_ptr<platform::ui::Label> tag_name1Lab;
    std::shared_ptr<platform::ui::Label> tag_name2Lab;
    std::shared_ptr<platform::ui::Label> tag_name3Lab;
    std::shared_ptr<platform::ui::Label> game_type_nameLab;
    std::shared_ptr<platform::ui::Label> game_scoreLab;
    std::shared_ptr<platform::ui::ScrollView> screenScrollView;
    std::shared_ptr<platform::ui::View> vipBaseView;
    std::shared_ptr<platform::ui::Button> vipBtn;

    // The white card, the screenshot slots in the strip now, and the entrances shown now (null while not).
    platform::ui::View& baseView() const { return *m_baseView; }
    const std::vector<std::shared_ptr<platform::ui::Button>>& imgViewMutArr() const { return m_imgViewMutArr; }
    const std::shared_ptr<platform::ui::Button>& discBtn() const { return m_discBtn; }
    const std::shared_ptr<platform::ui::Button>& couponBtn() const { return m_couponBtn; }

    // Gives a tag slot its look: white text on `color`, rounded, centred.
    static void setTagLabel(platform::ui::Label& label, platform::graphics::Color color);
    // Rebuilds the screenshot slots from the record.
    void setScreenScrollView();
    // Rebuilds the discount and coupon entrances from the record.
    void addDiscAndCouponView();

    void clickFunBtn(platform::ui::Button& sender);
    void clickVIPBtn();
    void clickImgBtn(platform::ui::Button& sender);

private:
    void setMainView();
    // Shows the tags that fit beside the score, cutting the first that overflows.
    void setTagLabels();
    std::shared_ptr<platform::ui::Button> makeEntrance(EntranceTag tag, const std::string& imageName);
    // The rebate page (without a login), or the coupon page after the login check.
    void openEntrance(bool rebatePage);

    JOVGameDetailModel m_model;
    std::shared_ptr<platform::ui::View> m_shadowView;
    std::shared_ptr<platform::ui::View> m_baseView;
    std::shared_ptr<platform::ui::Label> m_scoreCaptionLab;
    std::vector<std::shared_ptr<platform::ui::Button>> m_imgViewMutArr;
    std::shared_ptr<platform::ui::Button> m_discBtn;
    std::shared_ptr<platform::ui::Button> m_couponBtn;
    bool m_isShowDiscBotton { true };
    bool m_isShowCouponBotton { true };
    // The discount entrance's tap, while the switches it needs are on their way.
    ActionAwaitingRecord m_switchesWait;
};
