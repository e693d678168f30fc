#pragma once

#include "foundation/ui/JOVCardOverlay.h"

#include <functional>
#include <memory>
#include <string>

// The account closure over the dimmed screen, from its confirmation card "确认注销账号？" with the
// closure agreement's link (hidden without a title). For now the card, whose link calls the agree
// block with 2 and whose "我再想想" closes it without calling the block; the closure itself comes with
// the closure screens.
class KZCloseAccountView : public JOVCardOverlay {
public:
    explicit KZCloseAccountView(platform::ui::Rect frame);
    std::string className() const override { return "KZCloseAccountView"; }

    void setProtocolNameBtn(const std::string& title);
    void setBlock(std::function<void(int)> block) { m_block = std::move(block); }
    void setAgreeBlock(std::function<void(int)> block) { m_agreeBlock = std::move(block); }

    std::shared_ptr<platform::ui::Button> protocolNameBtn;
    std::shared_ptr<platform::ui::Button> thinkAgainBtn;

private:
    std::function<void(int)> m_block;
    std::function<void(int)> m_agreeBlock;
};
