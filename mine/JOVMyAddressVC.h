#pragma once

#include "foundation/ui/JOVBaseViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class Button;
class TableView;
} // namespace platform::ui

// The shipping address list, "我的收货地址": the user's one address as a row that opens the form to
// edit it, or the empty text "暂无地址", with "添加地址" in the bar while the screen was built without
// an address. It sends nothing: it reads the cached user record, which the form refreshes after a
// save, and shows a newly completed address when it appears again. An incomplete address counts as
// none; logged out, the record is empty and the list too.
class JOVMyAddressVC : public JOVBaseViewController {
public:
    std::string className() const override { return "JOVMyAddressVC"; }

    std::shared_ptr<platform::ui::TableView> tableView;
    // One element while an address is shown; only its count is read. Never empty again once filled.
    std::vector<std::string> dataArr;
    std::shared_ptr<platform::ui::Button> addAddressBtn;

    void viewWillAppear(bool animated) override;
    void viewDidLoad() override;

    void setMainView();
    void clickAddAddressBtn();

private:
    void didSelectRow();
    void pushAddressDetail(bool isAddAddress);
};
