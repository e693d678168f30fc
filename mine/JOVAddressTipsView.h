#pragma once

#include "foundation/ui/JOVCardOverlay.h"

#include <memory>

// The prompt "是否保存此次编辑结果?" that the address form lays over the key window when the user
// leaves with changes: "不保存" and "保存" each take the prompt away first, then run what the owner
// added to them. A tap on the dimmed area does nothing.
class JOVAddressTipsView : public JOVCardOverlay {
public:
    static constexpr const char* tipText = "是否保存此次编辑结果?";

    JOVAddressTipsView();
    std::string className() const override { return "JOVAddressTipsView"; }

    std::shared_ptr<platform::ui::Button> cancelBtn;
    std::shared_ptr<platform::ui::Button> preserveBtn;

    void clickBtn();
};
