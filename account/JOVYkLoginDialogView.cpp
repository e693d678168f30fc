/*
 * Lets the user keep or edit an account name and password handed in through setYKLoginInfo. A tap
 * on the button runs saveYkLoginInfo, which stops at an empty field, closes the host screen when
 * both texts equal the stored pair, and otherwise has updateYKLogiinInfo post the change. A reply
 * with a token is stored and closes the screen; any other reply goes to m_session, whose two
 * closures either pass the name to the login screen or finish as a success would.
 */
#include "account/JOVYkLoginDialogView.h"

#include "account/JOVLoginVC.h"
#include "account/LoginReply.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UITextFieldAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"

using namespace platform::ui;
using namespace design;
using platform::graphics::Color;

JOVYkLoginDialogView::JOVYkLoginDialogView()
    : JOVBaseView(JOVDeviceFacts::screenBounds())
    , m_session(loginEndedMessage)
{
    setBackgroundColor(JOVToolClass::getColorWithHexString("#000000", 0.6));
    setMainView();
}

void JOVYkLoginDialogView::setMainView()
{
    auto card = View::make();
    viewRadiusPT(*card, whole(h(20)), hex("#ffffff"));
    addSubview(card);
    card->anchors().center(parent()).width(w(814)).height(h(600));

    accountField = addRow(*card, "账号:", 120);
    // 50 below the account row, which is 100 high.
    pwdField = addRow(*card, "密码:", 120 + 100 + 50);

    registerBtn = View::make<Button>();
    buttonTitle(*registerBtn, "注册", fontPt(42), hex("#ffffff"));
    buttonRadiusPT(*registerBtn, whole(h(57)), hex("#2089FE"), hex("#2089FE"));
    // Captures plain `this`: the dialog holds the button and the button its action, so a shared
    // pointer here would close a cycle and neither would be freed.
    registerBtn->addAction([this] { saveYkLoginInfo(); });
    card->addSubview(registerBtn);
    // 120 + 100 + 50 + 100 = 370 is the lower edge of the password row. The button starts 80 below
    // it, at 450, and being 114 high ends at 564 of the card's 600. A change to the rows' heights
    // or tops has to be repeated here.
    registerBtn->anchors()
        .left(parent().left(), w(78))
        .right(parent().right(), -w(78))
        .top(parent().top(), h(120 + 100 + 50 + 100 + 80))
        .height(h(114));
}

std::shared_ptr<TextField> JOVYkLoginDialogView::addRow(View& card, const std::string& caption, int topPx)
{
    // A grey box under a white area inset by 5: a thin frame.
    auto frame = View::make();
    viewRadiusPT(*frame, whole(h(4)), Color::fromRGB(0x777777));
    card.addSubview(frame);
    frame->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).top(parent().top(), h(topPx)).height(h(100));

    auto area = View::make();
    viewRadiusPT(*area, whole(h(4)), hex("#ffffff"));
    frame->addSubview(area);
    area->anchors().edges(parent(), { h(5), w(5), h(5), w(5) });

    auto label = View::make<Label>();
    labelText(*label, caption, hex("#999999"), fontPt(50));
    area->addSubview(label);
    label->anchors().left(parent().left(), w(20)).top(parent().top()).bottom(parent().bottom()).width(w(140));

    auto field = View::make<TextField>();
    textFieldTextColor(*field, hex("#333333"), fontPt(50), "6-15位字母或数字", hex("#999999"), fontPt(48));
    field->setBackgroundColor(hex("#ffffff"));
    field->setClearButtonMode(TextFieldViewMode::whileEditing);
    area->addSubview(field);
    // Starts where the caption ends, 20 + 140 + 10 = 170 from the area's left edge, and takes the
    // rest of the row.
    field->anchors().left(of(label).right(), w(10)).right(parent().right()).top(parent().top()).bottom(parent().bottom());
    return field;
}

void JOVYkLoginDialogView::setYKLoginInfo(const std::string& account, const std::string& pwd)
{
    // Kept apart from the fields' texts, which the user may edit: saveYkLoginInfo compares the two
    // to see whether anything changed.
    ykAccount = account;
    ykPassword = pwd;
    accountField->setText(account);
    pwdField->setText(pwd);
}

void JOVYkLoginDialogView::saveYkLoginInfo()
{
    endEditing();
    const std::string account = accountField->text();
    const std::string password = pwdField->text();
    // The tests follow the order of the rows, so with both fields empty the user is asked for the
    // account first.
    if (account.empty()) {
        JOVBaseTipsView::showWithTitle("请输入账号");
        return;
    }
    if (password.empty()) {
        JOVBaseTipsView::showWithTitle("请输入密码");
        return;
    }
    // Kept as given: nothing to send, and the device does not remember the account.
    if (account == ykAccount && password == ykPassword) {
        popHostScreen();
        return;
    }
    updateYKLogiinInfo();
}

void JOVYkLoginDialogView::updateYKLogiinInfo()
{
    // Copied once, as the handlers below need the name that was sent, and the field's text may
    // have changed by the time the reply comes.
    const std::string account = accountField->text();
    const RequestParameters parameters {
        { "user_id", JOVLoginInfoTools::getUserLoginInfo()->user_id.str() },
        { "account", account },
        { "password", pwdField->text() },
    };
    // The strong pointer keeps the dialog, and m_editRequest inside it, alive until the reply has
    // been handled, even if the screen has gone by then.
    auto self = std::static_pointer_cast<JOVYkLoginDialogView>(shared_from_this());
    m_editRequest.post(editPath, parameters, [self, account](const nlohmann::json& reply) {
        // The new token replaces the session's: without one the assigned login stays, and the device
        // does not take the account as its guest account.
        const auto* login = LoginReply::login(reply);
        // Null stands for a refusal as well as for a success without a token, so both go on to
        // afterChange below.
        if (login) {
            JOVLoginInfoTools::saveYKAccount(account);
            JOVLoginInfoTools::saveUserInfomationToken(*login);
            self->popHostScreen();
            return;
        }
        // Ended, the session leaves the login screen behind the dialog to log in with the new account;
        // still alive with the account renamed, it is the renamed account's, as after a success.
        self->m_session.afterChange(
            reply, self->m_editRequest, { .account = account, .failureMessage = LoginReply::failureText(reply) },
            [self, account] {
                // Looked up before removeFromSuperview(), while the dialog still lies on a screen.
                // With a host of another kind the cast gives null, and the dialog goes without
                // passing the name on.
                if (auto* loginScreen = dynamic_cast<JOVLoginVC*>(self->viewController()))
                    loginScreen->showAccount(account);
                self->removeFromSuperview();
            },
            [self, account](const nlohmann::json& record) {
                // The name is compared with the stored user information, not with `record` itself.
                // If "abc" was sent and "old" is stored, this answers false and neither saves the
                // account nor closes the screen.
                if (!RequestHttpEngine::resultIsSuccess(record) || JOVLoginInfoTools::getUserInformation()->account != Text(account))
                    return false;
                JOVLoginInfoTools::saveYKAccount(account);
                self->popHostScreen();
                return true;
            });
    });
}

ViewController* JOVYkLoginDialogView::viewController() const
{
    return owningViewController();
}

void JOVYkLoginDialogView::popHostScreen()
{
    // Without a host, or with one outside a navigation controller, nothing is popped. The dialog
    // is not removed here: it leaves together with the screen it lies on.
    auto* host = viewController();
    if (auto* navigation = host ? host->navigationController() : nullptr)
        navigation->popViewController(true);
}
