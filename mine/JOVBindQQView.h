#pragma once

#include "foundation/ui/JOVCardOverlay.h"

#include <memory>

// The QQ number of the profile, a card "绑定QQ号" over the dimmed window that the opener adds to the
// key window. For now the card with "取消", which closes it; saving comes with the profile screens.
class JOVBindQQView : public JOVCardOverlay {
public:
    JOVBindQQView();
    std::string className() const override { return "JOVBindQQView"; }

    std::shared_ptr<platform::ui::Button> cancelBtn;
};
