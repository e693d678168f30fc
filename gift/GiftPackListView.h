#pragma once

#include "foundation/net/NewestRequest.h"
#include "foundation/net/OneRequestPerItem.h"
#include "gift/JOVTabGiftListsModel.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/View.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class NavigationController;
class TableView;
} // namespace platform::ui

class JOVTabGiftCell;

// The operator's gift packs grouped by game, as the game tab's "礼包" page and the stand-alone gift
// screen both show them: a grouped table with a section a game (icon, name, "共%@个礼包") and a row a
// pack (JOVTabGiftCell), or one row "~暂无礼包~" over the whole table when there is no game.
//
// A row's button copies the code the user holds for its pack, or claims the pack ("gift/getgift"):
// a claim's code shows in the claim-success pop-up, and the list is asked again either way; a claim
// whose answer was lost asks for the list too, which shows whether the server handed out a code. Each
// pack has one claim on its way at a time; the other rows claim meanwhile. A row tap
// opens the pack's page, whose claims ask the list again too. "gift/gift" (always "vip" "0", never
// paged) is asked when the list is made, on pull-down and pull-up (unless the list is on its way
// already) and whenever the host says; only
// the newest request's reply is shown, and every reply replaces the whole list, a failed one with no
// game at all.
//
// The view holds the table across its bounds; the host places it and says where screens go. Main
// thread only.
class GiftPackListView : public platform::ui::View {
public:
    static constexpr const char* listPath = "gift/gift";
    static constexpr const char* claimPath = "gift/getgift";
    static constexpr const char* badGiftMessage = "礼包信息有误，请稍后再试~";

    struct Host {
        // The stack on which the pack's page goes; null when there is none.
        std::function<platform::ui::NavigationController*()> navigation;
        // Opens the login screen, for a claim or copy without a login.
        std::function<void()> addLoginVC;
    };

    // Builds the list and sends its first "gift/gift".
    static std::shared_ptr<GiftPackListView> make(platform::ui::Rect frame, Host host);

    GiftPackListView(platform::ui::Rect frame, Host host);
    std::string className() const override { return "GiftPackListView"; }

    // The height both list forms give their table: the screen's, less the tab bar, the status bar and
    // the 130 design pixels of a bar.
    static double tableHeightUnderBars();

    std::shared_ptr<platform::ui::TableView> tableView;
    // The groups, one a section, in reply order.
    std::vector<JOVTabGiftListsModel> dataArr;

    // `answered`, when given, runs once the reply is in, whatever it is.
    void requestForkGiftGift(std::function<void()> answered = {});
    // Takes any reply of "gift/gift": the groups of a successful one's "data" array, else none.
    void setRequestDataWithData(const nlohmann::json& reply);
    // Empties the list on screen at once and asks for it again: the rows of another login or content
    // mode must not stay, nor their buttons act, until the new reply comes.
    void reloadFromEmpty();

    // The button of the row that `cell` shows now: copy the held code, or claim the pack.
    void clickReceiveOrCopyBtn(const JOVTabGiftCell& cell);
    void requestForkGiftGetGiftWithID(const std::string& giftId);
    // Takes a successful claim reply: the pop-up for a code that is not empty, then the list again.
    void setRequestDataWithReceiveData(const nlohmann::json& reply);

    // The tag of a row's button: 1000 x (section + 1) + row.
    static int buttonTag(platform::ui::IndexPath path);

private:
    void setMainView();
    // The pack a row shows, when the list shown has that row.
    const JOVGiftListsArrModel* packAt(platform::ui::IndexPath path) const;
    void fillCell(JOVTabGiftCell& cell, platform::ui::IndexPath path) const;
    std::shared_ptr<platform::ui::View> headerView(int section) const;
    std::shared_ptr<platform::ui::View> footerView(int section) const;
    void didSelectRow(platform::ui::IndexPath path);
    // A pull: the list again, unless it is on its way.
    void pullForList();

    Host m_host;
    NewestRequest m_listRequests;
    // A claim per pack: one pack's claim on its way holds no other row.
    OneRequestPerItem m_claimRequests;
};
