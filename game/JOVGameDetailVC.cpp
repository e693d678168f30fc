/*
 * Runs a game's detail page: a gradient top bar, a table with a header and four tabs, and a bottom
 * bar of start buttons. One detail record, kept in m_model, feeds the title, the icons, the start
 * buttons, the header and the introduction tab, while the article, server and gift tabs have a
 * list apiece, filled page by page. The three lists share one page cursor, which is started over
 * when the tab changes and decides whether a list reply is still wanted. Detail replies are
 * numbered instead, so an older one cannot overwrite a newer record. The views must be built
 * before the first request, because the reply handlers write straight into them.
 */
#include "game/JOVGameDetailVC.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "game/JOVArticleTableViewCell.h"
#include "game/JOVCusCommentListView.h"
#include "game/JOVDownloadTools.h"
#include "game/JOVGameDetailCell.h"
#include "game/JOVGameDetailGiftView.h"
#include "game/JOVGameDetailHeaderView.h"
#include "game/JOVGameDetailRows.h"
#include "game/JOVGiftTableViewCell.h"
#include "game/JOVInfomationDetailVC.h"
#include "game/JOVSectionHeaderView.h"
#include "game/JOVServerTableViewCell.h"
#include "gift/JOVGiftDetailVC.h"
#include "gift/JOVReceiveSucView.h"
#include "mine/JOVMyGameVC.h"
#include "platform/core/Application.h"
#include "platform/core/MainQueue.h"
#include "platform/core/Pasteboard.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "web/JOVCloudGameViewController.h"
#include "web/JOVPlayGameWkWebViewVC.h"
#include "web/JOVShareView.h"
#include "web/WebHostNavigation.h"

using namespace platform::ui;
using namespace design;

namespace {

// The delay between a failed detail reply's toast and leaving the page.
constexpr double failedDetailBackDelay = 0.5;

// Adds the view to the window rather than to the page, so it also covers the page's own bars.
// Without a key window nothing is shown and the view is simply released.
void showOnKeyWindow(std::shared_ptr<View> view)
{
    if (auto window = platform::core::Application::current().keyWindow())
        window->addSubview(std::move(view));
}

// Shows the message carried by the reply itself, for successes and failures alike.
void toastOfMsg(const nlohmann::json& reply)
{
    JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
}

// An index a tap carries, as an index into `list` when it still lies inside it: the list may have
// been replaced, or the tab changed, between the fill and the tap.
template<typename Record>
const Record* recordAt(const std::vector<Record>& list, int index)
{
    // The sign is tested before the cast, since -1 cast to size_t would become a huge number. The
    // pointer reaches into the list's own storage, so use it before anything can reload that list.
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)] : nullptr;
}

// Blue and orange can be tapped; pale is the disabled look.
enum class StartLook { blue, orange, pale };

// Which start buttons show, and how, for a game's record.
struct StartButtons {
    // These defaults stand for a game whose sdk_version is neither "2" nor "3". startButtonsFor
    // replaces the two zero widths before it looks at the record.
    bool playShown { true };
    double playWidth { 0 };
    bool downloadShown { true };
    std::string downloadTitle { "立即下载" };
    StartLook downloadLook { StartLook::blue };
    double downloadWidth { 0 };
    bool cloudShown { false };
};

// Works out the buttons from the record alone and touches no view; setStartButtonsWithModel
// applies the result. Taking w as one to one and downloadBtnW as 820, half is 820 / 2 - 10 = 400.
// A native game with cloud play then has two buttons of 400, one from each end, with 20 between
// them.
StartButtons startButtonsFor(const JOVGameDetailModel& model, double downloadBtnW)
{
    const double half = downloadBtnW / 2 - w(10);
    StartButtons buttons;
    buttons.playWidth = downloadBtnW;
    buttons.downloadWidth = downloadBtnW;
    const bool fetchable = model.down_status == Text("1");
    const bool cloud = model.is_cloud_game == Text("1");
    if (model.sdk_version == Text("3")) {
        // An H5 game: played in the player, and its small native client offered beside when there is one.
        buttons.downloadShown = fetchable;
        if (fetchable) {
            // With the same 820 the play button gets (820 - 30) / 2 = 395 and the download button
            // 400, which leaves a gap of 25.
            buttons.playWidth = (downloadBtnW - w(30)) / 2;
            buttons.downloadTitle = "下载微端";
            buttons.downloadLook = StartLook::orange;
            buttons.downloadWidth = half;
        }
    } else if (model.sdk_version == Text("2")) {
        // A native game: installed or started, and played in the cloud beside it when offered.
        buttons.playShown = false;
        // A native game that cannot be fetched keeps its download button in view, but pale and
        // disabled; an H5 game hides the button instead.
        buttons.downloadLook = fetchable ? StartLook::blue : StartLook::pale;
        buttons.cloudShown = cloud;
        buttons.downloadWidth = cloud ? half : downloadBtnW;
    }
    return buttons;
}

// Sets every property that differs between looks, the enabled state included, because the same
// button is restyled whenever a new record arrives. A button that was pale for one record can be
// tapped again once the next one makes it blue.
void applyStartLook(Button& button, StartLook look)
{
    const int radius = whole(w(59));
    button.setTitleColor(hex("#ffffff"));
    button.setAlpha(1);
    switch (look) {
    case StartLook::blue:
        button.setEnabled(true);
        buttonRadiusPT(button, radius, hex("#2089FE"), hex("#2089FE"));
        break;
    case StartLook::orange:
        button.setEnabled(true);
        buttonRadiusPT(button, radius, hex("#FFA229"), hex("#FFA229"));
        break;
    case StartLook::pale:
        button.setEnabled(false);
        buttonRadiusPT(button, radius, hex("#3C93FF").withAlpha(0.46), hex("#2089FE"));
        break;
    }
}

// Starts every button in the blue look. The play and cloud buttons keep it for good; the download
// button alone is restyled from the record.
std::shared_ptr<Button> makeStartButton(const std::string& title)
{
    auto button = View::make<Button>();
    buttonTitle(*button, title, whole(w(44)), hex("#ffffff"));
    applyStartLook(*button, StartLook::blue);
    return button;
}

// An icon button of the top bar: a 56 px icon inside 16 px of tap area on every side.
std::shared_ptr<Button> makeBarIconButton(const std::string& normal, const std::string& selected)
{
    auto button = View::make<Button>();
    buttonNormalImg(*button, normal, selected);
    button->setImageEdgeInsets({ h(16), w(16), h(16), w(16) });
    return button;
}

} // namespace

void JOVGameDetailVC::viewWillAppear(bool animated)
{
    JOVBaseViewController::viewWillAppear(animated);
    // When m_isStartIcon is set, leaving through clickBackBtn also runs m_block. A swipe back
    // would skip that step, so the gesture is off while the page is on screen.
    if (m_isStartIcon && navigationController())
        navigationController()->setInteractivePopEnabled(false);
}

void JOVGameDetailVC::viewWillDisappear(bool animated)
{
    JOVBaseViewController::viewWillDisappear(animated);
    // The navigation controller is shared with the other pages on its stack, so the gesture has to
    // be given back when this page goes out of view.
    if (m_isStartIcon && navigationController())
        navigationController()->setInteractivePopEnabled(true);
}

void JOVGameDetailVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    // These three measures must be set before setBaseTopView, because the bottom bar is laid out
    // from them. The button width is what remains of the screen after the left offset and the
    // right margin.
    m_playGameBtnX = w(230);
    m_spacingW = w(30);
    m_downloadBtnW = JOVDeviceFacts::screenBounds().width() - m_playGameBtnX - m_spacingW;
    view()->setBackgroundColor(hex("#ffffff"));
    setBaseTopView();
}

// Builds the page from back to front and then starts loading. The order of the views counts: the
// table is added last and lies over the lower part of the gradient bar.
void JOVGameDetailVC::setBaseTopView()
{
    buildTopBar();
    // The page draws its own bar and content, so the base class's two views are hidden.
    bNaviView->setHidden(true);
    bContentView->setHidden(true);
    buildBottomBar();
    m_articleDataArr.clear();
    m_serverDataArr.clear();
    m_giftDataArr.clear();
    buildTable();

    m_featuresCellH = 0;
    // reloadRequest chooses what to load from the tab, so the tab is set before the call. For the
    // introduction it just reloads the table, which stays without rows until the detail reply
    // fills m_model.
    m_gameDetailType = introduction;
    reloadRequest(m_page.first());
    requestForkGameGetDetail();
}

void JOVGameDetailVC::buildTopBar()
{
    const double statusBar = JOVDeviceFacts::statusBarAllowance();
    const double homeIndicator = JOVDeviceFacts::isHomeIndicatorDevice() ? h(60) : 0;
    m_topView = View::make();
    view()->addSubview(m_topView);
    // The bar is taller than the row of buttons in it. The table starts higher than the bar ends
    // and has a clear background, so the gradient goes on behind the top of the table.
    m_topView->anchors().left(parent().left()).top(parent().top()).right(parent().right()).height(statusBar + h(160) + h(130));
    createBackColor(*m_topView, hex("#018FFF"), hex("#9BEAEA"));

    backBtn = View::make<Button>();
    backBtn->setImage(platform::graphics::Image::named("detalis_bar_btn_back"));
    backBtn->setAdjustsImageWhenHighlighted(false);
    backBtn->setImageEdgeInsets({ h(39), w(30), h(39), w(30) });
    backBtn->setAccessibilityIdentifier("back");
    backBtn->addAction([this] { clickBackBtn(); });
    m_topView->addSubview(backBtn);
    // Devices with a home indicator push the button down by h(60). The title and the three icons
    // are anchored to this button and move with it, and buildTable adds the same h(60) to the
    // table's top.
    backBtn->anchors().left(parent().left()).top(parent().top(), h(50) + homeIndicator).width(w(120)).height(h(140));

    titleLab = View::make<Label>();
    labelText(*titleLab, "", hex("#ffffff"), whole(w(48)));
    m_topView->addSubview(titleLab);
    titleLab->anchors()
        .left(of(backBtn).right())
        .width(JOVDeviceFacts::screenBounds().width() * 0.6)
        .top(of(backBtn).top())
        .bottom(of(backBtn).bottom());

    // The three icons from the right: share, my games, collect, 50 px apart.
    const double inset = w(16);
    const double icon = w(56);
    // The position is reckoned for the visible icon, then moved outwards by the inset, as the tap
    // area is wider than the picture. For fromRight = 1 the button's right edge lies 30 + (56 +
    // 50) - 16 = 120 from the screen edge, which puts the icon itself at 136, that is 30 + 106.
    const auto placeIcon = [&](const std::shared_ptr<Button>& button, int fromRight) {
        m_topView->addSubview(button);
        button->anchors()
            .right(parent().right(), -(w(30) + fromRight * (icon + w(50)) - inset))
            .centerY(of(backBtn).centerY())
            .width(icon + 2 * inset)
            .height(icon + 2 * inset);
    };
    shareBtn = makeBarIconButton("detalis_bar_btn_share", "detalis_bar_btn_share");
    shareBtn->addAction([this] { clickShareBtn(); });
    placeIcon(shareBtn, 0);
    myGameBtn = makeBarIconButton("detalis_bar_btn_download", "detalis_bar_btn_download");
    myGameBtn->addAction([this] { clickMyGameBtn(); });
    placeIcon(myGameBtn, 1);
    collectBtn = makeBarIconButton("detalis_bar_btn_share_n", "detalis_bar_btn_share_s");
    // The action passes the button on to the handler, which ignores it; the selected picture is
    // set from the record's is_collect.
    collectBtn->addAction([this] { clickCollectBtn(*collectBtn); });
    placeIcon(collectBtn, 2);
}

// Places the comment button and three start buttons that overlap on purpose. Their widths here are
// provisional: setStartButtonsWithModel hides, retitles and resizes them once the record is in.
void JOVGameDetailVC::buildBottomBar()
{
    m_bottomView = View::make();
    m_bottomView->setBackgroundColor(hex("#ffffff"));
    view()->addSubview(m_bottomView);
    m_bottomView->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom()).height(h(160));

    commentBtn = View::make<Button>();
    buttonNormalImg(*commentBtn, "btn_dianping", "btn_dianping");
    commentBtn->addAction([this] { clickCommentBtn(); });
    m_bottomView->addSubview(commentBtn);
    commentBtn->anchors().left(parent().left(), w(80)).centerY(parent().centerY()).width(w(70)).height(h(66));

    playGameBtn = makeStartButton("去玩");
    playGameBtn->addAction([this] { clickToPlayGame(); });
    m_bottomView->addSubview(playGameBtn);
    playGameBtn->anchors().left(parent().left(), m_playGameBtnX).top(parent().top(), h(10)).width(m_downloadBtnW).height(h(118));

    // Drawn over the play button, in the same place, until the record says which one shows.
    downloadBtn = makeStartButton("立即下载");
    downloadBtn->addAction([this] { clickDownloadBtn(); });
    m_bottomView->addSubview(downloadBtn);
    // Anchored to the right edge, while the play and cloud buttons are anchored to the left.
    // Narrowing it therefore uncovers the left part of the bar, where its partner sits.
    downloadBtn->anchors()
        .right(parent().right(), -m_spacingW)
        .top(parent().top(), h(10))
        .width(m_downloadBtnW)
        .height(h(118));

    cloudGameBtn = makeStartButton("开始云游");
    cloudGameBtn->addAction([this] { openCloudGameClick(); });
    // Hidden until a record offers cloud play. Its width is fixed here at the same half that
    // startButtonsFor gives the download button beside it, so the two formulas must be changed
    // together.
    cloudGameBtn->setHidden(true);
    m_bottomView->addSubview(cloudGameBtn);
    cloudGameBtn->anchors()
        .left(parent().left(), m_playGameBtnX)
        .top(parent().top(), h(10))
        .width(m_downloadBtnW / 2 - w(10))
        .height(h(118));
}

void JOVGameDetailVC::buildTable()
{
    const Rect screen = JOVDeviceFacts::screenBounds();
    const double top = h(208) + (JOVDeviceFacts::isHomeIndicatorDevice() ? h(60) : 0);
    // The height stops short of the screen's bottom by h(160), the height of the bottom bar, so
    // the last row is not covered by it.
    tableView = View::make<TableView>(Rect { 0, top, screen.width(), screen.height() - top - h(160) }, TableViewStyle::plain);
    tableView->setSeparatorStyle(TableViewSeparatorStyle::none);
    tableView->setBackgroundColor(Color::clear());
    // The callbacks hold a plain this. A shared pointer would make the page own the table and the
    // table own the page, and neither would ever be freed.
    tableView->numberOfRows = [this](int) { return numberOfRows(); };
    tableView->heightForRow = [this](IndexPath path) { return heightForRow(path.row); };
    tableView->cellForRow = [this](TableView& table, IndexPath path) { return cellForRow(table, path.row); };
    tableView->heightForHeader = [](int) { return h(164); };
    tableView->heightForFooter = [](int) { return TableView::hiddenHeight; };
    tableView->viewForHeader = [this](TableView& table, int) { return sectionHeader(table); };
    tableView->onDidSelectRow = [this](TableView& table, IndexPath path) {
        // Deselecting first leaves no row marked when the user comes back from the page that the
        // tap opens.
        table.deselectRow(path, true);
        didSelectRow(path.row);
    };
    tableView->setLoadMoreFooter(LoadMoreFooter::make([this] { loadMore(); }));
    view()->addSubview(tableView);

    // Starts at h(1040) and is raised to h(1120) when a record carries a vip_table_pic.
    headerView = View::make<JOVGameDetailHeaderView>(Rect { 0, 0, screen.width(), h(1040) });
    tableView->setTableHeaderView(headerView);
}

void JOVGameDetailVC::createBackColor(View& view, Color from, Color to)
{
    // The start and end points are in unit coordinates, so (0, 0) to (1, 0) runs from the left
    // edge to the right one.
    view.layer().gradient = platform::graphics::LinearGradient { { from, to }, { 0.5 }, { 0, 0 }, { 1, 0 } };
}

// ---- Tabs and rows ----

std::shared_ptr<View> JOVGameDetailVC::sectionHeader(TableView& table)
{
    auto header = table.dequeueReusableHeaderFooterView<JOVSectionHeaderView>(JOVSectionHeaderView::reuseIdentifier);
    if (!header)
        header = View::make<JOVSectionHeaderView>();
    // Set on every call, since a reused header may still show an earlier record. Before the first
    // detail reply it is given null.
    header->setGameDetailSectionHeaderWithData(m_model ? &*m_model : nullptr);
    // The header is kept by the table and the table by this page, so the block holds the page
    // weakly to avoid a cycle.
    std::weak_ptr<JOVGameDetailVC> weak = std::static_pointer_cast<JOVGameDetailVC>(shared_from_this());
    header->setIndexBlock([weak](int index) {
        if (auto self = weak.lock())
            self->setReloadDataWithIndex(index);
    });
    return header;
}

void JOVGameDetailVC::setReloadDataWithIndex(int index)
{
    // The check relies on introduction being the lowest tab value and gifts the highest. It must
    // come before the cast, which would accept any number.
    if (index < introduction || index > gifts)
        return;
    m_gameDetailType = static_cast<DetailType>(index);
    // The rows on screen belong to the tab that was shown: the table shows the chosen tab's list (as
    // it was last loaded) from now on, not only once its new list comes.
    tableView->reloadData();
    // The request is taken now but sent one turn of the main queue later. If the user taps
    // articles and then gifts in the same turn, the first request is no longer current when its
    // post runs, so just the gift list is asked for.
    const auto request = m_page.first();
    std::weak_ptr<JOVGameDetailVC> weak = std::static_pointer_cast<JOVGameDetailVC>(shared_from_this());
    platform::core::MainQueue::post([weak, request] {
        // A later change in the same turn asks for its own tab.
        if (auto self = weak.lock(); self && self->m_page.isCurrent(request))
            self->reloadRequest(request);
    });
}

// Loads whatever tab is chosen at the moment of the call, not the one chosen when the request was
// made. Callers that wait in between have to check first that the request is still current.
void JOVGameDetailVC::reloadRequest(const PageCursor::Request& request)
{
    switch (m_gameDetailType) {
    case introduction:
        tableView->reloadData();
        break;
    case articles:
        requestForkGameGetDetailArticle(request);
        break;
    case servers:
        requestForkGameGetDetailServer(request);
        break;
    case gifts:
        requestForkGameGetDetailGift(request);
        break;
    }
}

void JOVGameDetailVC::loadMore()
{
    // A pull repeated while the tab's next page is on its way asks nothing more of it.
    if (const auto next = m_page.next())
        reloadRequest(*next);
    // A pull also renews the game's record, whichever tab is shown and even when no further page
    // was asked for.
    requestForkGameGetDetail();
    // The footer closes at once, without waiting for the replies.
    if (const auto& footer = tableView->loadMoreFooter())
        footer->endRefreshing();
}

// An empty list still counts as one row, the one with the grey line: 0 articles give 1 row, 7 give
// 7. The introduction is different and has no row until a record with features is in. heightForRow
// and cellForRow depend on that, because they read m_model without testing it.
int JOVGameDetailVC::numberOfRows() const
{
    std::size_t count = 0;
    switch (m_gameDetailType) {
    case introduction:
        return m_model && !m_model->features.isEmpty() ? 1 : 0;
    case articles:
        count = m_articleDataArr.size();
        break;
    case servers:
        count = m_serverDataArr.size();
        break;
    case gifts:
        count = m_giftDataArr.size();
        break;
    }
    return count == 0 ? 1 : static_cast<int>(count);
}

// The row number is ignored, as the rows within a tab share one height. The tests for an empty
// list must agree with numberOfRows, so that the lone placeholder row gets the tall empty height
// and not that of a card.
double JOVGameDetailVC::heightForRow(int)
{
    switch (m_gameDetailType) {
    case introduction:
        // Measured here, before the row is filled, so that it never shows at a stale height.
        m_featuresCellH = JOVGameDetailRows::introductionRowHeight(m_model->introduction);
        return m_featuresCellH;
    case articles:
        return m_articleDataArr.empty() ? JOVGameDetailRows::emptyRowHeight(tableView->frame().height())
                                        : JOVGameDetailRows::articleOrServerRowHeight();
    case servers:
        return m_serverDataArr.empty() ? JOVGameDetailRows::emptyRowHeight(tableView->frame().height())
                                       : JOVGameDetailRows::articleOrServerRowHeight();
    case gifts:
        return m_giftDataArr.empty() ? JOVGameDetailRows::emptyRowHeight(tableView->frame().height())
                                     : JOVGameDetailRows::giftRowHeight();
    }
    return 0;
}

std::shared_ptr<TableViewCell> JOVGameDetailVC::cellForRow(TableView& table, int row)
{
    // The pointer argument is always null and never read; it is there to let the compiler deduce
    // the cell type. Reuse is tried first, and the common look is set on new and reused cells
    // alike.
    const auto dequeue = [&table]<typename Cell>(Cell*) {
        auto cell = table.dequeueReusableCell<Cell>(Cell::reuseIdentifier);
        if (!cell)
            cell = View::make<Cell>(Cell::reuseIdentifier);
        cell->setSelectionStyle(TableViewCellSelectionStyle::none);
        cell->setBackgroundColor(hex("#ffffff"));
        return cell;
    };
    switch (m_gameDetailType) {
    case introduction: {
        auto cell = dequeue(static_cast<JOVGameDetailCell*>(nullptr));
        JOVGameDetailRows::fillIntroduction(*cell, m_model->introduction);
        return cell;
    }
    case articles: {
        auto cell = dequeue(static_cast<JOVArticleTableViewCell*>(nullptr));
        JOVGameDetailRows::fillArticle(*cell, m_articleDataArr, row);
        return cell;
    }
    case servers: {
        auto cell = dequeue(static_cast<JOVServerTableViewCell*>(nullptr));
        JOVGameDetailRows::fillServer(*cell, m_serverDataArr, row);
        return cell;
    }
    case gifts: {
        auto cell = dequeue(static_cast<JOVGiftTableViewCell*>(nullptr));
        // Both handlers are set together, so testing one is enough. They stay on the cell when it
        // is reused and find their pack through the button's tag, so they need not be replaced for
        // each row.
        if (!cell->onReceive) {
            cell->onDesribe = [this](Button& sender) { clickDesribeBtn(sender); };
            cell->onReceive = [this](Button& sender) { clickReceiveOrCopyBtn(sender); };
        }
        JOVGameDetailRows::fillGift(*cell, m_giftDataArr, row);
        return cell;
    }
    }
    return nullptr;
}

// Opens a page for an article or a gift pack; introduction and server rows do nothing. In an empty
// tab the placeholder is row 0 of a list of size 0, so recordAt returns null and the tap is
// ignored.
void JOVGameDetailVC::didSelectRow(int row)
{
    if (m_gameDetailType == articles) {
        const auto* article = recordAt(m_articleDataArr, row);
        if (!article)
            return;
        // The game's article list names its articles by category_id.
        auto page = std::make_shared<JOVInfomationDetailVC>();
        page->setArticle_id(article->category_id.str());
        if (auto* navigation = navigationController())
            navigation->pushViewController(page, true);
    } else if (m_gameDetailType == gifts) {
        const auto* pack = recordAt(m_giftDataArr, row);
        if (!pack)
            return;
        auto page = std::make_shared<JOVGiftDetailVC>();
        page->setGift_id(pack->gift_id.str());
        std::weak_ptr<JOVGameDetailVC> weak = std::static_pointer_cast<JOVGameDetailVC>(shared_from_this());
        // Lets the gift page ask for a reload from the first page, so that a change made there
        // shows here. The page is held weakly, as it may be gone by then.
        page->setBlock([weak] {
            if (auto self = weak.lock())
                self->reloadRequest(self->m_page.first());
        });
        if (auto* navigation = navigationController())
            navigation->pushViewController(page, true);
    }
}

// ---- Gift actions ----

void JOVGameDetailVC::clickDesribeBtn(Button& sender)
{
    // The tag is looked up in the list as it is now. If the list has shrunk since the row was
    // filled, the tap does nothing.
    if (const auto* pack = recordAt(m_giftDataArr, sender.tag()))
        showOnKeyWindow(JOVGameDetailGiftView::initWithGiftData(*pack));
}

// One button serves two purposes, chosen by the pack's own state: a pack already received has its
// code copied, any other is claimed. The login test comes first, so a logged-out user can do
// neither.
void JOVGameDetailVC::clickReceiveOrCopyBtn(Button& sender)
{
    if (!JOVLoginInfoTools::isLoggedIn()) {
        addLoginVC();
        return;
    }
    const auto* pack = recordAt(m_giftDataArr, sender.tag());
    if (!pack)
        return;
    if (pack->received == Text("1")) {
        auto& pasteboard = platform::core::Pasteboard::current();
        pasteboard.setString(pack->novice.str());
        // The pasteboard is read back after writing, and the toast reports what is found there
        // instead of assuming that the copy worked.
        JOVBaseTipsView::showWithTitle(pasteboard.string() ? "已复制" : "复制失败");
    } else if (!pack->gift_id.isEmpty()) {
        // The id is passed on as a string of its own. The record it came from may be replaced by a
        // list reply before the claim is answered.
        requestForkGiftGetGiftWithID(pack->gift_id.str());
    } else {
        JOVBaseTipsView::showWithTitle("礼包信息有误，请稍后再试~");
    }
}

void JOVGameDetailVC::requestForkGiftGetGiftWithID(const std::string& giftId)
{
    auto self = std::static_pointer_cast<JOVGameDetailVC>(shared_from_this());
    // The callback owns the page through self, so the page stays alive until the answer comes,
    // even if the user has left it. The request and the later hold are both filed under the pack's
    // id.
    m_claimRequests.post(giftId, "gift/getgift", { { "gift_id", giftId } }, [self, giftId](const nlohmann::json& reply) {
        if (RequestHttpEngine::resultIsSuccess(reply)) {
            self->setRequestDataWithReceiveData(reply);
            return;
        }
        toastOfMsg(reply);
        // The server may have handed out the code all the same: the list it sends shows it, and the
        // pack claims nothing more until it is in.
        if (ResponseEnvelope::isOutcomeUnknown(reply))
            self->reloadGiftsFromFirstPage(self->m_claimRequests.hold(giftId));
    });
}

// Shows the code when the reply has one, and reloads the list in either case. The row is not
// altered by hand: its received state comes from the server's fresh list.
void JOVGameDetailVC::setRequestDataWithReceiveData(const nlohmann::json& reply)
{
    const auto& data = RequestHttpEngine::dataDicWithData(ResponseEnvelope::data(reply));
    const Text novice = JsonRecord::textOfEntry(data, "novice");
    if (!novice.isEmpty())
        showOnKeyWindow(JOVReceiveSucView::initWithGiftNovice(novice.str()));
    reloadGiftsFromFirstPage();
}

// Callers may pass a function that ends a hold, so it has to be called on every path. With gifts
// shown it runs when the reply comes; on another tab no request is made and it runs at once.
void JOVGameDetailVC::reloadGiftsFromFirstPage(std::function<void()> answered)
{
    // Another tab's list may be on its way; the gift list starts over anyway when its tab comes back.
    if (m_gameDetailType == gifts)
        requestForkGameGetDetailGift(m_page.first(), std::move(answered));
    else if (answered)
        answered();
}

// ---- Bar actions ----

void JOVGameDetailVC::clickCollectBtn(Button&)
{
    if (!JOVLoginInfoTools::isLoggedIn()) {
        addLoginVC();
        return;
    }
    requestForkGameCollectOption();
}

void JOVGameDetailVC::requestForkGameCollectOption()
{
    auto self = std::static_pointer_cast<JOVGameDetailVC>(shared_from_this());
    m_collectRequest.post("game/collect_option", { { "game_id", m_gameId } }, [self](const nlohmann::json& reply) {
        // The icon follows the fresh record only; it is never changed here. The page stays whatever
        // that record brings: the game was shown, and only its icon is in question.
        if (RequestHttpEngine::resultIsSuccess(reply)) {
            // The record is asked for before the toast is shown, but its reply comes later, so the
            // icon changes after the message.
            self->requestDetail(DetailFailure::keepsThePage);
            toastOfMsg(reply);
            return;
        }
        if (!ResponseEnvelope::isOutcomeUnknown(reply)) {
            toastOfMsg(reply);
            return;
        }
        // After a lost answer only the record tells whether the toggle was made: until it is in, a
        // tap toggles nothing more, and a toggle it shows made is told by the icon alone.
        const bool collectedBefore = self->collectBtn->isSelected();
        self->requestDetail(DetailFailure::keepsThePage, self->m_collectRequest.hold(), [self, collectedBefore, reply](const nlohmann::json& record) {
            const auto& game = RequestHttpEngine::dataDicWithData(ResponseEnvelope::data(record));
            // If the icon was off before and the record now says "1", the toggle was made and no
            // toast appears. If the record still says otherwise, or could not be fetched, the
            // message of the lost reply is shown after all.
            const bool toggled = RequestHttpEngine::resultIsSuccess(record) && (JsonRecord::textOfEntry(game, "is_collect") == Text("1")) != collectedBefore;
            if (!toggled)
                toastOfMsg(reply);
        });
    });
}

void JOVGameDetailVC::clickShareBtn()
{
    const auto& model = *m_model;
    showOnKeyWindow(JOVShareView::initShareViewWithTitle(model.game_name.str(), model.icon.str(), model.features.str(),
        model.game_id.str()));
}

void JOVGameDetailVC::clickMyGameBtn()
{
    if (!JOVLoginInfoTools::isLoggedIn()) {
        addLoginVC();
        return;
    }
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<JOVMyGameVC>(), true);
}

void JOVGameDetailVC::clickCommentBtn()
{
    if (!JOVLoginInfoTools::isLoggedIn()) {
        addLoginVC();
        return;
    }
    // The list gets an empty frame and the game's id, taken from the page itself and not from the
    // record, so it does not need the detail reply.
    showOnKeyWindow(JOVCusCommentListView::initWithFrame({}, m_gameId));
}

// ---- Start buttons ----

void JOVGameDetailVC::setStartButtonsWithModel()
{
    const auto buttons = startButtonsFor(*m_model, m_downloadBtnW);
    playGameBtn->setHidden(!buttons.playShown);
    playGameBtn->anchors().width(buttons.playWidth);
    downloadBtn->setHidden(!buttons.downloadShown);
    downloadBtn->setTitle(buttons.downloadTitle);
    applyStartLook(*downloadBtn, buttons.downloadLook);
    downloadBtn->anchors().width(buttons.downloadWidth);
    cloudGameBtn->setHidden(!buttons.cloudShown);
    // Some anchors have just been given new widths, so the bar is asked to lay itself out again.
    m_bottomView->setNeedsLayout();
}

void JOVGameDetailVC::clickToPlayGame()
{
    if (!JOVLoginInfoTools::isLoggedIn()) {
        addLoginVC();
        return;
    }
    const auto& model = *m_model;
    auto player = std::make_shared<JOVPlayGameWkWebViewVC>();
    player->setGame_id(model.game_id.str());
    player->setScreen_type(model.screen_type.str());
    player->setFullscreen(model.fullscreen.str());
    std::weak_ptr<JOVGameDetailVC> weak = std::static_pointer_cast<JOVGameDetailVC>(shared_from_this());
    // Lets the player send the user to the login page through this one. The weak pointer makes the
    // call do nothing if this page is gone.
    player->setBlock([weak] {
        if (auto self = weak.lock())
            self->addLoginVC();
    });
    if (auto* navigation = navigationController())
        navigation->pushViewController(player, true);
}

void JOVGameDetailVC::clickDownloadBtn()
{
    const auto& model = *m_model;
    // Copied because the callback below may run after a newer record has replaced m_model. The
    // callback holds nothing of the page, so it works even if the page has closed.
    const std::string gameId = model.game_id.str();
    if (model.scheme.isEmpty()) {
        JOVDownloadTools::downloadGameWithDownGameID(gameId);
        return;
    }
    // An installed game starts through its own scheme; one that is not installed is fetched.
    platform::core::Application::current().openURL(model.scheme.str() + "://", false, [gameId](bool opened) {
        if (!opened)
            JOVDownloadTools::downloadGameWithDownGameID(gameId);
    });
}

void JOVGameDetailVC::openCloudGameClick()
{
    auto cloud = std::make_shared<JOVCloudGameViewController>();
    // The address was copied from the latest detail record. The button that leads here stays
    // hidden until a record has arrived.
    cloud->setWebUrl(m_cloudGameUrl);
    if (auto* navigation = navigationController())
        navigation->pushViewController(cloud, false);
}

// ---- Requests ----

void JOVGameDetailVC::requestForkGameGetDetail()
{
    requestDetail(DetailFailure::leavesThePage);
}

// The ticket is taken before sending and compared when the reply comes. If request 1 is answered
// after request 2 was issued, its record is dropped, and so is its failure, which then neither
// shows a toast nor closes the page.
void JOVGameDetailVC::requestDetail(DetailFailure failure, std::function<void()> answered, RequestResultBlock settled)
{
    const auto ticket = m_detailRequests.issue();
    auto self = std::static_pointer_cast<JOVGameDetailVC>(shared_from_this());
    // A detail asked under a login that lapsed meanwhile is asked again by the request road, as
    // anyone's: the game shows whichever reply comes first.
    RequestHttpEngine::httpPOSTWithUrl("game/getdetail", { { "game_id", m_gameId } },
        [self, ticket, failure, answered = std::move(answered), settled = std::move(settled)](const nlohmann::json& reply) {
            // Both callbacks run before the ticket is checked, so they are called for outdated and
            // failed replies too. Otherwise a hold on the collect button could outlast its
            // request.
            if (answered)
                answered();
            if (settled)
                settled(reply);
            // A newer detail request is on its way: this reply would bring back an older record.
            if (!self->m_detailRequests.isNewest(ticket))
                return;
            if (RequestHttpEngine::resultIsSuccess(reply)) {
                self->setRequestDataWithkGameGetDetailData(reply);
                return;
            }
            if (failure == DetailFailure::keepsThePage)
                return;
            toastOfMsg(reply);
            std::weak_ptr<JOVGameDetailVC> weak = self;
            // The short delay leaves time to read the toast. The timer holds the page weakly, so
            // it does nothing if the user has already left and the page is gone.
            self->m_backTimer = platform::core::Timer::scheduled(failedDetailBackDelay, platform::core::Timer::Repeats::no, [weak] {
                if (auto page = weak.lock())
                    page->clickBackBtn();
            });
        });
}

void JOVGameDetailVC::setRequestDataWithkGameGetDetailData(const nlohmann::json& reply)
{
    // The record is stored first because everything below reads it, some of it through m_model and
    // some through the reference taken on the next line.
    m_model = JsonRecord::read<JOVGameDetailModel>(RequestHttpEngine::dataDicWithData(ResponseEnvelope::data(reply)));
    const auto& model = *m_model;
    m_cloudGameUrl = model.cloud_game_url.str();
    titleLab->setText(model.game_name.str());
    // The game's name in the bar names the page.
    setTitle(model.game_name.str());
    setStartButtonsWithModel();
    collectBtn->setSelected(model.is_collect == Text("1"));
    if (!model.vip_table_pic.isEmpty()) {
        Rect frame = headerView->frame();
        frame.size.height = h(1120);
        headerView->setFrame(frame);
        // The header is handed to the table again after its frame has changed, so that the rows
        // are placed below its new height.
        tableView->setTableHeaderView(headerView);
    }
    headerView->setGameDetailHeadViewWithData(model);
    // Comes last, since the section header and the introduction row are both drawn from the new
    // record.
    tableView->reloadData();
}

// Shared by the three list tabs. The target list is fixed as a member pointer when the request is
// made, so a reply cannot land in another tab's list even if the tab has changed meanwhile.
template<typename Record>
void JOVGameDetailVC::requestList(const std::string& path, const PageCursor::Request& request,
    std::vector<Record> JOVGameDetailVC::*list, std::function<void()> answered)
{
    auto self = std::static_pointer_cast<JOVGameDetailVC>(shared_from_this());
    RequestHttpEngine::httpPOSTWithUrl(path, { { "game_id", m_gameId }, { "page", request.pageText() }, { "limit", "10" } },
        [self, request, list, answered = std::move(answered)](const nlohmann::json& reply) {
            // Called for failed and unwanted replies as well, so that a held claim is freed
            // whatever the outcome.
            if (answered)
                answered();
            // The cursor is told of the reply before its success is tested, so a failed page is no
            // longer counted as being on its way. take is then reached by successful replies
            // alone.
            self->m_page.answered(request);
            // List requests fail without a word, and a reply that its list no longer wants is dropped.
            if (!RequestHttpEngine::resultIsSuccess(reply) || !self->m_page.take(request))
                return;
            auto& records = (*self).*list;
            // Clearing waits until a good first page is in hand, so a failed refresh leaves the
            // old rows standing. With 10 records shown, a next page of 4 makes 14, while a first
            // page of 4 leaves 4.
            if (request.replacesList())
                records.clear();
            const auto data = reply.find("data");
            // A successful reply without data adds nothing. For a first page the list is then
            // empty, and the tab shows its grey line.
            if (data != reply.end()) {
                for (auto& record : JsonRecord::readList<Record>(*data))
                    records.push_back(std::move(record));
            }
            self->tableView->reloadData();
        });
}

void JOVGameDetailVC::requestForkGameGetDetailArticle(const PageCursor::Request& request)
{
    requestList("game/getdetailarticle", request, &JOVGameDetailVC::m_articleDataArr);
}

void JOVGameDetailVC::requestForkGameGetDetailServer(const PageCursor::Request& request)
{
    requestList("game/getdetailserver", request, &JOVGameDetailVC::m_serverDataArr);
}

void JOVGameDetailVC::requestForkGameGetDetailGift(const PageCursor::Request& request, std::function<void()> answered)
{
    // Unlike the other two lists, this one passes on a callback, because a gift claim with an
    // unknown outcome waits for the list's reply.
    requestList("game/getdetailgift", request, &JOVGameDetailVC::m_giftDataArr, std::move(answered));
}

// ---- Back ----

void JOVGameDetailVC::clickBackBtn()
{
    auto* navigation = navigationController();
    if (!navigation)
        return;
    // The block may replace the window's root, and with it the stack this page is on: hold both
    // until the page has left.
    auto keep = shared_from_this();
    auto stack = navigation->shared_from_this();
    // The block runs before the page is closed. It is used just for a page with m_isStartIcon set;
    // any other page goes straight to closing.
    if (m_isStartIcon && m_block)
        m_block();
    WebHostNavigation::closePage(*this, true);
}
