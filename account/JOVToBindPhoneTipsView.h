#pragma once

#include "foundation/ui/JOVBaseView.h"

#include <functional>
#include <memory>

namespace platform::ui {
class Button;
}

// The prompt over the whole window that a phone must be bound first: "取消" (tag 0) and "去绑定"
// (tag 1) both remove it, "去绑定" running the block first when one is set. The opener adds it to the
// key window.
class JOVToBindPhoneTipsView : public JOVBaseView {
public:
    static constexpr const char* tipText = "您还未绑定手机号，须先绑定手机号";

    JOVToBindPhoneTipsView();
    std::string className() const override { return "JOVToBindPhoneTipsView"; }

    void setBlock(std::function<void()> block) { m_block = std::move(block); }
    const std::function<void()>& block() const { return m_block; }

    void clickButton(const platform::ui::Button& button);

    std::shared_ptr<platform::ui::View> card;
    std::shared_ptr<platform::ui::Button> cancelBtn;
    std::shared_ptr<platform::ui::Button> bindBtn;

private:
    std::function<void()> m_block;
};
