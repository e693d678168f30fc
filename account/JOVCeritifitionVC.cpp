/*
 * Shows a finished real-name verification or the form that asks for one, and sends that form to
 * the server. The choice is made on loading, from the name and ID number set on the page
 * beforehand. On the form, edits drive the row icons and the submit button; a tap runs the local
 * check, posts the two values and waits for one reply at a time. Success closes the page, while a
 * failure may lead to a look at the stored user record, which can replace the form with the
 * verified view in place.
 */
#include "account/JOVCeritifitionVC.h"

#include "account/AccountForm.h"
#include "account/LoginFlowStack.h"
#include "account/RealNameCheck.h"
#include "foundation/net/LostProfileChange.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UITextFieldAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "foundation/ui/Utf16Text.h"
#include "platform/core/Utf16.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

using namespace platform::ui;
using namespace design;
using platform::graphics::AttributedString;
using platform::graphics::Font;
using platform::graphics::TextAttributes;

namespace {

constexpr char certificationHeading[] = "根据国家相关法律，游戏用户需要进行实名认证";
constexpr char certificationNotes[] =
    "\n1.姓名、身份证需同属一人\n2.实名认证通过后，不可更改，请如实填写\n3.信息仅用于认证且绝对保密\n4.未成年人游戏支付额度有限制";

// The base look covers the whole text first, then the heading's range gets a larger font on top.
// The second set names only a font, so colour and line spacing are given once, in the base.
AttributedString certificationNotesText()
{
    const std::string text = std::string(certificationHeading) + certificationNotes;
    TextAttributes base;
    base.font = Font::named("PingFang-SC-Regular", JOVToolClass::sizeWithPX(36));
    base.color = hex("#999999");
    platform::graphics::ParagraphStyle paragraph;
    paragraph.lineSpacing = h(10);
    base.paragraph = paragraph;
    AttributedString notes(text, base);
    TextAttributes heading;
    heading.font = Font::system(JOVToolClass::sizeWithPX(40));
    // The range counts UTF-16 units, not bytes. The heading's 21 characters take 63 bytes in
    // UTF-8, so a byte count would carry the heading's font on into the notes.
    notes.addAttributes({ 0, platform::core::Utf16::length(certificationHeading) }, heading);
    return notes;
}

} // namespace

void JOVCeritifitionVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("实名认证");
    setMainView();
}

void JOVCeritifitionVC::setMainView()
{
    // Both values are needed: a name without an ID number, or the reverse, still gets the form.
    if (!m_realName.empty() && !m_userIdCard.empty())
        setCertifiedView();
    else
        setNotCertifiedView();
}

// The tag sets the row's place: tag 0 starts at 62 and tag 1 at 62 + 154 = 216, which leaves a gap
// of 40 below a box 114 high. It also picks the icon's slot and the member that receives the
// field, so 0 and 1 are the only values that fit.
std::shared_ptr<View> JOVCeritifitionVC::addInputRow(int tag, const char* icon, const char* selectedIcon, const char* placeholder)
{
    auto box = View::make();
    viewRadiusPT(*box, whole(w(18)), hex("#F2F2F2"));
    bContentView->addSubview(box);
    box->anchors().left(parent().left(), w(78)).right(parent().right(), -w(78)).top(parent().top(), h(62 + tag * 154)).height(h(114));

    auto iconBtn = View::make<Button>();
    buttonNormalImg(*iconBtn, icon, selectedIcon);
    iconBtn->setImageContentMode(platform::graphics::ContentMode::scaleAspectFit);
    // The button serves as a picture with two states, switched through its selected flag, so it
    // must not react to taps itself.
    iconBtn->setUserInteractionEnabled(false);
    box->addSubview(iconBtn);
    iconBtn->anchors().left(parent().left()).top(parent().top()).bottom(parent().bottom()).width(w(96));
    btnViewMutArr[static_cast<std::size_t>(tag)] = iconBtn;

    auto field = View::make<TextField>();
    field->setTag(tag);
    textFieldTextColor(*field, hex("#333333"), fontPt(42), placeholder, hex("#D0D0D0"), fontPt(42));
    field->setClearButtonMode(TextFieldViewMode::whileEditing);
    // The field keeps this callback, so a strong pointer to the field inside it would be a cycle
    // that never frees either.
    std::weak_ptr<TextField> weakField = field;
    field->setOnEditingChanged([this, weakField] {
        if (auto edited = weakField.lock())
            textFieldDidChange(*edited);
    });
    box->addSubview(field);
    field->anchors().left(of(iconBtn).right()).right(parent().right()).top(parent().top()).bottom(parent().bottom());
    (tag == 0 ? nameTF : idCardTF) = field;
    return box;
}

void JOVCeritifitionVC::setNotCertifiedView()
{
    addInputRow(0, "me_input_ico_name_n", "me_input_ico_name_s", "输入您的真实姓名");
    // The number pad has no letter: a final "x" can only be pasted.
    auto idBox = addInputRow(1, "me_input_ico_card_n", "me_input_ico_card_s", "输入身份证号，如有字母请小写");
    idCardTF->setKeyboardType(KeyboardType::numberPad);

    submitBtn = AccountForm::makeMainButton("提交");
    submitBtn->addAction([this] { clickSubmitBtn(); });
    bContentView->addSubview(submitBtn);
    submitBtn->anchors().left(of(idBox).left()).right(of(idBox).right()).top(of(idBox).bottom(), h(100)).height(h(114));

    notesLab = View::make<Label>();
    notesLab->setAttributedText(certificationNotesText());
    notesLab->setNumberOfLines(0);
    bContentView->addSubview(notesLab);
    notesLab->anchors().left(of(idBox).left()).right(of(idBox).right()).top(of(submitBtn).bottom(), h(30)).height(h(340));
}

// Changes nothing when no user record is stored, when the record lacks the name or the ID number,
// or when the verified view is already up, so a repeated call cannot stack a second one.
void JOVCeritifitionVC::showStoredVerification()
{
    const auto user = JOVLoginInfoTools::getUserInformation();
    if (!user || user->real_name.isEmpty() || user->idcard.isEmpty() || certifiedView)
        return;
    view()->endEditing();
    // A copy of the list, because each removal changes the content view's own children while the
    // loop runs.
    const auto formViews = bContentView->subviews();
    for (const auto& formView : formViews)
        formView->removeFromSuperview();
    // These members own the form's views as well, so removal from the content view alone would
    // keep them alive. The edit and submit handlers dereference them and must not run after this
    // point.
    nameTF.reset();
    idCardTF.reset();
    submitBtn.reset();
    btnViewMutArr = {};
    notesLab.reset();
    // Both values must be in place before the next call, which builds the visible text from them.
    m_realName = user->real_name.str();
    m_userIdCard = user->idcard.str();
    setCertifiedView();
}

void JOVCeritifitionVC::setCertifiedView()
{
    certifiedView = View::make();
    bContentView->addSubview(certifiedView);
    certifiedView->anchors().edges(parent());

    auto imageView = View::make<ImageView>();
    imageView->setImage(platform::graphics::Image::named("yirenzheng"));
    imageView->setContentMode(platform::graphics::ContentMode::scaleAspectFit);
    certifiedView->addSubview(imageView);
    imageView->anchors().centerX(parent().centerX()).top(parent().top(), h(62)).width(w(290)).height(h(210));

    auto titleLab = View::make<Label>();
    labelText(*titleLab, "您已进行过实名认证", hex("#222222"), fontPt(50), "PingFang-SC-Bold");
    titleLab->setTextAlignment(platform::graphics::TextAlignment::center);
    certifiedView->addSubview(titleLab);
    titleLab->anchors().left(parent().left(), w(78)).right(parent().right(), -w(78)).top(of(imageView).bottom(), h(50)).height(h(48));

    recordLab = View::make<Label>();
    // The number of stars is fixed and does not follow the length: 12345678901234567x becomes
    // 1************x, 14 characters for 18.
    const std::string record = "真实姓名：" + m_realName + "\n身份证号：" + Utf16Text::firstCharacter(m_userIdCard) + "************"
        + Utf16Text::lastCharacter(m_userIdCard);
    labelText(*recordLab, record, hex("#9A9A9A"), fontPt(38), "PingFang-SC-Medium");
    recordLab->setNumberOfLines(0);
    recordLab->setTextAlignment(platform::graphics::TextAlignment::center);
    certifiedView->addSubview(recordLab);
    recordLab->anchors().left(of(titleLab).left()).right(of(titleLab).right()).top(of(titleLab).bottom(), h(56)).height(h(110));

    auto backBtn = AccountForm::makeActionButton("返回");
    backBtn->addAction([this] { clickBackBtn(); });
    certifiedView->addSubview(backBtn);
    // Measured from the title, not from the record: the record spans 56 to 166 below the title,
    // which leaves 64 free above the button. A taller record needs a larger offset here.
    backBtn->anchors().left(of(titleLab).left()).right(of(titleLab).right()).top(of(titleLab).bottom(), h(230)).height(h(114));
}

void JOVCeritifitionVC::textFieldDidChange(TextField& field)
{
    // Each field is cut as it is edited, so the other one is always within its own limit.
    const std::size_t limit = field.tag() == 0 ? nameLimit : idCardLimit;
    // The text is set again only when it is too long, so ordinary typing is left alone. A 19th
    // character in the ID field is dropped at once; the icon and the button below then judge the
    // shortened text.
    if (Utf16Text::length(field.text()) > limit)
        field.setText(Utf16Text::prefix(field.text(), limit));
    const auto tag = static_cast<std::size_t>(field.tag());
    if (tag < btnViewMutArr.size())
        btnViewMutArr[tag]->setSelected(!field.text().empty());
    // Reads both fields, not just the edited one, since emptying either must disable the button
    // again.
    AccountForm::setMainButtonEnabled(*submitBtn, !nameTF->text().empty() && !idCardTF->text().empty());
}

void JOVCeritifitionVC::clickSubmitBtn()
{
    const std::string name = nameTF->text();
    const std::string idCard = idCardTF->text();
    // A refusal is itself the message to show; the input then stays in the form for correction and
    // no request goes out.
    if (const auto refusal = RealNameCheck::refusal(name, idCard)) {
        JOVBaseTipsView::showWithTitle(*refusal);
        return;
    }
    // A check already on its way: the tap neither sends nor says anything again.
    if (m_authRequest.isOut())
        return;
    JOVBaseTipsView::showWithTitle("正在认证...");
    // The reply callback holds this pointer, so the page outlives the request even when the user
    // has gone back meanwhile.
    auto self = std::static_pointer_cast<JOVCeritifitionVC>(shared_from_this());
    m_authRequest.post(realAuthPath, { { "real_name", name }, { "idcard", idCard } }, [self](const nlohmann::json& reply) {
        if (!RequestHttpEngine::resultIsSuccess(reply)) {
            // The server may have verified the account all the same: its record says so, and the
            // form then gives way to it.
            LostProfileChange::settle(
                reply, self->m_authRequest, ResponseEnvelope::msg(reply),
                [](const BaseUserInfomation& user) { return !user.real_name.isEmpty() && !user.idcard.isEmpty(); },
                [self] { self->showStoredVerification(); });
            return;
        }
        JOVBaseTipsView::showWithTitle("认证成功！");
        // The stored user record dates from before the verification, so it is asked for again.
        RequestHttpEngine::requestForkUserUserInfo();
        // Left already (the back button during the request): nothing to close.
        auto* navigation = self->navigationController();
        // The page must also be the top one: going back from beneath another screen would disturb
        // what the user is looking at.
        if (navigation && LoginFlowStack::holds(*self) && navigation->topViewController() == self.get())
            self->clickBackBtn();
    });
}
