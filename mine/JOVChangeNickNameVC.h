#pragma once

#include "foundation/net/OneRequestAtATime.h"
#include "foundation/ui/JOVBaseViewController.h"
#include "platform/core/Timer.h"

#include <memory>

namespace platform::ui {
class ImageView;
class TextField;
} // namespace platform::ui

// The nickname editing, "修改昵称": one field that starts with the stored nickname and a confirm
// button. A changed name of 1 to 24 UTF-16 units goes to the server; on success the user record is
// fetched again (so every screen showing the name redraws) and the page goes back a second later.
// Main thread only.
class JOVChangeNickNameVC : public JOVBaseViewController {
public:
    static constexpr const char* updatePath = "user/user_update_data";
    static constexpr std::size_t nicknameMaxLength = 24;

    JOVChangeNickNameVC();
    ~JOVChangeNickNameVC() override;

    std::string className() const override { return "JOVChangeNickNameVC"; }

    std::shared_ptr<platform::ui::Button> confirmBtn;
    std::shared_ptr<platform::ui::TextField> textField;
    std::shared_ptr<platform::ui::ImageView> iconImgView;

    void viewDidLoad() override;

    void setMainView();
    void textFieldDidChange(const platform::ui::TextField& field);
    void clickConfirmBtn();
    void requestForkUserUserUpdateData();

private:
    // Tells the user that the name changed, and closes a second later.
    void showChanged();
    // Goes back once the change is through, unless the page was left meanwhile.
    void closeAfterSuccess();

    std::unique_ptr<platform::core::Timer> m_closeTimer;
    OneRequestAtATime m_updateRequest;
};
