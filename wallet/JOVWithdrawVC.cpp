/*
 * Builds the withdrawal form and carries an application from the confirm tap to a told outcome.
 * The tap passes a row of gates before one request is posted, and m_applyRequest, m_settling and
 * m_reloadsOut together decide whether a further tap may go on. An accepted answer closes the
 * form, while a refused one reloads the balance and settings first. An answer that got lost is
 * settled by comparing the withdrawal records and the balance from before with those the server
 * gives now. Replies and button actions hold the screen weakly, so they may arrive after it has
 * gone.
 */
#include "wallet/JOVWithdrawVC.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/FormatText.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/RowParts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UITextFieldAttribute.h"
#include "platform/core/Application.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "wallet/IdentityCheckRefusal.h"
#include "wallet/JOVBalanceDrawTipDialog.h"
#include "wallet/JOVWithdrawalRecordVC.h"
#include "wallet/VerifyCardIdViewController.h"

using namespace platform::ui;
using namespace design;

namespace {

// The places are filled in the order balance, fee, least amount. With 50, 1 and 10 the finished
// hint reads "可提现50元，全部提现(手续费1%，最低10元)".
constexpr char hintFormat[] = "可提现%@元，全部提现(手续费%@%%，最低%@元)";

// Empty when no user record is stored, so callers get a blank place in the hint rather than a
// failure.
std::string storedBalance()
{
    const auto user = JOVLoginInfoTools::getUserInformation();
    return user ? user->balance.str() : std::string();
}

std::shared_ptr<Label> addFormLabel(View& into, const char* text, int leftPx, int topPx, int heightPx)
{
    auto label = RowParts::addLabel(into, "#666666", 40);
    label->setText(text);
    label->anchors().left(parent().left(), w(leftPx)).top(parent().top(), h(topPx)).height(h(heightPx)).width(w(400));
    return label;
}

// Draws one button only. Keeping a single method selected is up to the callers, which must clear
// the old button themselves.
void showMethod(Button& button, bool selected)
{
    button.setBackgroundColor(hex(selected ? "#ffffff" : "#F6F6F6"));
    button.layer().borderColor = selected ? hex("#2089FE") : Color::clear();
    button.layer().borderWidth = selected ? whole(w(3)) : 0;
}

} // namespace

void JOVWithdrawVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    m_isVerifyCardId = false;
    setNavTitle("提现");
    // The screen owns the buttons and the buttons own their actions, so a strong pointer in an
    // action would close a cycle and keep the screen alive after it is left.
    std::weak_ptr<JOVWithdrawVC> weak = std::static_pointer_cast<JOVWithdrawVC>(shared_from_this());
    recordBtn = View::make<Button>();
    buttonTitle(*recordBtn, "提现记录", fontPt(40), hex("#2089FE"));
    recordBtn->addAction([weak] {
        if (auto self = weak.lock())
            self->clickRecordBtn();
    });
    bNaviView->addSubview(recordBtn);
    recordBtn->anchors().right(parent().right()).centerY(of(bTitleLab).centerY()).width(w(240)).height(h(60));
    setMainView();
    // What an application whose answer gets lost is compared with.
    readRecords([weak](Records records) {
        // A failed read leaves m_recordsBefore as it was. Records that were read but are empty are
        // still stored, since "no withdrawals yet" is a usable state to compare with.
        if (auto self = weak.lock(); self && records)
            self->m_recordsBefore = std::move(records);
    });
}

// The Alipay rows are built only when the settings offer that method; otherwise alipayView,
// real_nameTF and alipayTF stay null, and code outside this method has to allow for that.
void JOVWithdrawVC::setMainView()
{
    std::weak_ptr<JOVWithdrawVC> weak = std::static_pointer_cast<JOVWithdrawVC>(shared_from_this());
    bContentView->setBackgroundColor(hex("#F3F3F3"));

    auto amountCard = View::make();
    amountCard->setBackgroundColor(hex("#ffffff"));
    bContentView->addSubview(amountCard);
    amountCard->anchors().left(parent().left()).right(parent().right()).top(parent().top()).height(h(370));
    auto amountTitle = addFormLabel(*amountCard, "提现金额", 30, 40, 40);

    fuhaoLab = RowParts::addLabel(*amountCard, "#222222", 60);
    fuhaoLab->setText("¥");
    fuhaoLab->setTextAlignment(platform::graphics::TextAlignment::center);
    fuhaoLab->setHidden(true);
    fuhaoLab->anchors().left(parent().left(), w(30)).top(of(amountTitle).bottom(), h(80)).width(w(50)).height(h(60));

    priceTF = View::make<TextField>();
    textFieldTextColor(*priceTF, hex("#222222"), fontPt(100), "请输入提现金额", hex("#999999"), fontPt(70));
    priceTF->setOnEditingChanged([weak] {
        if (auto self = weak.lock(); self && !self->priceTF->text().empty())
            self->fuhaoLab->setHidden(false);
    });
    amountCard->addSubview(priceTF);
    priceTF->anchors().left(of(fuhaoLab).right()).right(parent().right(), -w(30)).bottom(of(fuhaoLab).bottom(), h(10)).height(h(100));

    auto line = View::make();
    line->setBackgroundColor(hex("#F1F1F1"));
    amountCard->addSubview(line);
    line->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).top(of(priceTF).bottom(), h(20)).height(h(3));

    ptbNumLab = RowParts::addLabel(*amountCard, "#999999", 36);
    ptbNumLab->setNumberOfLines(2);
    ptbNumLab->anchors().left(of(line).left()).right(of(line).right()).top(of(line).bottom()).height(h(112));
    // A button without a title lies over the whole hint with the same anchors, so a tap anywhere
    // on the hint fills in the balance, not just one on the coloured words.
    auto fillAll = View::make<Button>();
    fillAll->addAction([weak] {
        if (auto self = weak.lock())
            self->clickTixianBtn();
    });
    amountCard->addSubview(fillAll);
    fillAll->anchors().left(of(line).left()).right(of(line).right()).top(of(line).bottom()).height(h(112));
    setNowPTBNumberLab();

    baseView = View::make();
    baseView->setBackgroundColor(hex("#ffffff"));
    bContentView->addSubview(baseView);
    baseView->anchors().left(parent().left()).right(parent().right()).top(of(amountCard).bottom(), h(24)).height(h(250));
    auto methodTitle = addFormLabel(*baseView, "提现方式", 30, 20, 50);

    // The order of this list decides the layout and the preselection: the first entry starts
    // selected, so Alipay wins whenever it is offered.
    std::vector<std::pair<int, std::pair<const char*, const char*>>> methods;
    const bool alipay = m_model && JOVCashOutSetModel::isOn(m_model->alipay_show);
    if (alipay)
        methods.push_back({ alipayTag, { "支付宝", "ico_alipay" } });
    if (m_model && JOVCashOutSetModel::isOn(m_model->weixin_show))
        methods.push_back({ weChatTag, { "微信", "ico_wechat" } });
    const double screenWidth = JOVDeviceFacts::screenBounds().width();
    const double count = static_cast<double>(methods.size());
    // Shares the free width equally between the buttons and both edges. On a screen 360 wide with
    // w(480) equal to 160, two buttons give (360 - 320) / 3 = 13.3, with left edges at 13.3 and
    // 186.7; a single button gets a gap of 100 and is centred.
    const double gap = (screenWidth - count * w(480)) / (count + 1);
    for (std::size_t i = 0; i < methods.size(); ++i) {
        auto button = View::make<Button>();
        const auto& [tag, look] = methods[i];
        buttonTitle(*button, look.first, fontPt(42), hex("#222222"));
        buttonNormalImg(*button, look.second, look.second);
        button->setImageEdgeInsets({ h(10), -w(20), h(10), w(10) });
        buttonRadiusPT(*button, whole(w(10)));
        button->setTag(tag);
        showMethod(*button, false);
        // The button owns this action, so the raw pointer is valid whenever a tap runs it. A
        // shared pointer here would make the button own itself.
        button->addAction([weak, raw = button.get()] {
            if (auto self = weak.lock())
                self->clickFunBtn(*raw);
        });
        baseView->addSubview(button);
        button->anchors().left(parent().left(), gap + (gap + w(480)) * static_cast<double>(i)).top(of(methodTitle).bottom(), h(24)).width(w(480)).height(h(120));
        if (i == 0) {
            selectedFunBtn = button;
            showMethod(*button, true);
        }
    }

    if (alipay) {
        alipayView = View::make();
        alipayView->setBackgroundColor(hex("#ffffff"));
        bContentView->addSubview(alipayView);
        alipayView->anchors().left(parent().left()).right(parent().right()).top(of(baseView).bottom(), h(3)).height(h(2 * 118 + 6));
        const std::pair<const char*, const char*> rows[] = { { "真实姓名", "请输入姓名" }, { "支付宝账号", "请输入支付宝账号" } };
        // Row 0 starts at 0 and row 1 at 121, which leaves the 3 units from 118 to 121 for the
        // dividing line added below. The first field becomes real_nameTF and the second alipayTF.
        for (int row = 0; row < 2; ++row) {
            const double top = h(row * (3 + 118));
            auto label = RowParts::addLabel(*alipayView, "#666666", 40);
            label->setText(rows[row].first);
            label->setFrame({ w(30), top, w(280), h(118) });
            changeAlignmentRightandLeftWithW(*label, w(200));
            label->anchors().left(parent().left(), w(30)).top(parent().top(), top).width(w(280)).height(h(118));
            auto field = View::make<TextField>();
            textFieldTextColor(*field, hex("#222222"), fontPt(42), rows[row].second, hex("#B1B1B1"), fontPt(42));
            alipayView->addSubview(field);
            field->anchors().left(of(label).right(), w(56)).right(parent().right(), -w(30)).top(parent().top(), top).height(h(118));
            (row == 0 ? real_nameTF : alipayTF) = field;
        }
        alipayTF->setKeyboardType(KeyboardType::emailAddress);
        alipayTF->setOnEditingChanged([weak] {
            // One Chinese character empties the whole account field, not just that character. The
            // emptied text no longer matches, so the handler could not loop even if setting the
            // text called it again.
            if (auto self = weak.lock(); self && includeChineseWithStr(self->alipayTF->text()))
                self->alipayTF->setText("");
        });
        auto between = View::make();
        between->setBackgroundColor(hex("#F1F1F1"));
        alipayView->addSubview(between);
        between->anchors().left(parent().left()).right(parent().right()).top(parent().top(), h(118)).height(h(3));
    }

    confirmBtn = View::make<Button>();
    buttonTitle(*confirmBtn, "确认提现", fontPt(50), hex("#ffffff"));
    buttonRadiusPT(*confirmBtn, whole(w(16)));
    confirmBtn->setBackgroundColor(hex("#2089FE"));
    confirmBtn->addAction([weak] {
        if (auto self = weak.lock())
            self->clickConfirmBtn();
    });
    bContentView->addSubview(confirmBtn);
    placeConfirmButton(alipay ? 118 + 118 + 6 + 30 : 40);
}

// The offset is measured from the bottom of baseView, not of alipayView, so the caller has to
// include the height of the Alipay rows when they are visible. The button is already on screen
// when the method changes, hence the request for a new layout pass.
void JOVWithdrawVC::placeConfirmButton(int topPx)
{
    confirmBtn->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).top(of(baseView).bottom(), h(topPx)).height(h(112));
    bContentView->setNeedsLayout();
}

// Runs at build, after a settings reload and on a user record notice, so it reads the stored
// balance and m_model afresh each time. Without settings the fee and least amount are left blank.
void JOVWithdrawVC::setNowPTBNumberLab()
{
    const std::string fee = m_model ? m_model->payment_fee.str() : std::string();
    const std::string least = m_model ? m_model->limit_money.str() : std::string();
    // "%%" of the format is a literal percent sign once the places are filled.
    std::string hint = FormatText::fill(hintFormat, { storedBalance(), fee, least });
    if (const auto at = hint.find("%%"); at != std::string::npos)
        hint.replace(at, 2, "%");
    ptbNumLab->setAttributedText(JOVToolClass::mutAttStrWithBaseStr(hint, "全部提现", hex("#2089FE")));
}

// Shows the currency sign itself instead of relying on the editing handler, because the text is
// set by code here and not typed.
void JOVWithdrawVC::clickTixianBtn()
{
    priceTF->setText(storedBalance());
    fuhaoLab->setHidden(false);
}

void JOVWithdrawVC::clickFunBtn(Button& button)
{
    if (&button == selectedFunBtn.get())
        return;
    if (selectedFunBtn)
        showMethod(*selectedFunBtn, false);
    selectedFunBtn = std::static_pointer_cast<Button>(button.shared_from_this());
    showMethod(button, true);
    const bool alipay = button.tag() == alipayTag;
    // The rows are hidden, not removed, so a name and account already typed are still there when
    // the user switches back to Alipay.
    if (alipayView)
        alipayView->setHidden(!alipay);
    placeConfirmButton(alipay ? 290 : 40);
}

bool JOVWithdrawVC::touchesBegan(const Touch&)
{
    view()->endEditing();
    return true;
}

// Decodes just the three-byte UTF-8 sequences and stops at the first match. "中" is E4 B8 AD, which
// gives 0x4000 + 0xE00 + 0x2D = 0x4E2D, inside the range; the full-width comma U+FF0C is outside
// it. Comparing i + 2 with the size, rather than subtracting from an unsigned size, keeps texts
// shorter than three bytes from wrapping round.
bool JOVWithdrawVC::includeChineseWithStr(const std::string& text)
{
    // UTF-8 of U+4E01 … U+9FFE: three bytes from E4 B8 81 to E9 BF BE.
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        // char may be signed, and a byte such as E4 would then turn negative and spoil the masks
        // and shifts.
        const auto b0 = static_cast<unsigned char>(text[i]);
        if ((b0 & 0xF0) != 0xE0)
            continue;
        const auto b1 = static_cast<unsigned char>(text[i + 1]);
        const auto b2 = static_cast<unsigned char>(text[i + 2]);
        if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80)
            continue;
        const unsigned code = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
        if (code > 0x4E00 && code < 0x9FFF)
            return true;
    }
    return false;
}

// The order of the gates matters: nothing in flight, nothing reloading, a contact bound, identity
// passed, and only then the fields. The user is thus not asked to correct input before the
// application could be sent at all.
void JOVWithdrawVC::clickConfirmBtn()
{
    // A second tap while the application is on its way would apply twice for one payout; so would one
    // while the server is asked whether a lost one went in.
    if (m_applyRequest.isOut()) {
        // An ordinary send ignores the tap silently; the toast appears only during the longer wait
        // in which a lost application is being looked up.
        if (m_settling)
            JOVBaseTipsView::showWithTitle(pleaseWait);
        return;
    }
    // The balance and settings that a failed application may have changed are still coming: the form
    // is idle to the eye, so it says why it does not go on.
    if (m_reloadsOut > 0) {
        JOVBaseTipsView::showWithTitle(pleaseWait);
        return;
    }
    const auto user = JOVLoginInfoTools::getUserInformation();
    // A value that is missing, rather than empty, counts as bound.
    const bool noPhone = user && user->phone == Text("");
    const bool noEmail = user && user->email == Text("");
    // One bound contact is enough; the dialog appears only when both are empty. With no stored
    // user both flags are false and the form goes on.
    if (noPhone && noEmail) {
        auto dialog = std::make_shared<JOVBalanceDrawTipDialog>();
        if (auto window = platform::core::Application::current().keyWindow())
            window->addSubview(dialog);
        return;
    }
    // Passing the check only sets the flag. Nothing is sent on return, so the user has to tap
    // confirm again.
    if (!m_isVerifyCardId) {
        pushIdentityCheck();
        return;
    }
    if (priceTF->text().empty()) {
        JOVBaseTipsView::showWithTitle("请输入提现金额");
        return;
    }
    // WeChat needs neither name nor account and is sent at once. With no method offered at all,
    // selectedFunBtn is null and the next check stops the tap, because real_nameTF is null too.
    if (selectedFunBtn && selectedFunBtn->tag() != alipayTag) {
        requestForkCashOutApply();
        return;
    }
    if (!real_nameTF || real_nameTF->text().empty()) {
        JOVBaseTipsView::showWithTitle("请输入真实姓名");
        return;
    }
    // Needs no null check of its own: both fields are made in the same loop, so a real_nameTF that
    // exists means alipayTF does as well.
    if (alipayTF->text().empty()) {
        JOVBaseTipsView::showWithTitle("请输入支付宝账号");
        return;
    }
    requestForkCashOutApply();
}

void JOVWithdrawVC::pushIdentityCheck()
{
    auto check = std::make_shared<VerifyCardIdViewController>();
    std::weak_ptr<JOVWithdrawVC> weak = std::static_pointer_cast<JOVWithdrawVC>(shared_from_this());
    check->setVerifyBlock([weak](long passed) {
        if (auto self = weak.lock(); self && passed == 1)
            self->m_isVerifyCardId = true;
    });
    if (auto* navigation = navigationController())
        navigation->pushViewController(check, true);
}

// Call it only after the checks of clickConfirmBtn. With anything but WeChat selected it reads
// both Alipay fields without testing them for null.
void JOVWithdrawVC::requestForkCashOutApply()
{
    const bool weChat = selectedFunBtn && selectedFunBtn->tag() != alipayTag;
    RequestParameters parameters { { "apply_amount", priceTF->text() }, { "type", weChat ? "4" : "3" } };
    if (!weChat) {
        parameters["account_name"] = real_nameTF->text();
        parameters["ali_account"] = alipayTF->text();
    }
    std::weak_ptr<JOVWithdrawVC> weak = std::static_pointer_cast<JOVWithdrawVC>(shared_from_this());
    // The amount and balance are captured as they stand at sending, because the field and the
    // stored record may both have changed by the time a lost answer has to be judged.
    m_applyRequest.post(applyPath, parameters, [weak, amount = priceTF->text(), balance = storedBalance()](const nlohmann::json& reply) {
        auto self = weak.lock();
        // Has to come before the success test: a lost answer would otherwise count as a refusal,
        // and the user could apply again for a payout that had already gone in.
        if (self && ResponseEnvelope::isOutcomeUnknown(reply)) {
            self->settleLostApplication(amount, balance, ResponseEnvelope::msg(reply));
            return;
        }
        const bool accepted = RequestHttpEngine::resultIsSuccess(reply);
        // Only the form on top acts on the answer: a form already left pops and opens nothing.
        auto* navigation = self ? self->navigationController() : nullptr;
        // Taken before the pop and used again for the identity check further down. The locked self
        // keeps the screen alive through the pop until this reply has been handled.
        const bool onTop = navigation && navigation->topViewController() == self.get();
        if (accepted && onTop)
            navigation->popViewController(true);
        JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
        if (accepted || !self)
            return;
        // Refused, the application may have met a changed balance or settings: the next one starts
        // from what the server holds now.
        self->reloadBalanceAndSettings();
        // The pass is the server's to judge: used up by an application whose answer was lost, or
        // lapsed, it is asked for again.
        if (isIdentityCheckRefusal(reply)) {
            // The pass is dropped even when another screen covers the form. In that case nothing
            // is pushed now, and the next confirm tap leads to the check.
            self->m_isVerifyCardId = false;
            if (onTop)
                self->pushIdentityCheck();
        }
    });
}

// The refusal is recognised by its message alone, compared exactly, so the two
// IdentityCheckRefusal texts must stay identical to what the server sends.
bool JOVWithdrawVC::isIdentityCheckRefusal(const nlohmann::json& reply)
{
    const auto message = ResponseEnvelope::msg(reply);
    return !RequestHttpEngine::resultIsSuccess(reply) && (message == IdentityCheckRefusal::notPassed || message == IdentityCheckRefusal::lapsed);
}

void JOVWithdrawVC::reloadBalanceAndSettings()
{
    std::weak_ptr<JOVWithdrawVC> weak = std::static_pointer_cast<JOVWithdrawVC>(shared_from_this());
    // Counted before the request starts, so a callback that runs at once cannot take the count
    // below zero. Together with reloadSettings the count goes from 0 to 2, and clickConfirmBtn
    // waits until both have come back.
    ++m_reloadsOut;
    // A stored record shows its balance in the hint through the change notice.
    RequestHttpEngine::requestForkUserUserInfo([weak] {
        if (auto self = weak.lock())
            --self->m_reloadsOut;
    });
    reloadSettings();
}

void JOVWithdrawVC::reloadSettings()
{
    std::weak_ptr<JOVWithdrawVC> weak = std::static_pointer_cast<JOVWithdrawVC>(shared_from_this());
    ++m_reloadsOut;
    RequestHttpEngine::httpPOSTWithUrl(JOVCashOutSetModel::requestPath, {}, [weak](const nlohmann::json& reply) {
        auto self = weak.lock();
        if (!self)
            return;
        // A failed reload keeps the previous settings, yet the count below still drops, or the
        // form would stay blocked. New settings reach only the hint; the method buttons remain as
        // setMainView built them.
        if (RequestHttpEngine::resultIsSuccess(reply)) {
            self->m_model = JsonRecord::read<JOVCashOutSetModel>(ResponseEnvelope::data(reply));
            self->setNowPTBNumberLab();
        }
        --self->m_reloadsOut;
    });
}

// Calls back with no value when the request goes unanswered, so the caller can always carry on.
// Both the baseline and the later comparison use this same page of ten, which keeps them
// comparable.
void JOVWithdrawVC::readRecords(std::function<void(Records)> read)
{
    // Records that never come (the login ended meanwhile) are records unread, never a wait for good.
    RequestHttpEngine::httpPOSTWithUrl(
        JOVWithdrawalRecordVC::listPath, { { "limit", "10" }, { "page", "1" } },
        [read](const nlohmann::json& reply) { read(LostWithdrawal::recordsOf(reply)); }, RequestUnansweredBlock { [read] { read(std::nullopt); } });
}

// Runs in steps: hold the application slot, read the records, read the balance through that slot,
// then judge. The settings reload runs alongside and is counted in m_reloadsOut, so confirm may
// stay closed a little longer than the judging itself takes.
void JOVWithdrawVC::settleLostApplication(const std::string& amount, const std::string& balance, std::string lostMessage)
{
    std::weak_ptr<JOVWithdrawVC> weak = std::static_pointer_cast<JOVWithdrawVC>(shared_from_this());
    // Nothing more is applied for until the server has told whether this one went in.
    auto open = m_applyRequest.hold();
    m_settling = true;
    m_lostMessage = std::move(lostMessage);
    readRecords([weak, open, amount, balance](Records records) {
        // The hold has to be released before the user request below, which goes through the same
        // one-at-a-time slot and could not start while it was held.
        open();
        auto self = weak.lock();
        if (!self)
            return;
        // Takes the balance as an optional, so a failed read is passed on as "not known" and is
        // never mistaken for an empty balance. It locks the form anew because the user may leave
        // during the balance request.
        const auto settle = [weak, amount, balance, records](std::optional<std::string> balanceAfter) {
            auto form = weak.lock();
            if (!form)
                return;
            form->m_settling = false;
            const auto outcome = LostWithdrawal::judge(amount, form->m_recordsBefore, records, balance, balanceAfter);
            // Replaced only after the judgement, which needs the old list. From here on the fresh
            // records are the baseline for the next lost application; if they could not be read,
            // the older ones stay.
            if (records)
                form->m_recordsBefore = records;
            form->tellLostApplication(outcome);
        };
        // The balance is read through the application itself, which stays closed until it is in; a
        // stored record shows its balance in the hint through the change notice.
        RequestHttpEngine::requestForkUserUserInfo(self->m_applyRequest, [settle](const nlohmann::json& user) {
            if (!RequestHttpEngine::resultIsSuccess(user)) {
                settle(std::nullopt);
                return;
            }
            settle(JsonRecord::textOfEntry(RequestHttpEngine::dataDicWithData(ResponseEnvelope::data(user)), "balance").str());
        });
        // A slot that is not out means no reply is coming to call settle. Settling here without a
        // balance keeps m_settling from staying set and still gives the user an outcome.
        if (!self->m_applyRequest.isOut())
            settle(std::nullopt);
    });
    // The settings may have changed as well.
    reloadSettings();
}

void JOVWithdrawVC::tellLostApplication(LostWithdrawal::Outcome outcome)
{
    switch (outcome) {
    case LostWithdrawal::Outcome::made:
        // The user may have opened another screen during the lookup; popping then would close that
        // one instead of the form.
        if (auto* navigation = navigationController(); navigation && navigation->topViewController() == this)
            navigation->popViewController(true);
        JOVBaseTipsView::showWithTitle(submitted);
        return;
    case LostWithdrawal::Outcome::notMade:
        // As the lost answer said; the pass was not used, so the next try needs no new check.
        JOVBaseTipsView::showWithTitle(m_lostMessage);
        return;
    case LostWithdrawal::Outcome::unknown:
        // With the amount gone, clickConfirmBtn stops at its empty check, so a second payout takes
        // a deliberate new entry and not just another tap.
        priceTF->setText("");
        JOVBaseTipsView::showWithTitle(maybeSubmitted);
        return;
    }
}

// The notice can arrive before setMainView has made the label. Only the hint is refreshed; an
// amount already typed stays as it is.
void JOVWithdrawVC::statusCenterUserInfoChange(const platform::core::Notification&)
{
    if (ptbNumLab)
        setNowPTBNumberLab();
}

// While the records cover the form, an application answered in the meantime still shows its
// message but pops nothing.
void JOVWithdrawVC::clickRecordBtn()
{
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<JOVWithdrawalRecordVC>(), true);
}
