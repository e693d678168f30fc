#pragma once

#include "foundation/net/OneRequestAtATime.h"
#include "foundation/ui/JOVBaseViewController.h"
#include "platform/core/Timer.h"

#include <memory>
#include <string>

namespace platform::ui {
class Button;
class Label;
class TextField;
class TextView;
} // namespace platform::ui

// The shipping address form, "添加收货地址" or "编辑收货地址" (the mode changes only the title): the
// consignee, the phone, the region chosen from the bundle's region data in a bottom sheet, and the
// detail, all starting from the cached address. "保存" checks the four fields in order and sends them
// as typed; a saved address refreshes the user record, and the form leaves a second later. Leaving
// with changes, by the back button or by the edge swipe, asks whether to save them first.
class JOVAddressDetailVC : public JOVBaseViewController {
public:
    static constexpr const char* editPath = "user/receive_address_edit";
    static constexpr const char* regionResource = "Address.plist";
    static constexpr double popDelay = 1.0;
    static constexpr std::size_t nameMaxLength = 25;

    std::string className() const override { return "JOVAddressDetailVC"; }

    bool isAddAddress { false };
    std::shared_ptr<platform::ui::TextField> nameTF;
    std::shared_ptr<platform::ui::TextField> phoneTF;
    std::shared_ptr<platform::ui::TextField> areaTF;
    std::shared_ptr<platform::ui::TextView> detailTextView;
    std::shared_ptr<platform::ui::Label> tipsLab;
    std::shared_ptr<platform::ui::Button> preserveBtn;
    std::shared_ptr<platform::ui::Button> chooseBtn;

    void setIsAddAddress(bool add) { isAddAddress = add; }

    void viewDidLoad() override;
    void setMainView();
    void clickBackBtn() override;
    // The edge swipe leaves at once only an unchanged form; otherwise it asks as the back button does.
    bool interactivePopShouldBegin() override;
    // Pops the form, unless it is no longer the top of its stack.
    void clickBack();
    void clickChooseBtn();
    void clickPreserveBtn();
    void textFieldDidChange(platform::ui::TextField& field);
    void textViewDidChange();

private:
    std::shared_ptr<platform::ui::TextField> addRow(const std::string& title, int index);
    // The first check that the fields fail, or "".
    std::string failedCheck() const;
    // Whether every field still holds the cached address's value.
    bool isUnchanged() const;
    // The address is saved: the form goes back a moment later.
    void leaveSaved();

    std::unique_ptr<platform::core::Timer> m_popTimer;
    std::weak_ptr<platform::ui::View> m_prompt;
    OneRequestAtATime m_saveRequest;
};
