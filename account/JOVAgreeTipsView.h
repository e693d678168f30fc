#pragma once

#include "foundation/net/ActionAwaitingRecord.h"
#include "foundation/ui/JOVBaseView.h"

#include <functional>
#include <memory>

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

// The privacy consent over the whole app: a notice with the two agreements as links, a panel that
// asks again when the user declines, and a last panel that offers to quit or read again. Agreeing
// stores the consent, runs the block once and removes the view; quitting ends the app and stores
// nothing. The links are the server's agreements: while they are on their way the notice names them
// by their usual titles, and shows the server's once they come; a link tapped before then opens its
// page once they come.
class JOVAgreeTipsView : public JOVBaseView {
public:
    static constexpr const char* noticeFormat
        = "亲，感谢您对本平台一直以来的信任与支持！我们依据最新的监管要求更新了%@与%@，特向您说明如下：\n"
          "1、为向您提供交易相关基本功能，我们会收集、使用必要的信息；\n"
          "2、基于您的授权我们可能会获取您的位置等信息，您有权拒绝或取消授权；\n"
          "3、我们会采取业界先进的安全措施保护您的信息安全；\n"
          "4、未经您同意，我们不会从第三方处获取、共享或想其提供您的信息；\n"
          "5、您可以查询、更正、删除您的个人信息，我们也提供账户注销的渠道。";

    JOVAgreeTipsView();
    std::string className() const override { return "JOVAgreeTipsView"; }

    void setBlock(std::function<void()> block) { m_block = std::move(block); }

    std::shared_ptr<platform::ui::View> baseTips1View;
    std::shared_ptr<platform::ui::View> baseTips2View;
    std::shared_ptr<platform::ui::View> baseTips3View;

    void setMainView();
    // The panels' buttons, told apart by their tags.
    void clickAgreeBtn(const platform::ui::Button& button);
    void clickAgree2Btn(const platform::ui::Button& button);
    void clickAgree3Btn(const platform::ui::Button& button);

    // The user record changes nothing here.
    void statusCenterUserInfoChange(const platform::core::Notification&) override { }

    const std::shared_ptr<platform::ui::Label>& noticeLabel() const { return m_notice; }

    // The links' names in the notice.
    static constexpr char privacyLink[] = "privacy";
    static constexpr char agreementLink[] = "agreement";

private:
    // The notice with the agreements' titles as stored now.
    static void fillNotice(platform::ui::Label& label);
    void openAgreement(bool privacy);
    void agree();
    void showPanel(const std::shared_ptr<platform::ui::View>& panel);
    void buildNoticePanel();
    void buildAskAgainPanel();
    void buildQuitPanel();

    std::function<void()> m_block;
    std::shared_ptr<platform::ui::Label> m_notice;
    ActionAwaitingRecord m_agreementWait;
};
