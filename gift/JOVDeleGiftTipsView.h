#pragma once

#include "foundation/ui/JOVBaseView.h"

#include <memory>

namespace platform::ui {
class Button;
}

// The question before expired gifts are deleted, one ("确认删除过期礼包？") or all ("确认清空所有过期
// 礼包？"), over the whole screen with "取消" and "确认". Either button closes it. It knows nothing of
// gifts: the caller adds its own action to the confirm button `deleBtn`, which runs after the close.
class JOVDeleGiftTipsView : public JOVBaseView {
public:
    static constexpr const char* oneGiftQuestion = "确认删除过期礼包？";
    static constexpr const char* allGiftsQuestion = "确认清空所有过期礼包？";

    // A ready dialog; the caller adds its action to deleBtn and the dialog to the key window.
    static std::shared_ptr<JOVDeleGiftTipsView> initWithDeleType(bool isDeleAll);

    explicit JOVDeleGiftTipsView(bool isDeleAll);
    std::string className() const override { return "JOVDeleGiftTipsView"; }

    bool isDeleAll() const { return m_isDeleAll; }
    // "确认".
    std::shared_ptr<platform::ui::Button> deleBtn;

    // Both buttons' own action: the dialog goes.
    void clickButton();

private:
    void setMainView();

    bool m_isDeleAll;
};
