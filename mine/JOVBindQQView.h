#pragma once

#include "foundation/net/OneRequestAtATime.h"
#include "foundation/ui/JOVCardOverlay.h"
#include "platform/core/Timer.h"

#include <functional>
#include <memory>

namespace platform::ui {
class TextField;
}

// The QQ number of the profile: a card "绑定QQ号" over the dimmed window, which the opener adds to the
// key window. "保存" sends a changed number (free text: the server judges it), shows the server's
// message either way, and after a success fetches the user record again, runs the block and closes
// a second later. Main thread only.
class JOVBindQQView : public JOVCardOverlay {
public:
    static constexpr const char* updatePath = "user/user_update_data";

    JOVBindQQView();
    ~JOVBindQQView() override;
    std::string className() const override { return "JOVBindQQView"; }

    std::shared_ptr<platform::ui::TextField> textField;
    std::shared_ptr<platform::ui::Button> closeBtn;
    std::shared_ptr<platform::ui::Button> cancelBtn;
    std::shared_ptr<platform::ui::Button> saveBtn;

    const std::function<void()>& block() const { return m_block; }
    void setBlock(std::function<void()> block) { m_block = std::move(block); }

    void clickExitBtn();
    // The two bottom buttons, told apart by their titles.
    void clickButton(const platform::ui::Button& button);
    void requestForkUserUserUpdateData();

    // The field is the user's while the card stands: a new user record must not overwrite it.
    void statusCenterUserInfoChange(const platform::core::Notification&) override { }
    void statuskCenterModelInfoChange(const platform::core::Notification&) override { }

private:
    void setMainView();
    // The number is bound: the block runs, and the card closes a second later.
    void closeBound();

    std::function<void()> m_block;
    std::unique_ptr<platform::core::Timer> m_closeTimer;
    OneRequestAtATime m_updateRequest;
};
