/*
 * Shows the pager's replies as a table of withdrawal records under a line with the total. Replies
 * arrive through setRequestDataWithData, which updates the total, replaces or extends dataArr and
 * reloads the table, whose callbacks then read dataArr afresh. A change of login empties the list
 * and the total before the first page is asked for again. The login guard m_login also decides
 * whether an empty list may be shown as such.
 */
#include "wallet/JOVWithdrawalRecordVC.h"

#include "foundation/net/RequestHttpEngine.h"

#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/FormatText.h"
#include "foundation/ui/UILabelAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "wallet/JOVWithdrawalRecordCell.h"

using namespace platform::ui;
using namespace design;

namespace {

// The strip's text until a total comes.
constexpr char totalTitle[] = "提现金额";

} // namespace

void JOVWithdrawalRecordVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("提现记录");
    setMainView();
}

void JOVWithdrawalRecordVC::setMainView()
{
    // The first block touches totalLab and tableView, which are set further down, so it relies on
    // not being run before then.
    m_login = std::make_unique<LoginBoundContent>(LoginBoundContent::Whose::theLogins, [this] { forgetTheLogin(); }, [this] { m_pager.requestFirstPage(); });
    auto strip = View::make();
    strip->setBackgroundColor(hex("#F2F2F2"));
    bContentView->addSubview(strip);
    strip->anchors().left(parent().left()).right(parent().right()).top(parent().top()).height(h(100));

    totalLab = View::make<Label>();
    labelText(*totalLab, totalTitle, hex("#999999"), fontPt(40));
    strip->addSubview(totalLab);
    totalLab->anchors().left(parent().left(), w(46)).right(parent().right()).top(parent().top()).bottom(parent().bottom());

    tableView = View::make<TableView>(Rect {}, TableViewStyle::plain);
    tableView->setSeparatorStyle(TableViewSeparatorStyle::none);
    tableView->numberOfSections = [] { return 1; };
    tableView->numberOfRows = [this](int) {
        // An empty list is one row for the notice, or no row as long as m_login does not allow it.
        // Since that one row has no record behind it, cellForRow tests dataArr again before it
        // indexes by row.
        if (dataArr.empty())
            return m_login->mayShowEmpty() ? 1 : 0;
        return static_cast<int>(dataArr.size());
    };
    tableView->heightForRow = [this](IndexPath) { return dataArr.empty() ? tableView->frame().height() : h(120); };
    tableView->cellForRow = [this](TableView& table, IndexPath path) -> std::shared_ptr<TableViewCell> {
        auto cell = table.dequeueReusableCell<JOVWithdrawalRecordCell>(JOVWithdrawalRecordCell::reuseIdentifier);
        if (!cell)
            cell = View::make<JOVWithdrawalRecordCell>();
        if (dataArr.empty())
            cell->showEmpty();
        else
            cell->showRecord(dataArr.at(static_cast<std::size_t>(path.row)));
        return cell;
    };
    tableView->onDidSelectRow = [](TableView& table, IndexPath path) { table.deselectRow(path, true); };
    bContentView->addSubview(tableView);
    tableView->anchors().left(parent().left()).right(parent().right()).top(of(strip).bottom()).bottom(parent().bottom());

    dataArr.clear();
    m_pager.requestFirstPage();
    m_pager.install(*tableView);
}

// The list goes before the reload, because the table's callbacks count and read dataArr. The strip
// falls back to its opening text so that the last login's total is not left standing.
void JOVWithdrawalRecordVC::forgetTheLogin()
{
    dataArr.clear();
    totalLab->setText(totalTitle);
    tableView->reloadData();
}

void JOVWithdrawalRecordVC::setRequestDataWithData(const nlohmann::json& sentData, bool replacesList)
{
    // Told before the reload below, where numberOfRows consults m_login if the list is empty.
    m_login->answered();
    const auto& data = RequestHttpEngine::dataDicWithData(sentData);
    totalLab->setText(FormatText::fill("总计提现：¥%@", { JsonRecord::textOfEntry(data, "total_success").str() }));
    if (replacesList)
        dataArr.clear();
    // Later pages go at the end: with 10 rows shown, a page of 3 makes 13, while the same reply
    // with replacesList set leaves 3.
    for (auto& record : JsonRecord::readList<JOVCashOutRecordModel>(data.value("list", nlohmann::json())))
        dataArr.push_back(std::move(record));
    // The empty row is as tall as the table, which a reply may reach before the first layout.
    view()->layoutIfNeeded();
    tableView->reloadData();
}
