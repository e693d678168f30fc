#pragma once

#include "foundation/net/OneRequestAtATime.h"
#include "foundation/ui/JOVBaseViewController.h"

#include <array>
#include <memory>
#include <string>

namespace platform::ui {
class TextField;
}

// The real-name verification, "实名认证", opened with the verified name and ID number ("" when there
// is none). With both known it shows the record, the ID number hidden but for its ends; else a form
// of name and ID number, tested here and sent to the server, after which the page closes. When the
// answer is lost, the page asks for the user record before it sends again; a record that holds a
// verification replaces the form with that record.
class JOVCeritifitionVC : public JOVBaseViewController {
public:
    static constexpr char realAuthPath[] = "user/realauth";
    static constexpr std::size_t nameLimit = 25;
    static constexpr std::size_t idCardLimit = 18;

    std::string className() const override { return "JOVCeritifitionVC"; }

    const std::string& real_name() const { return m_realName; }
    void setReal_name(std::string name) { m_realName = std::move(name); }
    const std::string& userIdCard() const { return m_userIdCard; }
    void setUserIdCard(std::string idCard) { m_userIdCard = std::move(idCard); }

    // The form: fields tagged 0 (name) and 1 (ID number), their icons in the same order.
    std::shared_ptr<platform::ui::TextField> nameTF;
    std::shared_ptr<platform::ui::TextField> idCardTF;
    std::shared_ptr<platform::ui::Button> submitBtn;
    std::array<std::shared_ptr<platform::ui::Button>, 2> btnViewMutArr;
    std::shared_ptr<platform::ui::Label> notesLab;
    // The record.
    std::shared_ptr<platform::ui::View> certifiedView;
    std::shared_ptr<platform::ui::Label> recordLab;

    void viewDidLoad() override;

    void setMainView();
    void setNotCertifiedView();
    void setCertifiedView();
    void textFieldDidChange(platform::ui::TextField& field);
    void clickSubmitBtn();

private:
    // The form gives way to the stored record's verification, when it holds one.
    void showStoredVerification();
    // The input box of row `tag`; fills its field and icon in.
    std::shared_ptr<platform::ui::View> addInputRow(int tag, const char* icon, const char* selectedIcon, const char* placeholder);

    std::string m_realName;
    std::string m_userIdCard;
    OneRequestAtATime m_authRequest;
};
