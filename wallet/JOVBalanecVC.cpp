/*
 * Runs a screen of two pages laid over each other, of which one is hidden at a time. setMainView
 * builds the title buttons and both pages, and each page ends its setup by sending its own
 * request. Replies pass a success check, are stored in m_model or dataArr, and are then put into
 * the views; a failed reply changes nothing. The balance takes another path: it is read from the
 * stored user record, at setup and whenever a change of that record is announced. A change of
 * login runs through forgetTheLogin and askForTheLogin.
 */
#include "wallet/JOVBalanecVC.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBarTitleButtons.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "wallet/JOVBingBalanceCell.h"
#include "wallet/JOVWithdrawVC.h"
#include "web/JOVWkWebViewVC.h"

using namespace platform::ui;
using namespace design;

void JOVBalanecVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setMainView();
}

void JOVBalanecVC::viewWillAppear(bool animated)
{
    JOVBaseViewController::viewWillAppear(animated);
    // A saved record comes back through the change notice, which shows it and asks the list again.
    RequestHttpEngine::requestForkUserUserInfo();
}

// Overrides the base class's hook for a changed user record. It writes to balanceLab, so the views
// of setMainView must exist by then.
void JOVBalanecVC::statusCenterUserInfoChange(const platform::core::Notification&)
{
    showStoredBalance();
    requestForkUserBindList();
}

void JOVBalanecVC::setMainView()
{
    // Made before the pages, because the table's row count asks m_login and an accepted list reply
    // reports to it.
    m_login = std::make_unique<LoginBoundContent>(LoginBoundContent::Whose::theLogins, [this] { forgetTheLogin(); }, [this] { askForTheLogin(); });
    // The bar shows the two titles instead of one of its own.
    auto titleButtons = JOVBarTitleButtons::make(*bNaviView, bTitleLab, { "平台币", "绑币" }, firstTitleTag);
    m_titleButtons = std::move(titleButtons.buttons);
    lineMutArr = std::move(titleButtons.lines);
    // Only the two pages exist: any other index shows the first.
    if (m_index != 1)
        m_index = 0;
    // The index is now 0 or 1, so it fits both vectors, which hold one entry for each of the two
    // titles.
    selectBtn = m_titleButtons[static_cast<std::size_t>(m_index)];
    JOVBarTitleButtons::showChosen(*selectBtn, *lineMutArr[static_cast<std::size_t>(m_index)]);
    std::weak_ptr<JOVBalanecVC> weak = std::static_pointer_cast<JOVBalanecVC>(shared_from_this());
    for (const auto& button : m_titleButtons) {
        // The action is kept by the button itself, so it holds the screen weakly and the button as
        // a plain pointer; shared pointers here would form a cycle and neither would be freed.
        button->addAction([weak, raw = button.get()] {
            if (auto self = weak.lock())
                self->clickTitleTypeBtn(*raw);
        });
    }
    setPTBbBaseView();
    setBindBaseView();
}

void JOVBalanecVC::setPTBbBaseView()
{
    ptbBaseView = View::make();
    bContentView->addSubview(ptbBaseView);
    ptbBaseView->anchors().edges(parent());

    auto title = View::make<Label>();
    labelText(*title, "账户平台币", hex("#333333"), fontPt(45));
    title->setTextAlignment(platform::graphics::TextAlignment::center);
    ptbBaseView->addSubview(title);
    title->anchors().left(parent().left()).right(parent().right()).top(parent().top(), h(120)).height(h(60));

    balanceLab = View::make<Label>();
    labelText(*balanceLab, "", hex("#2089FE"), fontPt(72));
    balanceLab->setTextAlignment(platform::graphics::TextAlignment::center);
    ptbBaseView->addSubview(balanceLab);
    balanceLab->anchors().left(parent().left()).right(parent().right()).top(of(title).bottom(), h(60)).height(h(70));
    // Fills the label at once from the stored record, so a balance can be seen before the refresh
    // is answered.
    showStoredBalance();

    std::weak_ptr<JOVBalanecVC> weak = std::static_pointer_cast<JOVBalanecVC>(shared_from_this());
    rechargeBtn = View::make<Button>();
    buttonTitle(*rechargeBtn, "充值", fontPt(44), hex("#ffffff"));
    // 59 is half the height of 118, so the ends are fully round; "提现" below uses the same pair of
    // numbers.
    buttonRadiusPT(*rechargeBtn, whole(h(59)), hex("#2089FE"), hex("#2089FE"));
    rechargeBtn->addAction([weak] {
        if (auto self = weak.lock())
            self->clickRechargeBtn();
    });
    ptbBaseView->addSubview(rechargeBtn);
    rechargeBtn->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).top(of(balanceLab).bottom(), h(60)).height(h(118));

    withdrawBtn = View::make<Button>();
    buttonTitle(*withdrawBtn, "提现", fontPt(44), hex("#2089FE"), "PingFang-SC-Bold");
    buttonRadiusPT(*withdrawBtn, whole(h(59)));
    withdrawBtn->setBackgroundColor(hex("#F3F3F3"));
    withdrawBtn->addAction([weak] {
        if (auto self = weak.lock())
            self->clickWithdrawBtn();
    });
    // Stays hidden until a settings reply switches it on, while "充值" is visible from the start and
    // is hidden only by such a reply.
    withdrawBtn->setHidden(true);
    ptbBaseView->addSubview(withdrawBtn);
    withdrawBtn->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).top(of(rechargeBtn).bottom(), h(60)).height(h(118));

    ptbBaseView->setHidden(m_index == 1);
    // Sent last, since the reply handler touches both buttons and balanceLab.
    requestForkCashOutSet();
}

void JOVBalanecVC::setBindBaseView()
{
    tableView = View::make<TableView>(Rect {}, TableViewStyle::plain);
    tableView->setSeparatorStyle(TableViewSeparatorStyle::none);
    tableView->setBackgroundColor(hex("#ffffff"));
    tableView->numberOfSections = [] { return 1; };
    // Three games give three rows. Without any game there is one row for the placeholder if
    // m_login allows it, otherwise none, so the table stays blank rather than claiming an empty
    // list.
    tableView->numberOfRows = [this](int) {
        if (dataArr && !dataArr->empty())
            return static_cast<int>(dataArr->size());
        return m_login->mayShowEmpty() ? 1 : 0;
    };
    tableView->heightForRow = [](IndexPath) { return h(156); };
    tableView->cellForRow = [this](TableView& table, IndexPath path) -> std::shared_ptr<TableViewCell> {
        auto cell = table.dequeueReusableCell<JOVBingBalanceCell>(JOVBingBalanceCell::reuseIdentifier);
        if (!cell)
            cell = View::make<JOVBingBalanceCell>();
        // Must be the same test as in numberOfRows: the placeholder row has path.row 0, and at(0)
        // on an empty list would throw.
        if (dataArr && !dataArr->empty())
            cell->showGame(dataArr->at(static_cast<std::size_t>(path.row)));
        else
            cell->showEmpty();
        return cell;
    };
    tableView->onDidSelectRow = [](TableView& table, IndexPath path) { table.deselectRow(path, false); };
    bContentView->addSubview(tableView);
    tableView->anchors().edges(parent());
    // The opposite of the test on ptbBaseView; as the index is only 0 or 1, exactly one page
    // starts visible.
    tableView->setHidden(m_index == 0);
    requestForkUserBindList();
}

void JOVBalanecVC::showStoredBalance()
{
    const auto user = JOVLoginInfoTools::getUserInformation();
    balanceLab->setText(user ? user->balance.str() : std::string());
}

// Drops what belongs to the former login and redraws at once, without waiting for the server. It
// touches views of both pages, so both must have been built.
void JOVBalanecVC::forgetTheLogin()
{
    // Takes a ticket without sending a request. A list reply still under way for the former login
    // is then no longer the newest and is ignored.
    m_bindListRequests.issue();
    m_model.reset();
    withdrawBtn->setHidden(true);
    dataArr.reset();
    showStoredBalance();
    tableView->reloadData();
}

// Asks for the three things the screen shows. A saved user record asks for the list once more
// through the change notice; the tickets let only the later list request count.
void JOVBalanecVC::askForTheLogin()
{
    RequestHttpEngine::requestForkUserUserInfo();
    requestForkCashOutSet();
    requestForkUserBindList();
}

// Switches the visible page by the button's tag: 10 shows the platform coins, 11 the bound coins.
// m_index is not updated, so it goes on naming the page the screen opened with.
void JOVBalanecVC::clickTitleTypeBtn(Button& button)
{
    // When moveChoice returns false, both pages stay as they are and no request is sent.
    if (!JOVBarTitleButtons::moveChoice(selectBtn, button, lineMutArr, firstTitleTag))
        return;
    const bool platformCoins = button.tag() == firstTitleTag;
    ptbBaseView->setHidden(!platformCoins);
    tableView->setHidden(platformCoins);
    if (!platformCoins)
        requestForkUserBindList();
}

void JOVBalanecVC::clickRechargeBtn()
{
    auto page = std::make_shared<JOVWkWebViewVC>();
    page->setWkWebViewType(WkWebViewType::recharge);
    if (auto* navigation = navigationController())
        navigation->pushViewController(page, true);
}

// Hands the form the settings of the last accepted reply. They are stored before that reply can
// show this button, and forgetTheLogin clears them together with hiding it.
void JOVBalanecVC::clickWithdrawBtn()
{
    auto form = std::make_shared<JOVWithdrawVC>();
    form->setModel(m_model);
    if (auto* navigation = navigationController())
        navigation->pushViewController(form, true);
}

void JOVBalanecVC::requestForkCashOutSet()
{
    std::weak_ptr<JOVBalanecVC> weak = std::static_pointer_cast<JOVBalanecVC>(shared_from_this());
    RequestHttpEngine::httpPOSTWithUrl(settingsPath, {}, [weak](const nlohmann::json& reply) {
        if (auto self = weak.lock())
            self->setRequestCashOutDataWithData(reply);
    });
}

// Stores the settings and shows each button by its own switch. With tx_status "1" and
// app_recharge_switch "0", "充值" is hidden and "提现" moves up to 60 units below the balance; with
// both "1" it sits 60 units below "充值".
void JOVBalanecVC::setRequestCashOutDataWithData(const nlohmann::json& reply)
{
    if (!RequestHttpEngine::resultIsSuccess(reply))
        return;
    m_model = JsonRecord::read<JOVCashOutSetModel>(ResponseEnvelope::data(reply));
    const bool recharge = JOVCashOutSetModel::isOn(m_model->app_recharge_switch);
    const bool withdraw = JOVCashOutSetModel::isOn(m_model->tx_status);
    rechargeBtn->setHidden(!recharge);
    withdrawBtn->setHidden(!withdraw);
    // Alone, "提现" takes the place of "充值".
    if (withdraw && !recharge)
        withdrawBtn->anchors().top(of(balanceLab).bottom(), h(60));
    else
        withdrawBtn->anchors().top(of(rechargeBtn).bottom(), h(60));
    ptbBaseView->setNeedsLayout();
}

void JOVBalanecVC::requestForkUserBindList()
{
    // The ticket is taken before sending and travels with the reply. If request 1 is answered
    // after request 2, its ticket is no longer the newest and its rows are dropped, even when
    // request 2 failed.
    const auto ticket = m_bindListRequests.issue();
    std::weak_ptr<JOVBalanecVC> weak = std::static_pointer_cast<JOVBalanecVC>(shared_from_this());
    RequestHttpEngine::httpPOSTWithUrl(bindListPath, {}, [weak, ticket](const nlohmann::json& reply) {
        // An older list arriving last would bring back rows that a newer one replaced.
        if (auto self = weak.lock(); self && self->m_bindListRequests.isNewest(ticket))
            self->setRequestDataWithData(reply);
    });
}

// Replaces the whole list on success. On failure the rows already shown stay, and m_login is not
// told of an answer.
void JOVBalanecVC::setRequestDataWithData(const nlohmann::json& reply)
{
    if (!RequestHttpEngine::resultIsSuccess(reply))
        return;
    // Told before the reload, because the reload makes the table ask numberOfRows, which consults
    // m_login when the list is empty.
    m_login->answered();
    dataArr = JsonRecord::readList<JOVBindBalanceModel>(ResponseEnvelope::data(reply));
    tableView->reloadData();
}
