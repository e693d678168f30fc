#pragma once

#include "foundation/net/NewestRequest.h"
#include "foundation/net/OneRequestPerItem.h"
#include "foundation/store/Text.h"
#include "foundation/ui/JOVBaseViewController.h"
#include "foundation/ui/LoginBoundContent.h"
#include "wallet/JOVGameCouponModel.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class TableView;
}

// A game's coupons, "代金券": the whole list in one reply, asked when the page is built and after each
// successful claim or a claim whose answer was lost, which is told by what that list shows; "领取"
// claims a coupon for a logged-in user (else opens the login), one claim per coupon at a time. Only the
// newest list reply is shown, and a claim sends the coupon that its row showed, only while the list
// still holds it. A page without a game id asks nothing. Which coupons are claimed is the login's: a
// change of login takes the rows away at once and asks the list again, under the new login or as
// nobody's. Main thread only.
class JOVGameCouponVC : public JOVBaseViewController {
public:
    static constexpr char listPath[] = "game/get_coupon";
    static constexpr char claimPath[] = "game/getcoupon";
    // What a claim made is told as.
    static constexpr char claimedMessage[] = "领取成功";

    std::string className() const override { return "JOVGameCouponVC"; }

    const std::string& game_id() const { return m_gameId; }
    void setGame_id(std::string gameId) { m_gameId = std::move(gameId); }

    std::shared_ptr<platform::ui::TableView> tableView;
    std::vector<JOVGameCouponModel> dataArr;

    void viewDidLoad() override;
    void setMainView();
    // `answered`, when given, runs once the reply is in and applied, whatever it is (at once without a game).
    void requestForkGameCouponList(std::function<void()> answered = {});
    // A successful list reply: its coupons replace the list.
    void setRequestDataWithData(const nlohmann::json& reply);
    // A tap on a row's "领取", with the id of the coupon the row shows.
    void clickReceiveBtn(const Text& couponId);
    void requestForkGameGetCoupon(const std::string& couponId);

    // A saved user record changes no coupon.
    void statusCenterUserInfoChange(const platform::core::Notification&) override { }

private:
    bool lists(const Text& couponId) const;
    void forgetTheLogin();
    // Whether the list shown has the coupon as the user's.
    bool isClaimed(const std::string& couponId) const;

    std::string m_gameId;
    NewestRequest m_listRequests;
    // A claim per coupon: one on its way holds no other row.
    OneRequestPerItem m_claimRequests;
    // Made with the screen's views, which it empties.
    std::unique_ptr<LoginBoundContent> m_login;
};
