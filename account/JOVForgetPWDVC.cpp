/*
 * Turns an account name into a user id and opens the code page with both. The name comes from the
 * last login or from typing, and whether it is empty decides the look of the icon and the button.
 * The tap tests it once more and posts it; only a successful reply with a user id leads on, and
 * other replies leave the page as it is with a message.
 */
#include "account/JOVForgetPWDVC.h"

#include "account/AccountForm.h"
#include "account/JOVForgetPWDVC1.h"
#include "account/LoginFlowStack.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"

using namespace platform::ui;

namespace {

constexpr AccountForm::RowLook forgetAccountRow { "loading_input_btn_account_n", "loading_input_btn_account_s", "请输入账号", 78, 0 };

} // namespace

void JOVForgetPWDVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("");
    lineView->setHidden(true);
    auto& content = *bContentView;

    const auto title = AccountForm::addTitle(content, "找回密码");
    // The heading names the screen.
    setTitle(title->text());
    // The title is passed twice: in its usual place and as the view above, since this row is the
    // first.
    const auto row = AccountForm::addRow(content, 0, forgetAccountRow, title, title, 130, [this](const TextField& field) { textFieldDidChange(field); });
    m_icon = row.icon;
    accountTF = row.field;

    nextBtn = AccountForm::addMainButton(content, "下一步", row.separator);
    nextBtn->addAction([this] { clickNextBtn(); });

    const Text lastAccount = JOVLoginInfoTools::getUserAccountName();
    if (!lastAccount.isEmpty()) {
        // Text set from code is not an edit by the user, so the icon and button are updated by
        // hand. Both must exist by now.
        accountTF->setText(lastAccount.str());
        showFilled(true);
    }
}

void JOVForgetPWDVC::showFilled(bool filled)
{
    m_icon->setSelected(filled);
    AccountForm::setMainButtonEnabled(*nextBtn, filled);
}

void JOVForgetPWDVC::textFieldDidChange(const TextField& field)
{
    showFilled(!field.text().empty());
}

void JOVForgetPWDVC::clickNextBtn()
{
    view()->endEditing();
    if (accountTF->text().empty()) {
        JOVBaseTipsView::showWithTitle("请输入账号");
        return;
    }
    requestForkUserForgetAccount();
}

void JOVForgetPWDVC::requestForkUserForgetAccount()
{
    // Held by the reply callback, so the page is still there to show a message or open the next
    // one.
    auto self = std::static_pointer_cast<JOVForgetPWDVC>(shared_from_this());
    m_accountRequest.post(forgetAccountPath, { { "account", accountTF->text() } }, [self](const nlohmann::json& reply) {
        if (!RequestHttpEngine::resultIsSuccess(reply)) {
            JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
            return;
        }
        // A "data" that is no object has no user id.
        const auto userId = JsonRecord::textOfEntry(ResponseEnvelope::data(reply), "user_id");
        // A success without an id stops here too, because the following pages need the id to name
        // the account.
        if (userId.isEmpty()) {
            JOVBaseTipsView::showWithTitle("账号数据有误，请稍后再试~");
            return;
        }
        self->clickToNextWithID(userId.str());
    });
}

void JOVForgetPWDVC::clickToNextWithID(const std::string& userId)
{
    // A page the user left while the lookup was on its way opens nothing.
    auto* navigation = navigationController();
    if (!navigation || !LoginFlowStack::holds(*this))
        return;
    auto codePage = std::make_shared<JOVForgetPWDVC1>();
    codePage->setUser_id(userId);
    codePage->setAccount(accountTF->text());
    navigation->pushViewController(codePage, true);
}
