#include "mine/JOVChangeNickNameVC.h"

#include "account/AccountForm.h"
#include "foundation/net/LostProfileChange.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/store/Text.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UITextFieldAttribute.h"
#include "foundation/ui/Utf16Text.h"
#include "platform/core/Unicode.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include <string>

using namespace platform::ui;
using namespace design;
using platform::graphics::Image;

namespace {

constexpr const char* kNicknameFilledIcon = "loading_input_btn_account_s";
constexpr const char* kNicknameEmptyIcon = "loading_input_btn_account_n";
constexpr const char* kNicknameRule = "昵称为1-24字符";
constexpr const char* kNicknameBlank = "请输入昵称";

} // namespace

JOVChangeNickNameVC::JOVChangeNickNameVC() = default;
JOVChangeNickNameVC::~JOVChangeNickNameVC() = default;

void JOVChangeNickNameVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle("修改昵称");
    setMainView();
}

void JOVChangeNickNameVC::setMainView()
{
    auto& content = *bContentView;
    auto inputRow = View::make();
    content.addSubview(inputRow);
    inputRow->anchors().left(parent().left(), w(78)).right(parent().right(), -w(78)).top(parent().top(), h(64)).height(h(114));

    iconImgView = View::make<ImageView>();
    iconImgView->setImage(Image::named(kNicknameFilledIcon));
    iconImgView->setContentMode(platform::graphics::ContentMode::scaleAspectFit);
    inputRow->addSubview(iconImgView);
    iconImgView->anchors().left(parent().left(), w(10)).centerY(parent().centerY()).width(w(56)).height(h(56));

    textField = View::make<TextField>();
    textFieldTextColor(*textField, hex("#222222"), fontPt(48), "请输入昵称", hex("#D0D0D0"), fontPt(42));
    textField->setClearButtonMode(TextFieldViewMode::whileEditing);
    const auto user = JOVLoginInfoTools::getUserInformation();
    if (!user->nickname.isEmpty())
        textField->setText(user->nickname.str());
    std::weak_ptr<TextField> edited = textField;
    textField->setOnEditingChanged([this, edited] {
        if (auto field = edited.lock())
            textFieldDidChange(*field);
    });
    inputRow->addSubview(textField);
    textField->anchors().left(of(iconImgView).right(), w(24)).right(parent().right(), -w(20)).centerY(parent().centerY()).height(h(114));

    auto underline = View::make();
    underline->setBackgroundColor(hex("#F1F1F1"));
    inputRow->addSubview(underline);
    underline->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom()).height(h(3));

    auto hint = View::make<Label>();
    labelText(*hint, kNicknameRule, hex("#999999"), fontPt(35), "PingFang-SC-Medium");
    content.addSubview(hint);
    hint->anchors().left(of(inputRow).left()).right(of(inputRow).right()).top(of(inputRow).bottom(), h(10)).height(h(50));

    // Filled and on from the start, whatever the field holds: the rule first applies at an edit.
    confirmBtn = AccountForm::makeMainButton("确定");
    AccountForm::setMainButtonEnabled(*confirmBtn, true);
    confirmBtn->addAction([this] { clickConfirmBtn(); });
    content.addSubview(confirmBtn);
    confirmBtn->anchors().left(of(inputRow).left()).right(of(inputRow).right()).top(of(inputRow).bottom(), h(100)).height(h(114));
}

void JOVChangeNickNameVC::textFieldDidChange(const TextField& field)
{
    if (Utf16Text::length(field.text()) > nicknameMaxLength)
        textField->setText(Utf16Text::prefix(field.text(), nicknameMaxLength));
    const bool filled = !textField->text().empty();
    iconImgView->setImage(Image::named(filled ? kNicknameFilledIcon : kNicknameEmptyIcon));
    AccountForm::setMainButtonEnabled(*confirmBtn, filled);
}

void JOVChangeNickNameVC::clickConfirmBtn()
{
    view()->endEditing();
    const std::string& typed = textField->text();
    if (typed == JOVLoginInfoTools::getUserInformation()->nickname.str()) {
        clickBackBtn();
        return;
    }
    // Blanks alone would make a name no one can see.
    if (!typed.empty() && platform::core::Unicode::trimmingWhitespaceAndNewlines(typed).empty()) {
        JOVBaseTipsView::showWithTitle(kNicknameBlank);
        return;
    }
    const std::size_t length = Utf16Text::length(typed);
    if (length >= 1 && length <= nicknameMaxLength)
        requestForkUserUserUpdateData();
    else
        JOVBaseTipsView::showWithTitle(kNicknameRule);
}

void JOVChangeNickNameVC::requestForkUserUserUpdateData()
{
    // The reply keeps the page alive until it comes, as a changed name is worth announcing anyway.
    auto self = std::static_pointer_cast<JOVChangeNickNameVC>(shared_from_this());
    const std::string nickname = textField->text();
    m_updateRequest.post(updatePath, { { "nickname", nickname }, { "code_type", "nickname" } }, [self, nickname](const nlohmann::json& reply) {
        if (RequestHttpEngine::resultIsSuccess(reply)) {
            RequestHttpEngine::requestForkUserUserInfo();
            self->showChanged();
            return;
        }
        // After a lost answer the name may have changed all the same: the user record tells, and a
        // record with the new name closes the page as the answer would have.
        LostProfileChange::settle(
            reply, self->m_updateRequest, JsonRecord::textOfEntry(reply, "msg").str(),
            [nickname](const BaseUserInfomation& user) { return user.nickname == Text(nickname); }, [self] { self->showChanged(); });
    });
}

void JOVChangeNickNameVC::showChanged()
{
    JOVBaseTipsView::showWithTitle("昵称修改成功");
    std::weak_ptr<JOVChangeNickNameVC> weak = std::static_pointer_cast<JOVChangeNickNameVC>(shared_from_this());
    m_closeTimer = platform::core::Timer::scheduled(1.0, platform::core::Timer::Repeats::no, [weak] {
        if (auto screen = weak.lock())
            screen->closeAfterSuccess();
    });
}

void JOVChangeNickNameVC::closeAfterSuccess()
{
    auto* navigation = navigationController();
    if (navigation && navigation->topViewController() == this)
        clickBackBtn();
}
