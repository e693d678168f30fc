#pragma once

#include "foundation/store/Text.h"
#include "foundation/ui/JOVBaseCell.h"

#include <functional>
#include <memory>

namespace platform::ui {
class Button;
class ImageView;
class Label;
}

struct JOVGameCouponModel;

// One row of a game's coupons: the coupon picture with face value, threshold, name, validity, scope,
// claims left and "领取" (or a dimmed, disabled "已领取"); or the empty list's "该游戏暂无代金券". Each
// subview is made on first access; each fill sets every one of them, so a reused row keeps nothing
// of what it showed before.
class JOVGameCouponCell : public JOVBaseCell {
public:
    static constexpr const char* reuseIdentifier = "JOVGameCouponCell";
    static constexpr const char* emptyText = "该游戏暂无代金券";
    static constexpr const char* backgroundImageName = "coupons_bg_use";

    // A tap on "领取", with the id of the coupon the row showed when it was filled.
    using ClaimAction = std::function<void(const Text& couponId)>;

    JOVGameCouponCell();
    std::string className() const override { return "JOVGameCouponCell"; }

    platform::ui::ImageView& baseImgView();
    platform::ui::Label& leftTopLab();
    platform::ui::Label& moneyLab();
    platform::ui::Label& limit_moneyLab();
    platform::ui::Label& coupon_nameLab();
    platform::ui::Label& timeLab();
    platform::ui::Button& receiveBtn();
    platform::ui::Label& limit_numLab();
    platform::ui::Label& coupon_gameLab();
    platform::ui::Label& emptyLab();

    // `row` becomes the button's tag.
    void showCoupon(const JOVGameCouponModel& coupon, int row, ClaimAction claim);
    void showEmpty();

private:
    std::shared_ptr<platform::ui::ImageView> m_baseImgView;
    std::shared_ptr<platform::ui::Label> m_leftTopLab;
    std::shared_ptr<platform::ui::Label> m_moneyLab;
    std::shared_ptr<platform::ui::Label> m_limit_moneyLab;
    std::shared_ptr<platform::ui::Label> m_coupon_nameLab;
    std::shared_ptr<platform::ui::Label> m_timeLab;
    std::shared_ptr<platform::ui::Button> m_receiveBtn;
    std::shared_ptr<platform::ui::Label> m_limit_numLab;
    std::shared_ptr<platform::ui::Label> m_coupon_gameLab;
    std::shared_ptr<platform::ui::Label> m_emptyLab;
    ClaimAction m_claim;
    Text m_couponId;
};
