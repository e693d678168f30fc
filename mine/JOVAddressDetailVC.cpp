#include "mine/JOVAddressDetailVC.h"

#include "foundation/net/LostProfileChange.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/ReceiveAddressModel.h"
#include "foundation/store/Text.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UITextFieldAttribute.h"
#include "foundation/ui/Utf16Text.h"
#include "mine/JOVAddressTipsView.h"
#include "mine/MBZPickerView.h"
#include "platform/core/Application.h"
#include "platform/core/Bundle.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

using namespace platform::ui;
using namespace design;

namespace {

constexpr int addressRowPx = 160;

void addressShowOnKeyWindow(const std::shared_ptr<View>& view)
{
    if (auto window = platform::core::Application::current().keyWindow())
        window->addSubview(view);
}

} // namespace

void JOVAddressDetailVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setNavTitle(isAddAddress ? "添加收货地址" : "编辑收货地址");
    setMainView();
}

std::shared_ptr<TextField> JOVAddressDetailVC::addRow(const std::string& title, int index)
{
    auto label = View::make<Label>();
    labelText(*label, title, hex("#666666"), fontPt(42));
    bContentView->addSubview(label);
    label->anchors().left(parent().left(), w(30)).top(parent().top(), h(addressRowPx * index)).width(w(240)).height(h(addressRowPx));

    auto line = View::make();
    line->setBackgroundColor(hex("#F1F1F1"));
    bContentView->addSubview(line);
    line->anchors().left(parent().left()).right(parent().right()).bottom(of(label).bottom()).height(h(3));

    auto field = View::make<TextField>();
    textFieldTextColor(*field, hex("#333333"), fontPt(42), "", hex("#EDEDED"), fontPt(42));
    field->setKeyboardType(KeyboardType::standard);
    TextField* raw = field.get();
    field->setOnEditingChanged([this, raw] { textFieldDidChange(*raw); });
    bContentView->addSubview(field);
    field->anchors().left(of(label).right()).right(parent().right()).top(of(label).top()).height(of(label).height());
    return field;
}

void JOVAddressDetailVC::setMainView()
{
    preserveBtn = View::make<Button>();
    preserveBtn->setTitle("保存");
    preserveBtn->setTitleFont(platform::graphics::Font::system(14));
    preserveBtn->setTitleColor(hex("#F9780E"));
    preserveBtn->addAction([this] { clickPreserveBtn(); });
    bNaviView->addSubview(preserveBtn);
    preserveBtn->anchors().right(parent().right()).top(of(bTitleLab).top()).bottom(of(bTitleLab).bottom()).width(w(150));

    nameTF = addRow("收货人", 0);
    nameTF->setAccessibilityIdentifier("nameTF");
    phoneTF = addRow("手机号码", 1);
    phoneTF->setAccessibilityIdentifier("phoneTF");
    areaTF = addRow("所在地区", 2);
    areaTF->setAccessibilityIdentifier("areaTF");
    areaTF->setUserInteractionEnabled(false);

    // Over the whole region row, so that a tap anywhere on it opens the picker.
    chooseBtn = View::make<Button>();
    chooseBtn->addAction([this] { clickChooseBtn(); });
    bContentView->addSubview(chooseBtn);
    chooseBtn->anchors().left(parent().left()).right(parent().right()).top(parent().top(), h(addressRowPx * 2)).height(h(addressRowPx));
    auto arrow = View::make<ImageView>();
    arrow->setImage(platform::graphics::Image::named("common_btn_xiala"));
    chooseBtn->addSubview(arrow);
    arrow->anchors().right(parent().right(), -w(60)).centerY(parent().centerY()).width(w(20)).height(h(36));

    auto detailLabel = View::make<Label>();
    labelText(*detailLabel, "详细地址：", hex("#666666"), fontPt(42));
    bContentView->addSubview(detailLabel);
    detailLabel->anchors().left(parent().left(), w(30)).top(parent().top(), h(addressRowPx * 3)).width(w(240)).height(h(100));

    detailTextView = View::make<TextView>();
    detailTextView->setAccessibilityIdentifier("detailTextView");
    detailTextView->setScrollEnabled(false);
    detailTextView->setTextColor(hex("#333333"));
    detailTextView->setFont(platform::graphics::Font::system(JOVToolClass::sizeWithPX(42)));
    detailTextView->setOnDidChange([this] { textViewDidChange(); });
    bContentView->addSubview(detailTextView);
    detailTextView->anchors()
        .left(of(detailLabel).left(), -w(10))
        .right(parent().right(), -w(100))
        .top(of(detailLabel).bottom())
        .height(h(300));

    tipsLab = View::make<Label>();
    labelText(*tipsLab, "如道路、门牌号、小区、楼栋号、单元", hex("#EDEDED"), fontPt(42));
    detailTextView->addSubview(tipsLab);
    tipsLab->anchors().left(parent().left(), w(16)).top(parent().top(), h(28)).height(h(44)).right(parent().right());

    const auto user = JOVLoginInfoTools::getUserInformation();
    const auto& address = *user->addressModel;
    if (!address.address_name.isEmpty())
        nameTF->setText(address.address_name.str());
    if (!address.address_phone.isEmpty())
        phoneTF->setText(address.address_phone.str());
    if (!address.consignee_address.isEmpty())
        areaTF->setText(address.consignee_address.str());
    if (!address.address_detail.isEmpty()) {
        detailTextView->setText(address.address_detail.str());
        tipsLab->setHidden(true);
    }
}

void JOVAddressDetailVC::textFieldDidChange(TextField& field)
{
    if (&field != nameTF.get())
        return;
    if (Utf16Text::length(field.text()) > nameMaxLength)
        field.setText(Utf16Text::prefix(field.text(), nameMaxLength));
}

void JOVAddressDetailVC::textViewDidChange()
{
    tipsLab->setHidden(!detailTextView->text().empty());
}

void JOVAddressDetailVC::clickChooseBtn()
{
    view()->endEditing();
    // Data that is missing or off its shape opens no picker: a sheet without provinces could only
    // report nothing, or read past its ends.
    const auto regions = platform::core::Bundle::current().propertyListForResource(regionResource);
    if (!regions || !MBZPickerView::isRegionData(*regions)) {
        JOVBaseTipsView::showWithTitle("地区数据有误，请稍后再试~");
        return;
    }
    auto picker = MBZPickerView::initWithTitle("省市区", *regions);
    picker->font = 15;
    picker->rowHeight = 30;
    picker->showPickerView();
    std::weak_ptr<ViewController> weak = weak_from_this();
    picker->block = [weak](const std::vector<std::string>& chosen) {
        auto form = std::static_pointer_cast<JOVAddressDetailVC>(weak.lock());
        if (!form || chosen.size() < 3)
            return;
        form->areaTF->setText(chosen[0] + "-" + chosen[1] + "-" + chosen[2]);
    };
}

std::string JOVAddressDetailVC::failedCheck() const
{
    const std::size_t name = Utf16Text::length(nameTF->text());
    if (name < 2 || name > nameMaxLength)
        return "收货人姓名长度需要在2-25个字符之间，不可包含非法字符";
    if (!JOVToolClass::isPhoneNumberWithStr(phoneTF->text()))
        return "请输入11位手机号码";
    if (areaTF->text().empty())
        return "请选择所在地区";
    if (Utf16Text::length(detailTextView->text()) < 2)
        return "详细地址不能为空";
    return {};
}

void JOVAddressDetailVC::clickPreserveBtn()
{
    view()->endEditing();
    if (const std::string failure = failedCheck(); !failure.empty()) {
        JOVBaseTipsView::showWithTitle(failure);
        return;
    }
    const RequestParameters fields {
        { "address_name", nameTF->text() },
        { "address_phone", phoneTF->text() },
        { "consignee_address", areaTF->text() },
        { "address_detail", detailTextView->text() },
    };
    // The reply keeps the form alive until it is shown, as the saved address must still refresh the
    // user record when the form has gone meanwhile; the pop then finds nothing to pop.
    const ReceiveAddressModel saved {
        .address_name = Text(nameTF->text()),
        .address_phone = Text(phoneTF->text()),
        .consignee_address = Text(areaTF->text()),
        .address_detail = Text(detailTextView->text()),
    };
    auto form = std::static_pointer_cast<JOVAddressDetailVC>(shared_from_this());
    m_saveRequest.post(editPath, fields, [form, saved](const nlohmann::json& reply) {
        if (RequestHttpEngine::resultIsSuccess(reply)) {
            RequestHttpEngine::requestForkUserUserInfo();
            JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
            form->leaveSaved();
            return;
        }
        // After a lost answer the address may be saved all the same: a user record that holds it
        // closes the form as the answer would have.
        LostProfileChange::settle(
            reply, form->m_saveRequest, ResponseEnvelope::msg(reply),
            [saved](const BaseUserInfomation& user) { return user.addressModel && *user.addressModel == saved; }, [form] { form->leaveSaved(); });
    });
}

void JOVAddressDetailVC::leaveSaved()
{
    std::weak_ptr<ViewController> weak = weak_from_this();
    m_popTimer = platform::core::Timer::scheduled(popDelay, platform::core::Timer::Repeats::no, [weak] {
        if (auto leaving = std::static_pointer_cast<JOVAddressDetailVC>(weak.lock()))
            leaving->clickBack();
    });
}

void JOVAddressDetailVC::clickBack()
{
    auto* navigation = navigationController();
    if (navigation && navigation->topViewController() == this)
        navigation->popViewController(true);
}

bool JOVAddressDetailVC::isUnchanged() const
{
    const auto user = JOVLoginInfoTools::getUserInformation();
    const auto& address = *user->addressModel;
    // A stored value that is missing matches nothing, not even an empty field.
    return address.address_name == Text(nameTF->text()) && address.address_phone == Text(phoneTF->text())
        && address.consignee_address == Text(areaTF->text()) && address.address_detail == Text(detailTextView->text());
}

bool JOVAddressDetailVC::interactivePopShouldBegin()
{
    view()->endEditing();
    if (isUnchanged())
        return true;
    clickBackBtn();
    return false;
}

void JOVAddressDetailVC::clickBackBtn()
{
    view()->endEditing();
    if (isUnchanged()) {
        clickBack();
        return;
    }
    // One question at a time: a swipe while it is up does not stack another.
    if (auto shown = m_prompt.lock(); shown && shown->superview())
        return;
    auto prompt = std::make_shared<JOVAddressTipsView>();
    m_prompt = prompt;
    std::weak_ptr<ViewController> weak = weak_from_this();
    prompt->cancelBtn->addAction([weak] {
        if (auto form = std::static_pointer_cast<JOVAddressDetailVC>(weak.lock()))
            form->clickBack();
    });
    prompt->preserveBtn->addAction([weak] {
        if (auto form = std::static_pointer_cast<JOVAddressDetailVC>(weak.lock()))
            form->clickPreserveBtn();
    });
    addressShowOnKeyWindow(prompt);
}
