#pragma once

#include "foundation/net/OneRequestPerItem.h"
#include "foundation/store/Text.h"
#include "foundation/ui/JOVBaseView.h"
#include "foundation/ui/LoginBoundContent.h"
#include "gift/JOVMyGiftListsModel.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class Button;
class TableView;
} // namespace platform::ui

// One page of my gifts: the claimed gifts with their codes ("received") or the expired ones
// ("overdue") with "删除" each and "一键清空" below. The page asks "user/gift" itself when it is made,
// when pulled down and after each deletion, and shows only its own list of the reply; only the newest
// request's reply counts. Deleting asks first (JOVDeleGiftTipsView); a deletion whose answer was lost
// asks for the list too, which shows whether the gift went. The gifts are the login's own: a change of
// login takes the rows away at once and asks the new login's list; with nobody logged in the page
// shows no row.
class JOVMyGiftListsView : public JOVBaseView {
public:
    static constexpr const char* listPath = "user/gift";
    static constexpr const char* deletePath = "gift/deleteGift";
    static constexpr const char* badGiftMessage = "礼包信息有误，请稍后再试~";
    static constexpr const char* deletedMessage = "删除成功";
    // The gift id that "一键清空" sends: every expired gift.
    static constexpr const char* allGifts = "all";

    // Builds the page and sends its first "user/gift".
    static std::shared_ptr<JOVMyGiftListsView> initWithFrame(platform::ui::Rect frame, bool isReceived);

    JOVMyGiftListsView(platform::ui::Rect frame, bool isReceived);
    std::string className() const override { return "JOVMyGiftListsView"; }

    // Fixed at creation: the claimed page, or the expired one.
    bool isReceived() const { return m_isReceived; }
    // The page's key in the reply's data.
    const char* listKey() const { return m_isReceived ? "received" : "overdue"; }

    std::shared_ptr<platform::ui::TableView> tableView;
    // "一键清空", on the expired page only.
    std::shared_ptr<platform::ui::Button> deleteBtn;
    // The gifts shown; each successful load replaces them whole.
    std::vector<JOVMyGiftListsModel> dataArr;

    // `answered`, when given, runs once the reply is in and applied, whatever it is.
    void requestForkUserGift(std::function<void()> answered = {});
    void setRequestDataWithData(const nlohmann::json& reply);
    // A claimed row's "复制": the code of the gift at the button's row.
    void clickCopyBtn(const platform::ui::Button& button);
    // An expired row's "删除": asks, and on "确认" deletes the gift of that row as it was then.
    void clickDeleteBtn(const platform::ui::Button& button);
    // "一键清空": asks, and on "确认" deletes every expired gift.
    void clickAllDeleteBtn();
    // The confirmed deletion of one gift, named by its id as it was when "删除" was tapped: the rows
    // may have been reloaded since, so the row that was tapped may now hold another gift. Sent only
    // while that gift is still listed; a gift without an id cannot be deleted and says so.
    void clickTipsDeleteBtn(const Text& giftId);
    void clickTipsAllDeleteBtn();
    void requestForkGiftDeleteGiftWithID(const std::string& giftId);

private:
    // Whether the list shown no longer holds the gift (for "all": holds none).
    bool isGone(const std::string& giftId) const;
    void setMainView();
    void forgetTheLogin();

    bool m_isReceived;
    // Counts the page's list requests; a reply to any but the newest is dropped.
    std::uint64_t m_latestRequest { 0 };
    // A deletion per gift ("all" one of its own): one on its way holds no other row.
    OneRequestPerItem m_deleteRequests;
    LoginBoundContent m_login { LoginBoundContent::Whose::theLogins, [this] { forgetTheLogin(); }, [this] { requestForkUserGift(); } };
};
