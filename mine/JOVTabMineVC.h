#pragma once

#include "foundation/net/OneRequestAtATime.h"
#include "foundation/store/BaseUserInfomation.h"
#include "foundation/ui/JOVTabBaseViewController.h"
#include "web/WkWebViewType.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class Button;
class ImageView;
class Label;
} // namespace platform::ui

// The three columns of the balance card, in their order on it.
enum MineBalanceTag {
    MineBalanceTagPTB = 0,
    MineBalanceTagBind = 1,
    MineBalanceTagPoint = 2,
};

// The entries of the function grid; a cell's button carries its entry's tag.
enum MineFunTag {
    MineFunTagCoupon = 3,
    MineFunTagInvite = 4,
    MineFunTagPrize = 5,
    MineFunTagAccount = 6,
    MineFunTagBack = 7,
    MineFunTagMessage = 8,
    MineFunTagService = 9,
    MineFunTagGame = 10,
    MineFunTagGift = 11,
    MineFunTagBill = 12,
    MineFunTagFeedback = 13,
};

// The mine tab's root, the user's way into the account, the wallet and the user centre's pages. On
// one fixed layout: the header (avatar with "登录" and "注册", or the nickname, account, phone, VIP
// badge and member-card icon over a settings row), the member-card panel, the balance card with its
// VIP strip, and the function grid "玩家服务" / "更多服务".
//
// The feature switches read when the view is built decide once which panels exist; every redraw reads
// the token, the user record and the switches afresh and touches only what was built. The tab sends
// one request of its own, "user/is_ban" before registration; the user record is refreshed by the base
// at each appearance. Every entry but the customer-service page, the registration and the settings row
// asks for a login first. Main thread only.
class JOVTabMineVC : public JOVTabBaseViewController {
public:
    static constexpr const char* isBanPath = "user/is_ban";

    std::string className() const override { return "JOVTabMineVC"; }

    // The views the redraw fills. Those of a panel that the switches left out stay unset.
    std::shared_ptr<platform::ui::ImageView> headImgView;
    std::shared_ptr<platform::ui::Button> loginBtn;
    std::shared_ptr<platform::ui::Button> registerBtn;
    // The divider between "登录" and "注册" (the tab has no title bar, so the base's bar line stays
    // unset).
    std::shared_ptr<platform::ui::View> lineView;
    std::shared_ptr<platform::ui::Label> nicknameLab;
    std::shared_ptr<platform::ui::ImageView> mcardCardImgView;
    std::shared_ptr<platform::ui::ImageView> vip_levelImgView;
    std::shared_ptr<platform::ui::Label> vip_levelLab;
    std::shared_ptr<platform::ui::Label> accountLab;
    std::shared_ptr<platform::ui::Label> phoneLab;
    std::shared_ptr<platform::ui::ImageView> arrowImgView;
    std::shared_ptr<platform::ui::Label> ptbLab;
    std::shared_ptr<platform::ui::Label> bindLab;
    std::shared_ptr<platform::ui::Label> pointLab;
    std::shared_ptr<platform::ui::Label> vipLab;
    std::shared_ptr<platform::ui::Label> cardNameLab;
    std::shared_ptr<platform::ui::Label> timeLab;
    std::shared_ptr<platform::ui::Button> payBtn;
    // The red dot on "消息中心".
    std::shared_ptr<platform::ui::View> pointView;
    // The member-card panel's height, in points.
    double vipViewH { 0 };

    void viewDidLoad() override;

    // The one-time build, in this order: the header, the balance card, the member-card panel, the grid.
    void setMainView();
    void setPTBMainViewWithImg(const std::shared_ptr<platform::ui::ImageView>& headerImage);
    void setVIPCardViewWithView(const std::shared_ptr<platform::ui::ImageView>& headerImage);
    void setFunMainViewWithView(const std::shared_ptr<platform::ui::View>& balanceCard);
    void setFunViewWithBaseView(platform::ui::View& section, const std::string& title, const std::vector<std::string>& titles);

    // Redraws every built view from the token, the user record and the switches.
    void setMainViewInfo();

    // A login stored or removed: only a redraw (the tab roots' default asks for the user record).
    void statuskCenterUserInfoChange(const platform::core::Notification&) override;
    // The user record was saved.
    void statusCenterUserInfoChange(const platform::core::Notification&) override;

    // "登录" (tag 0) opens the login screen; "注册" asks "user/is_ban" first.
    void clickLoginBtn(const platform::ui::Button& button);
    void requestForkUserChecIsBan();
    // The account settings, only while logged in; without a login nothing happens.
    void clickSetBtn();
    // Behind the login gate: a balance column's target, the point-mall tasks, the member-card page.
    void clickRechargeBtn(const platform::ui::Button& button);
    void clickVIPBtn();
    void clickPayBtn();
    // A grid cell: "我的客服" at once, every other entry behind the login gate; other tags nothing.
    void clickFunBtn(const platform::ui::Button& button);

    // The built panels, for what looks at the layout.
    const std::shared_ptr<platform::ui::ImageView>& headerImgView() const { return m_headerImgView; }
    const std::shared_ptr<platform::ui::View>& balanceCardView() const { return m_balanceCardView; }
    // Unset while the member card's switch was off at the build.
    const std::shared_ptr<platform::ui::ImageView>& vipCardView() const { return m_vipCardView; }
    const std::shared_ptr<platform::ui::Button>& setBtn() const { return m_setBtn; }
    // "玩家服务" and "更多服务".
    const std::vector<std::shared_ptr<platform::ui::View>>& funSectionViews() const { return m_funSectionViews; }

private:
    // True when logged in; otherwise opens the login screen and answers false.
    bool passesLoginGate();
    void push(std::shared_ptr<platform::ui::ViewController> screen);
    void pushWebPage(WkWebViewType type);
    void setAvatar(const Text& address);
    void setMemberCard(const BaseUserInfomation& user, bool loggedIn);
    void setVipBadge(const Text& level);
    void setBalances(const BaseUserInfomation& user);

    std::shared_ptr<platform::ui::ImageView> m_headerImgView;
    std::shared_ptr<platform::ui::Button> m_setBtn;
    std::shared_ptr<platform::ui::View> m_balanceCardView;
    std::shared_ptr<platform::ui::ImageView> m_vipCardView;
    std::vector<std::shared_ptr<platform::ui::View>> m_funSectionViews;
    OneRequestAtATime m_isBanRequest;
};
