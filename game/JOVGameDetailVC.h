#pragma once

#include "foundation/net/NewestRequest.h"
#include "foundation/net/OneRequestAtATime.h"
#include "foundation/net/OneRequestPerItem.h"
#include "foundation/net/PageCursor.h"
#include "foundation/net/RequestTypes.h"
#include "foundation/store/OptionalRecord.h"
#include "foundation/ui/JOVBaseViewController.h"
#include "foundation/ui/LoginBoundContent.h"
#include "game/JOVGameDetailArticleModel.h"
#include "game/JOVGameDetailModel.h"
#include "game/JOVGameDetailServerModel.h"
#include "gift/JOVGiftDetailModel.h"
#include "platform/core/Timer.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class Button;
class Label;
class TableView;
class TableViewCell;
} // namespace platform::ui
class JOVGameDetailHeaderView;

// A game's detail page, the hub that every game list opens with a game id. Under a blue bar with the
// game's name, share, my games and collect, a table shows the game's header, the tab strip
// "简介 / 活动 / 开服 / 礼包" and the chosen tab's rows; a white bottom bar holds the comment button and
// the start buttons, which depend on the kind of game. Everything is loaded from the server when the
// page is built: the game's record, and each tab's list page by page as it is chosen and pulled up.
//
// Only the newest detail reply is applied, and a list reply only while its list has not been asked
// for afresh. A failed detail toasts and leaves the page half a second later. The gift codes and the
// collect mark are the login's: a change of login takes the gift rows away and clears the mark at
// once, and asks the record and, when it shows, the gift list again, under the new login or as
// nobody's. Main thread only.
class JOVGameDetailVC : public JOVBaseViewController {
public:
    enum DetailType { introduction = 0, articles = 1, servers = 2, gifts = 3 };

    std::string className() const override { return "JOVGameDetailVC"; }

    const std::string& game_id() const { return m_gameId; }
    void setGame_id(std::string gameId) { m_gameId = std::move(gameId); }
    // Opened from the launch advert: no swipe back while shown, and the back button runs the block
    // (which installs the tab bar) before it pops the page.
    bool isStartIcon() const { return m_isStartIcon; }
    void setIsStartIcon(bool isStartIcon) { m_isStartIcon = isStartIcon; }
    void setBlock(std::function<void()> block) { m_block = std::move(block); }

    // The record of the newest successful detail reply; absent until the first.
    const OptionalRecord<JOVGameDetailModel>& model() const { return m_model; }
    const std::vector<JOVGameDetailArticleModel>& articleDataArr() const { return m_articleDataArr; }
    const std::vector<JOVGameDetailServerModel>& serverDataArr() const { return m_serverDataArr; }
    const std::vector<JOVGiftDetailModel>& giftDataArr() const { return m_giftDataArr; }
    DetailType gameDetailType() const { return m_gameDetailType; }
    // The height of the introduction row, as last measured.
    double featuresCellH() const { return m_featuresCellH; }

    std::shared_ptr<platform::ui::Button> backBtn;
    std::shared_ptr<platform::ui::Label> titleLab;
    std::shared_ptr<platform::ui::Button> shareBtn;
    std::shared_ptr<platform::ui::Button> myGameBtn;
    std::shared_ptr<platform::ui::Button> collectBtn;
    std::shared_ptr<platform::ui::TableView> tableView;
    std::shared_ptr<JOVGameDetailHeaderView> headerView;
    std::shared_ptr<platform::ui::Button> commentBtn;
    std::shared_ptr<platform::ui::Button> playGameBtn;
    std::shared_ptr<platform::ui::Button> downloadBtn;
    std::shared_ptr<platform::ui::Button> cloudGameBtn;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Builds the page and starts the loads.
    void setBaseTopView();
    // The shown tab's content: the introduction is only shown again; a list asks for `request`.
    void reloadRequest(const PageCursor::Request& request);
    // A tab was chosen: its list is asked for from page 1 on the next turn of the main queue.
    void setReloadDataWithIndex(int index);
    // The pull at the table's end: the shown tab's next page and the record again.
    void loadMore();

    // The gift row's buttons, whose tags are their rows.
    void clickDesribeBtn(platform::ui::Button& sender);
    void clickReceiveOrCopyBtn(platform::ui::Button& sender);
    void clickCollectBtn(platform::ui::Button& sender);
    void clickShareBtn();
    void clickMyGameBtn();
    void clickCommentBtn();
    // The start buttons: an H5 game in the player, a native game started or installed, cloud play.
    void clickToPlayGame();
    void clickDownloadBtn();
    void openCloudGameClick();

    void requestForkGameGetDetail();
    void setRequestDataWithkGameGetDetailData(const nlohmann::json& reply);
    void requestForkGameGetDetailArticle(const PageCursor::Request& request);
    void requestForkGameGetDetailServer(const PageCursor::Request& request);
    // `answered`, when given, runs once the reply is in and applied, whatever it is.
    void requestForkGameGetDetailGift(const PageCursor::Request& request, std::function<void()> answered = {});
    void requestForkGiftGetGiftWithID(const std::string& giftId);
    void setRequestDataWithReceiveData(const nlohmann::json& reply);
    void requestForkGameCollectOption();

    // The page keeps the claim buttons of its gift rows as they were last filled.
    void statusCenterUserInfoChange(const platform::core::Notification&) override { }

    // A left-to-right gradient from `from` to `to` across the view.
    static void createBackColor(platform::ui::View& view, platform::ui::Color from, platform::ui::Color to);
    // Leaves the page, after the launch advert's block when it came from there. A page that is on no
    // navigation stack any more does nothing.
    void clickBackBtn() override;

private:
    // What a detail request that fails does: the page's own request leaves the page, a request after a
    // collect toggle leaves it as it is.
    enum class DetailFailure { leavesThePage, keepsThePage };
    // Asks for the game's record. `answered` runs when the reply is in, whatever it is and whether or
    // not a newer request replaced it; `settled` then hears that reply.
    void requestDetail(DetailFailure failure, std::function<void()> answered = {}, RequestResultBlock settled = {});
    void buildTopBar();
    void buildBottomBar();
    void buildTable();
    void setStartButtonsWithModel();
    // Asks a list of `path` for `request`; a reply that its list still wants replaces or extends it.
    template<typename Record>
    void requestList(const std::string& path, const PageCursor::Request& request, std::vector<Record> JOVGameDetailVC::*list,
        std::function<void()> answered = {});
    std::shared_ptr<platform::ui::View> sectionHeader(platform::ui::TableView& table);
    std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& table, int row);
    int numberOfRows() const;
    double heightForRow(int row);
    void didSelectRow(int row);
    // Asks the gift list again from its first page, while it is the list shown.
    // `answered` runs once that list is in, or at once when another tab's list is shown.
    void reloadGiftsFromFirstPage(std::function<void()> answered = {});
    void forgetTheLogin();
    void askForTheLogin();

    std::string m_gameId;
    bool m_isStartIcon { false };
    std::function<void()> m_block;

    OptionalRecord<JOVGameDetailModel> m_model;
    std::string m_cloudGameUrl;
    std::vector<JOVGameDetailArticleModel> m_articleDataArr;
    std::vector<JOVGiftDetailModel> m_giftDataArr;
    std::vector<JOVGameDetailServerModel> m_serverDataArr;
    DetailType m_gameDetailType { introduction };
    double m_featuresCellH { 0 };
    // One cursor for the three lists: a tab change starts the chosen list over.
    PageCursor m_page;
    NewestRequest m_detailRequests;
    // Detail requests whose reply has not come: the request road asks one that a change of login
    // overtook again under the new login itself.
    int m_detailsOut { 0 };
    std::unique_ptr<platform::core::Timer> m_backTimer;

    double m_playGameBtnX { 0 };
    double m_spacingW { 0 };
    double m_downloadBtnW { 0 };
    std::shared_ptr<platform::ui::View> m_topView;
    std::shared_ptr<platform::ui::View> m_bottomView;
    // A claim per pack, so that one pack's claim on its way holds no other row; one collection toggle.
    OneRequestPerItem m_claimRequests;
    OneRequestAtATime m_collectRequest;
    // Made with the page's views, which it empties.
    std::unique_ptr<LoginBoundContent> m_login;
};
