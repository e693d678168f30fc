#pragma once

#include "foundation/ui/JOVCardOverlay.h"

#include <memory>

// The dialog over the whole window that a withdrawal needs a bound phone or e-mail: "取消" only closes
// it, "去绑定" closes it and opens the phone binding. The opener adds it to the key window.
class JOVBalanceDrawTipDialog : public JOVCardOverlay {
public:
    static constexpr const char* tipText = "很抱歉，您还未绑定手机号或邮箱，无法提现，可到我的-账号设置内去绑定";

    JOVBalanceDrawTipDialog();
    std::string className() const override { return "JOVBalanceDrawTipDialog"; }

    std::shared_ptr<platform::ui::Button> cancelBtn;
    std::shared_ptr<platform::ui::Button> bindBtn;

    void cancelDraw();
    void toBindPhone();
};
