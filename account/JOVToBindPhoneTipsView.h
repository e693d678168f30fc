#pragma once

#include "foundation/ui/JOVCardOverlay.h"

#include <functional>
#include <memory>

// The prompt over the whole window that a phone must be bound first: "取消" and "去绑定" both remove
// it, "去绑定" then runs the block. The opener adds it to the key window.
class JOVToBindPhoneTipsView : public JOVCardOverlay {
public:
    static constexpr const char* tipText = "您还未绑定手机号，须先绑定手机号";

    JOVToBindPhoneTipsView();
    std::string className() const override { return "JOVToBindPhoneTipsView"; }

    void setBlock(std::function<void()> block) { m_block = std::move(block); }

    std::shared_ptr<platform::ui::Button> cancelBtn;
    std::shared_ptr<platform::ui::Button> bindBtn;

private:
    std::function<void()> m_block;
};
