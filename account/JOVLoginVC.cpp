#include "account/JOVLoginVC.h"

#include "account/JOVForgetPWDVC.h"
#include "account/JOVGT3VerifyManager.h"
#include "account/JOVMsgLoginVC.h"
#include "account/JOVRegisterVC.h"
#include "account/YiDunLoginManager.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UITextFieldAttribute.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"

#include <algorithm>

using namespace platform::ui;
using namespace design;

namespace {

constexpr char loginPath[] = "user/login";
constexpr char isBanPath[] = "user/is_ban";
constexpr char thirdpartyPath[] = "user/thirdparty";

struct RowLook {
    const char* icon;
    const char* selectedIcon;
    const char* placeholder;
    int insetPx;
};
constexpr RowLook rows[] = {
    { "loading_input_btn_account_n", "loading_input_btn_account_s", "请输入手机号/账号/邮箱", 80 },
    { "set_input_ico_password_n", "set_input_ico_password_s", "请输入密码", 400 },
};

int fontSize(int px)
{
    return whole(JOVToolClass::sizeWithPX(px));
}

std::string greeting()
{
    const Text appName = JOVLoginInfoTools::getIndexAppInformation()->app_name;
    return "您好，\n欢迎来到" + (appName.isEmpty() ? std::string("游戏盒子") : appName.str());
}

// A failed reply's "msg" as text; a missing one leaves the toast its own default text.
void showFailure(const nlohmann::json& reply)
{
    JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
}

} // namespace

void JOVLoginVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    bBackBtn->setHidden(true);
    backImgView->setHidden(true);
    lineView->setHidden(true);
    setNavTitle("");
    addCloseButton();
    setMainView();
}

void JOVLoginVC::addCloseButton()
{
    closeBtn = View::make<Button>();
    buttonNormalImg(*closeBtn, "loading_btn_close", "loading_btn_close");
    closeBtn->setImageEdgeInsets({ h(36), w(36), h(36), w(36) });
    closeBtn->addAction([this] { clickBackBtn(); });
    bNaviView->addSubview(closeBtn);
    closeBtn->anchors().right(parent().right()).bottom(parent().bottom()).width(w(120)).height(h(120));
}

void JOVLoginVC::setMainView()
{
    auto& content = *bContentView;
    greetingLab = View::make<Label>();
    labelText(*greetingLab, greeting(), hex("#333333"), fontSize(60));
    greetingLab->setNumberOfLines(2);
    content.addSubview(greetingLab);
    // The design's 150 px hold the two lines in the phone's font; ours runs taller, and a cut-off
    // second line would lose the app's name.
    const double greetingWidth = JOVDeviceFacts::screenBounds().size.width - 2 * w(78);
    const double greetingHeight = std::max(h(150), greetingLab->sizeThatFits({ greetingWidth, 0 }).height);
    greetingLab->anchors().left(parent().left(), w(78)).right(parent().right(), -w(78)).top(parent().top()).height(greetingHeight);

    addRow(0, greetingLab, 105);
    const auto lastSeparator = addRow(1, btnViewMutArr[0], 142);
    addPasswordButtons(btnViewMutArr[1]);
    addLoginButtons(lastSeparator);

    const Text lastAccount = JOVLoginInfoTools::getUserAccountName();
    if (!lastAccount.isEmpty()) {
        accountTF->setText(lastAccount.str());
        btnViewMutArr[0]->setSelected(true);
    }
}

std::shared_ptr<View> JOVLoginVC::addRow(int row, const std::shared_ptr<View>& above, int gapPx)
{
    const RowLook& look = rows[row];
    auto& content = *bContentView;

    auto icon = View::make<Button>();
    buttonNormalImg(*icon, look.icon, look.selectedIcon);
    icon->setUserInteractionEnabled(false);
    content.addSubview(icon);
    icon->anchors().left(of(greetingLab).left()).top(of(above).bottom(), h(gapPx)).width(w(56)).height(h(56));
    btnViewMutArr.push_back(icon);

    auto field = View::make<TextField>();
    textFieldTextColor(*field, hex("#333333"), fontSize(58), look.placeholder, hex("#D0D0D0"), fontSize(48));
    field->setClearButtonMode(TextFieldViewMode::whileEditing);
    field->setTag(row);
    std::weak_ptr<TextField> edited = field;
    field->setOnEditingChanged([this, edited] {
        if (auto changed = edited.lock())
            textFieldDidChange(*changed);
    });
    content.addSubview(field);
    field->anchors().left(of(icon).right(), w(25)).right(parent().right(), -w(look.insetPx)).centerY(of(icon).centerY()).height(h(120));
    (row == 0 ? accountTF : pwdTF) = field;

    auto separator = View::make();
    separator->setBackgroundColor(hex("#E9E9E9"));
    separator->setTag(separatorTagBase + row);
    content.addSubview(separator);
    separator->anchors()
        .left(of(icon).left())
        .top(of(icon).bottom(), h(30))
        .width(JOVDeviceFacts::screenBounds().size.width - 2 * w(78))
        .height(h(3));
    return separator;
}

void JOVLoginVC::addPasswordButtons(const std::shared_ptr<View>& rowIcon)
{
    pwdTF->setSecureTextEntry(true);
    auto& content = *bContentView;

    auto forget = View::make<Button>();
    buttonTitle(*forget, "找回密码", fontSize(40), hex("#333333"));
    forget->addAction([this] { clickForgetPWDBtn(); });
    content.addSubview(forget);
    forget->anchors().right(parent().right(), -w(78)).centerY(of(rowIcon).centerY()).width(w(180)).height(h(100));

    // Selected hides the password, as the field starts.
    eyeBtn = View::make<Button>();
    buttonNormalImg(*eyeBtn, "set_input_btn_see_s", "set_input_btn_see_n");
    eyeBtn->setImageEdgeInsets({ h(32), w(32), h(32), w(32) });
    eyeBtn->setSelected(true);
    eyeBtn->addAction([this] { clickEyeBtn(*eyeBtn); });
    content.addSubview(eyeBtn);
    eyeBtn->anchors().right(of(forget).left(), -w(20)).centerY(of(rowIcon).centerY()).width(w(120)).height(h(120));
}

void JOVLoginVC::addLoginButtons(const std::shared_ptr<View>& lastSeparator)
{
    auto& content = *bContentView;
    loginBtn = View::make<Button>();
    buttonTitle(*loginBtn, "登录", fontSize(42), hex("#ffffff"));
    buttonRadiusPT(*loginBtn, whole(h(57)), JOVToolClass::getColorWithHexString("#3C93FF", 0.46), hex("#2089FE"));
    setLoginButtonEnabled(false);
    loginBtn->addAction([this] { clickLoginBtn(); });
    content.addSubview(loginBtn);
    loginBtn->anchors().left(parent().left(), w(78)).right(parent().right(), -w(78)).top(of(lastSeparator).bottom(), h(100)).height(h(114));

    int textButtonsGapPx = 70;
    if (JOVLoginInfoTools::getIndexAppInformation()->yidun_login_switch == Text("1")) {
        yidunBtn = View::make<Button>();
        buttonTitle(*yidunBtn, "本机号码一键登录", fontSize(42), hex("#2089FE"));
        buttonRadiusPT(*yidunBtn, whole(h(57)), hex("#2089FE"), whole(w(3)));
        content.addSubview(yidunBtn);
        yidunBtn->anchors().left(of(loginBtn).left()).right(of(loginBtn).right()).top(of(loginBtn).bottom(), h(50)).height(h(114));
        textButtonsGapPx = 70 + 50 + 114;
    }

    const std::pair<const char*, int> textButtons[] = { { "短信验证码登录", 0 }, { "注册", 1 } };
    for (const auto& [title, tag] : textButtons) {
        auto button = View::make<Button>();
        buttonTitle(*button, title, fontSize(40), hex("#666666"));
        button->setTag(tag);
        std::weak_ptr<Button> sender = button;
        button->addAction([this, sender] {
            if (auto tapped = sender.lock())
                clickTypeBtn(*tapped);
        });
        content.addSubview(button);
        auto& anchors = button->anchors().top(of(loginBtn).bottom(), h(textButtonsGapPx));
        if (tag == 0)
            anchors.left(of(loginBtn).left());
        else
            anchors.right(of(loginBtn).right());
    }
}

void JOVLoginVC::viewWillAppear(bool animated)
{
    JOVBaseViewController::viewWillAppear(animated);
    requestForkUserThirdparty();
}

// The screen closes only by its close button or a login; on the screens above it the swipe works.
void JOVLoginVC::viewDidAppear(bool animated)
{
    JOVBaseViewController::viewDidAppear(animated);
    if (auto* navigation = navigationController())
        navigation->setInteractivePopEnabled(false);
}

void JOVLoginVC::viewWillDisappear(bool animated)
{
    JOVBaseViewController::viewWillDisappear(animated);
    if (auto* navigation = navigationController())
        navigation->setInteractivePopEnabled(true);
}

void JOVLoginVC::textFieldDidChange(const TextField& field)
{
    const auto index = static_cast<std::size_t>(field.tag());
    if (index < btnViewMutArr.size())
        btnViewMutArr[index]->setSelected(!field.text().empty());
    setLoginButtonEnabled(!accountTF->text().empty() && !pwdTF->text().empty());
}

void JOVLoginVC::setLoginButtonEnabled(bool enabled)
{
    loginBtn->setEnabled(enabled);
    loginBtn->setBackgroundColor(enabled ? JOVToolClass::getColorWithHexString("#2089FE", 1.0)
                                         : JOVToolClass::getColorWithHexString("#3C93FF", 0.46));
}

void JOVLoginVC::clickEyeBtn(Button& button)
{
    button.setSelected(!button.isSelected());
    pwdTF->setSecureTextEntry(button.isSelected());
}

void JOVLoginVC::clickForgetPWDBtn()
{
    view()->endEditing();
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<JOVForgetPWDVC>(), true);
}

void JOVLoginVC::clickLoginBtn()
{
    view()->endEditing();
    // A screen closed before the captcha is solved sends nothing.
    std::weak_ptr<JOVLoginVC> weak = std::static_pointer_cast<JOVLoginVC>(shared_from_this());
    JOVGT3VerifyManager::sharedInstance()->startGT3Captcha([weak](bool) {
        if (auto self = weak.lock())
            self->requestForkUserLogin();
    });
}

void JOVLoginVC::requestForkUserLogin()
{
    // The captcha's values as they are now: those of the captcha just solved, if one ran.
    const auto captcha = JOVGT3VerifyManager::sharedInstance();
    const RequestParameters parameters {
        { "account", accountTF->text() },
        { "password", pwdTF->text() },
        { "geetest_challenge", captcha->gt3Challenge() },
        { "geetest_validate", captcha->gt3Validate() },
        { "geetest_seccode", captcha->gt3Seccode() },
    };
    auto self = std::static_pointer_cast<JOVLoginVC>(shared_from_this());
    RequestHttpEngine::httpPOSTWithUrl(loginPath, parameters, [self](const nlohmann::json& reply) {
        if (!RequestHttpEngine::resultIsSuccess(reply)) {
            showFailure(reply);
            return;
        }
        JOVLoginInfoTools::saveUserLoginInfo(reply.value("data", nlohmann::json()));
        self->clickBackBtn();
    });
}

void JOVLoginVC::clickTypeBtn(const Button& button)
{
    view()->endEditing();
    if (button.tag() != 0) {
        requestForkUserChecIsBan();
        return;
    }
    auto smsLogin = std::make_shared<JOVMsgLoginVC>();
    smsLogin->setIsLoginOut(m_isLoginOut);
    smsLogin->setIsTransaction(m_isTransaction);
    if (auto* navigation = navigationController())
        navigation->pushViewController(smsLogin, true);
}

void JOVLoginVC::requestForkUserChecIsBan()
{
    auto self = std::static_pointer_cast<JOVLoginVC>(shared_from_this());
    RequestHttpEngine::httpPOSTWithUrl(isBanPath, {}, [self](const nlohmann::json& reply) {
        if (!RequestHttpEngine::resultIsSuccess(reply)) {
            showFailure(reply);
            return;
        }
        if (auto* navigation = self->navigationController())
            navigation->pushViewController(std::make_shared<JOVRegisterVC>(), true);
    });
}

void JOVLoginVC::requestForkUserThirdparty()
{
    const auto asked = ++m_thirdpartyAsked;
    auto self = std::static_pointer_cast<JOVLoginVC>(shared_from_this());
    RequestHttpEngine::httpPOSTWithUrl(thirdpartyPath, {}, [self, asked](const nlohmann::json& reply) {
        if (asked <= self->m_thirdpartyApplied)
            return;
        self->m_thirdpartyApplied = asked;
        if (!RequestHttpEngine::resultIsSuccess(reply))
            return;
        const auto data = RequestHttpEngine::dataDicWithData(reply.value("data", nlohmann::json()));
        // An empty switch leaves the one an earlier reply set.
        if (const Text verify = JsonRecord::textOfEntry(data, "smart_verify_switch"); !verify.isEmpty())
            JOVGT3VerifyManager::sharedInstance()->setIsOpenGT3(verify.str());
    });
}

void JOVLoginVC::clickBackBtn()
{
    YiDunLoginManager::shareInstance()->cancelNSTimer();
    auto* navigation = navigationController();
    if (!navigation)
        return;
    if (m_isLoginOut || (m_isTransaction && !JOVLoginInfoTools::isLoggedIn())) {
        // Home: the mine tab, and this stack back at its root.
        auto keep = shared_from_this();
        if (auto* tabs = navigation->tabBarController(); tabs && !tabs->viewControllers().empty())
            tabs->setSelectedIndex(tabs->viewControllers().size() - 1);
        navigation->popToRootViewController(true);
        return;
    }
    JOVBaseViewController::clickBackBtn();
}
