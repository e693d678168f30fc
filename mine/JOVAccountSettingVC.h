#pragma once

#include "foundation/net/ActionAwaitingRecord.h"
#include "foundation/net/OneRequestAtATime.h"
#include "foundation/ui/JOVBaseViewController.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::graphics {
class Image;
}

namespace platform::ui {
class Button;
class ImagePickerController;
struct ImagePickerResult;
class TableView;
} // namespace platform::ui

class JOVAccountSetCell;
class KZCloseAccountView;

// The account settings, "账户设置": the profile, security and app settings of the logged-in user in one
// grouped table, told apart by their titles, with the log-out button, the copyright lines and the two
// agreement links under them. Every value comes from the stored records, read afresh whenever a row
// is filled; the table reloads when the user record is saved again. Its openers check the login.
class JOVAccountSettingVC : public JOVBaseViewController {
public:
    static constexpr const char* protocolPath = "user/get_protocol";
    static constexpr const char* unsubscribePath = "user/unsubscribe";
    // What a log-out tells when the settings could not be written: the log-out holds all the same
    // (the keychain keeps it), or, with the keychain failing too, it may not outlast the app.
    static constexpr const char* logOutUnsavedMessage = "已退出登录，但本机存储写入失败，请检查存储空间";
    static constexpr const char* logOutNotKeptMessage = "退出登录未能保存到本机，请检查存储空间后重新退出";

    std::string className() const override { return "JOVAccountSettingVC"; }

    std::shared_ptr<platform::ui::TableView> tableView;
    std::vector<std::vector<std::string>> leftTitleArr;
    // The closure agreement, once "user/get_protocol" answered.
    std::string logoutTitle;
    std::string logoutUrl;
    // The closure view opened last.
    std::shared_ptr<KZCloseAccountView> closeAccountView;

    // What to open once the screen is set up: "icon" the avatar sheet (when the screen has appeared),
    // "qq" the QQ card; set before the push.
    const std::string& typeStr() const { return m_typeStr; }
    void setTypeStr(std::string type) { m_typeStr = std::move(type); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void statusCenterUserInfoChange(const platform::core::Notification&) override;

    void setMainView();
    void requestLogoutAgree();
    void requestForExitAccount();
    void clickExitBtn();
    void goToLoginVC();
    void clickToBindQQ();
    void clickUploadBtn();
    // Tag 0 the privacy policy, any other the user agreement.
    void clickAgreeBtn(const platform::ui::Button& button);
    void clickToBindPhone();
    void requestForkActionUploadHeadIconWithImg(const std::shared_ptr<platform::graphics::Image>& image);
    void clickIconBtn();
    void imagePickerControllerDidFinishPicking(platform::ui::ImagePickerController& picker,
        const platform::ui::ImagePickerResult& result);
    void imagePickerControllerDidCancel(platform::ui::ImagePickerController& picker);
    static std::shared_ptr<platform::graphics::Image> imageWithImageSimple(const platform::graphics::Image& image,
        platform::graphics::Size size);
    // The bytes of every file under the caches folder, walked now.
    static std::int64_t getCacheSize();
    // Removes the caches folder; false when anything of it is left.
    static bool clearCache();

private:
    void fillRow(JOVAccountSetCell& cell, int section, int row);
    void didSelectTitle(const std::string& title);
    void openCloseAccountView();
    void presentPicker(int source);
    std::shared_ptr<platform::ui::View> makeFooterView(double width);
    // A table reload on the next turn of the run loop, if the screen is still there.
    void reloadLater();

    std::string m_typeStr;
    bool m_iconSheetPending { false };
    // One each: the closure withdrawn, and the avatar uploaded.
    OneRequestAtATime m_exitAccountRequest;
    OneRequestAtATime m_uploadRequest;
    // The update check, while the app information it opens is on its way.
    ActionAwaitingRecord m_appInformationWait;
    // "user/get_protocol" is on its way.
    bool m_askingLogoutAgree { false };
};
