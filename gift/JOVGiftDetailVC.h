#pragma once

#include "foundation/net/NewestRequest.h"
#include "foundation/net/OneRequestAtATime.h"
#include "foundation/store/OptionalRecord.h"
#include "foundation/ui/JOVBaseViewController.h"
#include "foundation/ui/LoginBoundContent.h"
#include "gift/JOVGiftDetailModel.h"
#include "platform/graphics/AttributedString.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class TableView;
}

class JOVGiftDetailCell;

// A gift pack's page, opened with the pack's id: a header row (picture, game and pack name, the share
// of codes left and "领取" behind the VIP gate), once the user holds a code the code row with "复制",
// and then the text blocks 使用期限, 兑换资格, 礼包内容, 使用说明 and 注意事项, in this order, each
// present when it has a text ("使用期限" always). "领取记录" in the bar opens the user's gifts.
//
// A claim ("gift/getgift") shows the claim-success pop-up for a code, asks for the pack again and
// runs the opener's callback right after sending; a claim whose answer was lost does the same but
// the pop-up, so that the page shows the code when the server did hand one out. Only the newest
// "gift/giftdetail" reply is shown; a page without a pack id asks nothing. The code is the login's: a
// change of login takes it off the page at once and asks for the pack again, under the new login or
// as nobody's.
class JOVGiftDetailVC : public JOVBaseViewController {
public:
    static constexpr const char* detailPath = "gift/giftdetail";
    static constexpr const char* claimPath = "gift/getgift";
    static constexpr const char* badGiftMessage = "礼包信息有误，请稍后再试~";

    std::string className() const override { return "JOVGiftDetailVC"; }

    const std::string& gift_id() const { return m_giftId; }
    // Set before the page shows.
    void setGift_id(std::string giftId) { m_giftId = std::move(giftId); }
    // Run after each successful claim on the page, once the pack was asked for again.
    const std::function<void()>& block() const { return m_block; }
    void setBlock(std::function<void()> block) { m_block = std::move(block); }
    // The pack as last received; none until the first reply.
    const OptionalRecord<JOVGiftDetailModel>& detailModel() const { return m_detailModel; }

    std::shared_ptr<platform::ui::TableView> tableView;
    // The headings of the text blocks shown, in order, and each block's row height in points.
    std::vector<std::string> dataArr;
    std::vector<double> cellHArr;

    void viewDidLoad() override;
    void setMainView();

    // `answered`, when given, runs once the reply is in and applied, whatever it is.
    void requestForkGiftGiftDetail(std::function<void()> answered = {});
    void setRequestDataWithData(const nlohmann::json& reply);
    void clickReceiveBtn();
    void requestForkGiftGetGift();
    void setRequestDataWithReceiveData(const nlohmann::json& reply);
    void clickCopyBtn();
    void clickRecordBtn();

    // A block as shown: the heading, a line break and its value in grey, the heading's line spaced
    // further from the value than the value's own lines.
    platform::graphics::AttributedString blockText(const std::string& heading) const;
    // "剩余 66.66%", the share in blue.
    platform::graphics::AttributedString remainingText() const;

private:
    void fillCell(JOVGiftDetailCell& cell, int section, int row);
    // The height that the block's text takes in the block label across the page.
    double fittedBlockHeight(const std::string& heading);
    // The pack again, and the opener's list, as they stand after a claim.
    void reloadAfterClaim(std::function<void()> answered = {});
    void forgetTheLogin();

    std::string m_giftId;
    std::function<void()> m_block;
    OptionalRecord<JOVGiftDetailModel> m_detailModel;
    NewestRequest m_detailRequests;
    // Measures blocks the way the rows show them.
    std::shared_ptr<JOVGiftDetailCell> m_sizingCell;
    OneRequestAtATime m_claimRequest;
    // Made with the page's views, which it redraws.
    std::unique_ptr<LoginBoundContent> m_login;
};
