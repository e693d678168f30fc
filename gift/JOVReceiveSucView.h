#pragma once

#include "foundation/store/Text.h"
#include "foundation/ui/JOVBaseView.h"

#include <nlohmann/json.hpp>

#include <memory>

// The pop-up after a successful claim: a dimmed full-screen overlay with a card that shows the code
// with a copy button, leads to the user's gifts and closes. The claiming screen makes it only for a
// code that is not empty and adds it to the key window, above the bars; one of the three actions
// removes it, and only its superview keeps it.
class JOVReceiveSucView : public JOVBaseView {
public:
    static constexpr const char* codeFormat = "激活码 :%@";
    static constexpr const char* myGiftsLine = "系统已为您保存至[我的礼包]";

    // A ready pop-up over the whole screen; the caller adds it to the key window.
    static std::shared_ptr<JOVReceiveSucView> initWithGiftNovice(const Text& novice);
    // How every claiming screen ends a successful claim: the code of the reply's data ("novice", as
    // text) in a pop-up on the key window, when there is one. Whether it was shown.
    static bool showForClaimReply(const nlohmann::json& reply);
    // The same for a code the server holds for the user: also how a claim whose answer was lost ends
    // once the list asked for next shows its code.
    static bool showForCode(const Text& novice);

    explicit JOVReceiveSucView(const Text& novice);
    std::string className() const override { return "JOVReceiveSucView"; }

    const Text& noviceStr() const { return m_noviceStr; }

    // The copy button: the pop-up goes once the pasteboard holds the code, else it stays.
    void clickCopyBtn();
    // The line "系统已为您保存至[我的礼包]": my gifts on the selected tab's stack, then the pop-up goes.
    void clickGiftBtn();
    // "关闭".
    void clickExitBtn();

private:
    void setMainView();

    Text m_noviceStr;
};
