#pragma once

#include "foundation/net/OneRequestAtATime.h"
#include "foundation/ui/JOVBaseViewController.h"
#include "wallet/JOVCashOutRecordModel.h"
#include "wallet/JOVCashOutSetModel.h"
#include "wallet/LostWithdrawal.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
class Button;
class Label;
class TextField;
}

// The withdrawal form, "提现": an amount, the methods that the settings offer (Alipay with the
// holder's name and account, WeChat), "确认提现" and the records in the bar. An application needs a
// bound phone or e-mail (else the no-binding dialog) and the identity check passed during this visit
// (else the check opens); then the texts, and the server judges the amount.
//
// The pass is the server's to judge: it uses a pass up with an accepted application and lets it lapse,
// and when it refuses an application for want of one the form forgets its own and opens the check
// again. A refused application may have met a changed balance or settings: the form asks for the user
// record and the settings again, and its hint follows every stored user record; until both are in,
// "确认提现" says "请稍候" and sends nothing. One application at a time: while one is under way,
// "确认提现" sends nothing more.
//
// An application whose answer was lost may have gone in: the form reads the newest withdrawal records
// (which it also reads when it opens) and the balance again, and settles by them before anything more
// is applied for. Made, it is told as submitted and the form closes; not made, the failure is told and
// the form keeps its texts for another try; unknown, the user hears so and the amount is emptied, so
// that a tap does not apply for it blindly a second time. Main thread only.
class JOVWithdrawVC : public JOVBaseViewController {
public:
    static constexpr char applyPath[] = "cash_out/apply_cash_out";
    // What "确认提现" says while the form waits for the server's balance and settings.
    static constexpr char pleaseWait[] = "请稍候";
    // What the form says of an application settled as made after its answer was lost.
    static constexpr char submitted[] = "提现申请已提交";
    // What it says when neither the records nor the balance could be read after a lost answer.
    static constexpr char maybeSubmitted[] = "网络异常，提现申请可能已提交，请查看提现记录";
    // The method buttons' tags.
    static constexpr int alipayTag = 0;
    static constexpr int weChatTag = 1;

    std::string className() const override { return "JOVWithdrawVC"; }

    const std::optional<JOVCashOutSetModel>& model() const { return m_model; }
    void setModel(std::optional<JOVCashOutSetModel> model) { m_model = std::move(model); }

    bool isVerifyCardId() const { return m_isVerifyCardId; }

    std::shared_ptr<platform::ui::TextField> priceTF;
    std::shared_ptr<platform::ui::Label> fuhaoLab;
    std::shared_ptr<platform::ui::Label> ptbNumLab;
    std::shared_ptr<platform::ui::View> baseView;
    std::shared_ptr<platform::ui::Button> selectedFunBtn;
    std::shared_ptr<platform::ui::View> alipayView;
    std::shared_ptr<platform::ui::TextField> real_nameTF;
    std::shared_ptr<platform::ui::TextField> alipayTF;
    std::shared_ptr<platform::ui::Button> confirmBtn;
    std::shared_ptr<platform::ui::Button> recordBtn;

    void viewDidLoad() override;
    void setMainView();
    void setNowPTBNumberLab();
    void clickTixianBtn();
    void clickFunBtn(platform::ui::Button& button);
    void clickConfirmBtn();
    void requestForkCashOutApply();
    void clickRecordBtn();
    // A touch on the form outside its controls ends editing, so the keyboard closes.
    bool touchesBegan(const platform::ui::Touch& touch) override;
    // A stored user record: the hint shows its balance.
    void statusCenterUserInfoChange(const platform::core::Notification&) override;

    // Whether any UTF-16 unit of the text lies in U+4E01 … U+9FFE.
    static bool includeChineseWithStr(const std::string& text);

    // Whether the server refused an application for want of a passed identity check.
    static bool isIdentityCheckRefusal(const nlohmann::json& reply);

private:
    void placeConfirmButton(int topPx);
    void pushIdentityCheck();
    // The user record and the settings again, after an application that did not go through.
    void reloadBalanceAndSettings();
    void reloadSettings();
    // The newest withdrawal records, nothing when they could not be read.
    using Records = std::optional<std::vector<JOVCashOutRecordModel>>;
    void readRecords(std::function<void(Records)> read);
    // After the answer to the application of `amount` against `balance` was lost; `lostMessage` is
    // what the answer said, told when the application turns out not made.
    void settleLostApplication(const std::string& amount, const std::string& balance, std::string lostMessage);
    void tellLostApplication(LostWithdrawal::Outcome outcome);

    std::optional<JOVCashOutSetModel> m_model;
    bool m_isVerifyCardId { false };
    OneRequestAtATime m_applyRequest;
    // The reloads of reloadBalanceAndSettings still on their way.
    int m_reloadsOut { 0 };
    // The newest records the server held before the next application, as far as the form knows.
    Records m_recordsBefore;
    // A lost answer's application is being settled.
    bool m_settling { false };
    std::string m_lostMessage;
};
