#include "account/JOVBindPhoneOrEmailVC.h"

#include "account/AccountForm.h"
#include "account/JOVSendCodeVC.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UITextFieldAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "foundation/ui/Utf16Text.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

using namespace platform::ui;
using namespace design;

namespace {

// The values of the code request's "reg" here.
constexpr char unbindReg[] = "3";
constexpr char bindReg[] = "4";

} // namespace

void JOVBindPhoneOrEmailVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    verifyPhoneStr.clear();
    if (m_isPhone)
        setNavTitle(m_numberStr.empty() ? "输入手机" : "绑定手机号");
    else
        setNavTitle(m_numberStr.empty() ? "输入邮箱" : "绑定邮箱");
    if (m_numberStr.empty())
        setUnBindMainView();
    else
        setBindedMainView();
}

void JOVBindPhoneOrEmailVC::setBindedMainView()
{
    auto& content = *bContentView;
    auto numberLab = View::make<Label>();
    labelText(*numberLab, std::string(m_isPhone ? "您绑定的手机号：" : "您绑定的邮箱：") + JOVSendCodeVC::maskedNumber(m_numberStr, m_isPhone),
        hex("#222222"), fontPt(50), "PingFang-SC-Bold");
    content.addSubview(numberLab);
    numberLab->anchors().left(parent().left(), w(78)).right(parent().right(), -w(78)).top(parent().top(), h(60)).height(h(55));

    auto noteLab = View::make<Label>();
    labelText(*noteLab,
        m_isPhone ? "绑定手机号后，您可以通过手机号找回密码，同时提高账户安全性，如需更换手机号请先解绑"
                  : "绑定邮箱后，您可以通过邮箱找回密码，同时提高账户安全性，如需更换邮箱请先解绑",
        hex("#999999"), fontPt(38), "PingFang-SC-Medium");
    noteLab->setNumberOfLines(0);
    content.addSubview(noteLab);
    noteLab->anchors().left(of(numberLab).left()).right(of(numberLab).right()).top(of(numberLab).bottom(), h(70)).height(h(100));

    auto unbindBtn = View::make<Button>();
    buttonTitle(*unbindBtn, m_isPhone ? "解绑手机号" : "解绑邮箱", fontPt(42), hex("#ffffff"));
    buttonRadiusPT(*unbindBtn, whole(h(57)), hex("#2089FE"), hex("#2089FE"));
    unbindBtn->addAction([this] { requestForkUserSendCode(); });
    content.addSubview(unbindBtn);
    unbindBtn->anchors().left(of(numberLab).left()).right(of(numberLab).right()).top(of(noteLab).bottom(), h(68)).height(h(114));
}

void JOVBindPhoneOrEmailVC::setUnBindMainView()
{
    auto& content = *bContentView;
    auto promptLab = View::make<Label>();
    labelText(*promptLab, m_isPhone ? "请输入您要绑定的密保手机" : "请输入您要绑定的邮箱地址", hex("#222222"), fontPt(38), "PingFang-SC-Medium");
    content.addSubview(promptLab);
    promptLab->anchors().left(parent().left(), w(78)).right(parent().right(), -w(78)).top(parent().top(), h(60)).height(h(40));

    auto box = View::make();
    viewRadiusPT(*box, whole(w(10)), hex("#F7F7F7"));
    content.addSubview(box);
    box->anchors().left(of(promptLab).left()).right(of(promptLab).right()).top(of(promptLab).bottom(), h(78)).height(h(114));

    auto icon = View::make<Button>();
    if (m_isPhone)
        buttonNormalImg(*icon, "registration_input_ico_ipone_n", "registration_input_ico_ipone_s");
    else
        buttonNormalImg(*icon, "me_input_ico_email_n", "me_input_ico_email_s");
    icon->setUserInteractionEnabled(false);
    box->addSubview(icon);
    icon->anchors().left(parent().left()).top(parent().top()).bottom(parent().bottom()).width(w(96));

    numberTF = View::make<TextField>();
    textFieldTextColor(*numberTF, hex("#333333"), fontPt(42), m_isPhone ? "输入11位手机号" : "输入邮箱地址", hex("#D0D0D0"), fontPt(42));
    numberTF->setKeyboardType(m_isPhone ? KeyboardType::numberPad : KeyboardType::emailAddress);
    std::weak_ptr<Button> weakIcon = icon;
    numberTF->setOnEditingChanged([this, weakIcon] {
        const bool filled = !numberTF->text().empty();
        if (auto shown = weakIcon.lock())
            shown->setSelected(filled);
        AccountForm::setMainButtonEnabled(*nextBtn, filled);
    });
    box->addSubview(numberTF);
    numberTF->anchors().left(of(icon).right()).right(parent().right()).top(parent().top()).bottom(parent().bottom());

    nextBtn = AccountForm::makeMainButton("下一步");
    nextBtn->addAction([this] { clickNextBtn(); });
    content.addSubview(nextBtn);
    nextBtn->anchors().left(of(box).left()).right(of(box).right()).top(of(box).bottom(), h(68)).height(h(114));
}

void JOVBindPhoneOrEmailVC::clickNextBtn()
{
    const std::string& typed = numberTF->text();
    if (m_isPhone && Utf16Text::length(typed) != 11) {
        JOVBaseTipsView::showWithTitle("请输入11位手机号码");
        return;
    }
    if (!m_isPhone && !JOVToolClass::isValidateEmail(typed)) {
        JOVBaseTipsView::showWithTitle("请输入正确的邮箱地址");
        return;
    }
    requestForkUserSendCode();
}

void JOVBindPhoneOrEmailVC::requestForkUserSendCode()
{
    const bool unbinding = !m_numberStr.empty();
    const std::string number = unbinding ? m_numberStr : (numberTF ? numberTF->text() : std::string());
    dataDic = { { "reg", unbinding ? unbindReg : bindReg } };
    if (m_isPhone) {
        dataDic["phone"] = number;
        dataDic["account"] = number;
    } else {
        dataDic["email"] = number;
    }
    auto codeScreen = std::make_shared<JOVSendCodeVC>();
    codeScreen->isPhone = m_isPhone;
    codeScreen->isBinded = unbinding;
    codeScreen->numberStr = number;
    codeScreen->dataDic = dataDic;
    codeScreen->verifyPhoneStr = verifyPhoneStr;
    if (auto* navigation = navigationController())
        navigation->pushViewController(codeScreen, true);
}
