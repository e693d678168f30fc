#include "mine/JOVBindQQView.h"

#include "foundation/net/LostProfileChange.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UITextFieldAttribute.h"
#include "platform/graphics/Drawing.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

using namespace platform::ui;
using namespace design;

namespace {

constexpr int kQQCardWidthPx = 788;
constexpr int kQQCardHeightPx = 478;
constexpr int kQQDividerPx = 3;
constexpr const char* kQQSaveTitle = "保存";

} // namespace

JOVBindQQView::JOVBindQQView()
    : JOVCardOverlay(JOVDeviceFacts::screenBounds(), kQQCardWidthPx, kQQCardHeightPx)
{
    setMainView();
}

JOVBindQQView::~JOVBindQQView() = default;

void JOVBindQQView::setMainView()
{
    // The card sits a little above the middle, clear of the keyboard, which moves nothing.
    card->anchors().centerY(parent().centerY(), -h(80));

    closeBtn = View::make<Button>();
    buttonNormalImg(*closeBtn, "loading_btn_close", "loading_btn_close");
    closeBtn->setImageContentMode(platform::graphics::ContentMode::scaleAspectFit);
    closeBtn->addAction([this] { clickExitBtn(); });
    card->addSubview(closeBtn);
    closeBtn->anchors().right(parent().right()).top(parent().top()).width(w(100)).height(h(100));

    auto title = View::make<Label>();
    labelText(*title, "绑定QQ号", hex("#222222"), fontPt(44), "PingFang-SC-Bold");
    title->setTextAlignment(platform::graphics::TextAlignment::center);
    card->addSubview(title);
    title->anchors().left(parent().left()).right(parent().right()).top(parent().top(), h(60)).height(h(60));

    textField = View::make<TextField>();
    textFieldTextColor(*textField, hex("#222222"), fontPt(40), "输入QQ号", hex("#D0D0D0"), fontPt(40));
    textField->setBackgroundColor(hex("#F2F2F2"));
    textFieldInsetInBox(*textField);
    textField->setClearButtonMode(TextFieldViewMode::whileEditing);
    const auto user = JOVLoginInfoTools::getUserInformation();
    if (!user->qq.isEmpty())
        textField->setText(user->qq.str());
    card->addSubview(textField);
    textField->anchors().left(parent().left(), w(64)).right(parent().right(), -w(64)).centerY(parent().centerY()).height(h(114));

    auto buttonLine = View::make();
    buttonLine->setBackgroundColor(hex("#DEE2E5"));
    card->addSubview(buttonLine);
    buttonLine->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom(), -h(124)).height(h(kQQDividerPx));

    const double halfWidth = w((kQQCardWidthPx - kQQDividerPx) / 2);
    const auto addBottomButton = [&](const std::string& buttonTitle_, const char* color) {
        auto button = addCardButton(buttonTitle_, color);
        buttonTitle(*button, buttonTitle_, fontPt(42), hex(color), "PingFang-SC-Medium");
        std::weak_ptr<Button> weakButton = button;
        button->addAction([this, weakButton] {
            if (auto tapped = weakButton.lock())
                clickButton(*tapped);
        });
        return button;
    };
    cancelBtn = addBottomButton("取消", "#222222");
    cancelBtn->anchors().left(parent().left()).width(halfWidth).top(of(buttonLine).bottom()).bottom(parent().bottom());
    saveBtn = addBottomButton(kQQSaveTitle, "#2089FE");
    saveBtn->anchors()
        .left(parent().left(), w((kQQCardWidthPx - kQQDividerPx) / 2 + kQQDividerPx))
        .width(halfWidth)
        .top(of(buttonLine).bottom())
        .bottom(parent().bottom());

    auto divider = View::make();
    divider->setBackgroundColor(hex("#DEE2E5"));
    card->addSubview(divider);
    divider->anchors().centerX(parent().centerX()).width(w(kQQDividerPx)).top(of(saveBtn).top()).bottom(of(saveBtn).bottom());
}

void JOVBindQQView::clickExitBtn()
{
    close();
}

void JOVBindQQView::clickButton(const Button& button)
{
    if (button.currentTitle() != kQQSaveTitle) {
        clickExitBtn();
        return;
    }
    const std::string& typed = textField->text();
    if (typed.empty()) {
        JOVBaseTipsView::showWithTitle("请输入要绑定的QQ号");
        return;
    }
    if (typed == JOVLoginInfoTools::getUserInformation()->qq.str()) {
        clickExitBtn();
        return;
    }
    requestForkUserUserUpdateData();
}

void JOVBindQQView::requestForkUserUserUpdateData()
{
    auto self = std::static_pointer_cast<JOVBindQQView>(shared_from_this());
    const std::string qq = textField->text();
    m_updateRequest.post(updatePath, { { "qq", qq }, { "code_type", "qq" } }, [self, qq](const nlohmann::json& reply) {
        const std::string message = JsonRecord::textOfEntry(reply, "msg").str();
        if (RequestHttpEngine::resultIsSuccess(reply)) {
            JOVBaseTipsView::showWithTitle(message);
            RequestHttpEngine::requestForkUserUserInfo();
            self->closeBound();
            return;
        }
        // After a lost answer the number may be bound all the same: a user record that holds it
        // closes the card as the answer would have.
        LostProfileChange::settle(
            reply, self->m_updateRequest, message, [qq](const BaseUserInfomation& user) { return user.qq == Text(qq); },
            [self] { self->closeBound(); });
    });
}

void JOVBindQQView::closeBound()
{
    if (auto block = m_block)
        block();
    // Owned by the overlay: once it is closed and let go, the close never comes.
    std::weak_ptr<JOVBindQQView> weak = std::static_pointer_cast<JOVBindQQView>(shared_from_this());
    m_closeTimer = platform::core::Timer::scheduled(1.0, platform::core::Timer::Repeats::no, [weak] {
        if (auto overlay = weak.lock())
            overlay->clickExitBtn();
    });
}
