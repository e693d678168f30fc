#include "mine/JOVMyAddressVC.h"

#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "mine/JOVAddressDetailVC.h"
#include "mine/JOVAddressListsCell.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

using namespace platform::ui;
using namespace design;

namespace {

bool hasCompleteAddress()
{
    return JOVLoginInfoTools::getUserInformation()->addressModel->isComplete();
}

} // namespace

void JOVMyAddressVC::viewWillAppear(bool animated)
{
    JOVBaseViewController::viewWillAppear(animated);
    if (tableView && hasCompleteAddress()) {
        dataArr = { "" };
        tableView->reloadData();
    }
}

void JOVMyAddressVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("我的收货地址");
    setMainView();
}

void JOVMyAddressVC::setMainView()
{
    addAddressBtn = View::make<Button>();
    addAddressBtn->setTitle("添加地址");
    addAddressBtn->setTitleFont(platform::graphics::Font::system(14));
    addAddressBtn->setTitleColor(hex("#F9780E"));
    addAddressBtn->addAction([this] { clickAddAddressBtn(); });
    bNaviView->addSubview(addAddressBtn);
    addAddressBtn->anchors().top(of(bTitleLab).top()).bottom(of(bTitleLab).bottom()).right(parent().right()).width(w(220));

    dataArr.clear();
    if (hasCompleteAddress())
        dataArr = { "" };
    addAddressBtn->setHidden(!dataArr.empty());

    tableView = View::make<TableView>();
    tableView->setSeparatorStyle(TableViewSeparatorStyle::none);
    tableView->setBackgroundColor(hex("#ffffff"));
    // The table calls back only while this screen holds it.
    tableView->numberOfRows = [this](int) { return dataArr.empty() ? 1 : static_cast<int>(dataArr.size()); };
    tableView->heightForRow = [](IndexPath) { return h(330); };
    tableView->cellForRow = [this](TableView& table, IndexPath path) -> std::shared_ptr<TableViewCell> {
        auto cell = table.dequeueReusableCell<JOVAddressListsCell>(JOVAddressListsCell::reuseIdentifier);
        if (!cell)
            cell = View::make<JOVAddressListsCell>();
        if (dataArr.empty())
            cell->showEmpty();
        else
            cell->showAddress(*JOVLoginInfoTools::getUserInformation()->addressModel,
                path.row == static_cast<int>(dataArr.size()) - 1);
        return cell;
    };
    tableView->onDidSelectRow = [this](TableView& table, IndexPath path) {
        table.deselectRow(path, true);
        didSelectRow();
    };
    bContentView->addSubview(tableView);
    tableView->anchors().edges(parent());
}

void JOVMyAddressVC::didSelectRow()
{
    if (!dataArr.empty())
        pushAddressDetail(false);
}

void JOVMyAddressVC::clickAddAddressBtn()
{
    pushAddressDetail(true);
}

void JOVMyAddressVC::pushAddressDetail(bool isAddAddress)
{
    auto form = std::make_shared<JOVAddressDetailVC>();
    form->setIsAddAddress(isAddAddress);
    if (auto* navigation = navigationController())
        navigation->pushViewController(form, true);
}
