#pragma once

#include "account/JOVLoginVC.h"
#include "account/JOVMsgLoginVC.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/core/FileIO.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "tests/support/AppTest.h"
#include "web/ZHQQManager.h"
#include "web/ZHWechatManager.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

// What the login screens' tests share: the app's tab bar in small, its first tab showing an opener
// above the root, the login screens pushed on that stack as a screen that needs a login pushes them,
// and the server's usual answers: no captcha, every other way offered, a login, a captcha picture,
// the agreements.
namespace login_test {

inline const nlohmann::json loginData { { "token", "tk-new" }, { "user_id", "10001" }, { "account", "wanjia2024" },
    { "nickname", "逍遥玩家" } };

inline const nlohmann::json agreements { { "privacy_title", "隐私政策" }, { "privacy_url", "http://box.example/privacy" },
    { "post_title", "用户协议" }, { "url", "http://box.example/agreement" } };

inline nlohmann::json reply(int code, nlohmann::json data = nlohmann::json::object(), const char* msg = "成功")
{
    return { { "code", code }, { "msg", msg }, { "data", std::move(data) } };
}

inline nlohmann::json ways(const nlohmann::json& switches)
{
    return reply(200, switches);
}

// One of the demo server's captcha pictures.
inline std::string captchaPicture(const std::string& answer = "2468")
{
    return platform::core::FileIO::read(std::filesystem::path(GAMEBOX_SOURCE_DIR) / "server" / "fixtures" / "images" / "captcha"
               / (answer + ".png"))
        .value_or("");
}

class LoginScreenTest : public AppTest {
protected:
    using FakeReply = platform::testing::FakeReply;

    LoginScreenTest()
    {
        env.server().route("user/thirdparty",
            FakeReply::json(ways({ { "qq", "1" }, { "wx", "1" }, { "youke_login_switch", "1" }, { "smart_verify_switch", "0" } })));
        env.server().route("Gt/init", FakeReply::json({ { "success", 1 }, { "challenge", "c1" } }));
        env.server().route("user/login", FakeReply::json(reply(200, loginData)));
        env.server().route("user/oauth_login", FakeReply::json(reply(200, loginData)));
        env.server().route("user/imageVerify", FakeReply::bytes(captchaPicture(), "image/png"));
        env.server().route("user/protocol", FakeReply::json(reply(200, agreements)));
        // As the app delegate does at launch.
        ZHQQManager::shareInstance()->initWithAppId();
        ZHWechatManager::shareInstance()->initWithAppId();
        tabs->setViewControllers({ stack, std::make_shared<platform::ui::NavigationController>(mineRoot) });
        ui.boot(tabs);
        stack->pushViewController(opener, false);
        ui.pump();
    }

    // No login, the first tab, its stack back at the opener.
    void startOver()
    {
        JOVLoginInfoTools::removeLoginInfo();
        tabs->setSelectedIndex(0);
        stack->setViewControllers({ root, opener }, false);
    }

    // Where a closing login screen left the user: home (the mine tab, its stack at the root) or back
    // at the opener.
    void expectClosedTo(bool home)
    {
        if (home) {
            EXPECT_EQ(tabs->selectedIndex(), 1u);
            EXPECT_EQ(stack->viewControllers().size(), 1u);
        } else {
            EXPECT_EQ(tabs->selectedIndex(), 0u);
            EXPECT_EQ(stack->topViewController(), opener.get());
        }
    }

    std::shared_ptr<JOVLoginVC> pushLogin(bool isTransaction = false, bool isLoginOut = false)
    {
        auto login = std::make_shared<JOVLoginVC>();
        login->setIsTransaction(isTransaction);
        login->setIsLoginOut(isLoginOut);
        stack->pushViewController(login, false);
        ui.pump();
        return login;
    }

    // The SMS screen as the password screen opens it.
    std::shared_ptr<JOVMsgLoginVC> pushSms(bool isTransaction = false, bool isLoginOut = false)
    {
        pushLogin(isTransaction, isLoginOut);
        EXPECT_TRUE(ui.tapText("短信验证码登录"));
        auto* sms = dynamic_cast<JOVMsgLoginVC*>(stack->topViewController());
        EXPECT_NE(sms, nullptr);
        return sms ? std::static_pointer_cast<JOVMsgLoginVC>(sms->shared_from_this()) : nullptr;
    }

    void fillIn(JOVLoginVC& login, const std::string& account = "wanjia2024", const std::string& password = "game1234")
    {
        ASSERT_TRUE(ui.clear(*login.accountTF));
        ASSERT_TRUE(ui.type(*login.accountTF, account));
        ASSERT_TRUE(ui.type(*login.pwdTF, password));
    }

    // Taps an icon of the other-login row by its image's name.
    ::testing::AssertionResult tapWay(const std::string& imageName)
    {
        auto* item = ui.findIdentifier(imageName);
        if (!item)
            return ::testing::AssertionFailure() << "no way named " << imageName;
        return ui.tap(*item);
    }

    std::size_t requestsTo(const std::string& path) { return env.server().requestsTo(path).size(); }

    // The toast's text, or "" when none shows.
    std::string toast()
    {
        auto* shown = ui.find<JOVBaseTipsView>();
        return shown ? shown->label().text() : std::string();
    }

    std::shared_ptr<platform::ui::ViewController> root = std::make_shared<platform::ui::ViewController>();
    std::shared_ptr<platform::ui::ViewController> mineRoot = std::make_shared<platform::ui::ViewController>();
    std::shared_ptr<JOVBaseViewController> opener = std::make_shared<JOVBaseViewController>();
    std::shared_ptr<platform::ui::NavigationController> stack = std::make_shared<platform::ui::NavigationController>(root);
    std::shared_ptr<platform::ui::TabBarController> tabs = std::make_shared<platform::ui::TabBarController>();
    platform::testing::UiDriver ui { env };
};

} // namespace login_test
