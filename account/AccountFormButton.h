#pragma once

#include <memory>
#include <string>

namespace platform::ui {
class Button;
}

// The wide blue button that ends the account forms ("登录", "下一步"): a white title, rounded, with
// its blue shadow; "#2089FE" while it may be tapped, "#3C93FF" at 0.46 while it may not.
std::shared_ptr<platform::ui::Button> makeAccountFormButton(const std::string& title);
void setAccountFormButtonEnabled(platform::ui::Button& button, bool enabled);
