#include "account/JOVLoginVC.h"
#include "account/JOVRegisterVC.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "platform/core/FileIO.h"
#include "platform/net/CurlTransport.h"
#include "platform/sdk/SlideCaptcha.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "server/DemoServer.h"
#include "tests/support/AppTest.h"

#include <nlohmann/json.hpp>

using platform::sdk::SlideCaptchaView;
using platform::ui::NavigationController;

namespace {

// The shipped fixtures copied into `folder`, with the real-name step switched off: the server asks
// for no real name where the app shows no step for it.
std::filesystem::path fixturesWithoutRealName(const platform::testing::TemporaryFolder& folder)
{
    const auto copy = folder.path() / "fixtures";
    std::filesystem::copy(std::filesystem::path(GAMEBOX_SOURCE_DIR) / "server" / "fixtures", copy, std::filesystem::copy_options::recursive);
    const auto switches = copy / "api" / "game" / "getModel.json";
    auto reply = nlohmann::json::parse(platform::core::FileIO::read(switches).value_or("{}"));
    reply["data"]["real_register"] = "0";
    platform::core::FileIO::writeAtomically(switches, reply.dump());
    return copy;
}

// The login and registration screens against the demo server over real HTTP, with the captcha on
// as the shipped fixtures have it and the real-name step switched off.
class RegistrationOverHttpTest : public AppTest {
protected:
    RegistrationOverHttpTest()
    {
        env.environment().transport = std::make_shared<platform::net::CurlTransport>(env.environment().runLoop);
        env.setBundleSettings({ { "VAROBASEURL", loopback.baseURL() } });
        JOVLoginInfoTools::savekGameGetModel({ { "real_register", "0" } });
        ui.boot(stack);
    }

    // The client hangs up first, so that the server need not wait out the idle connection it keeps.
    ~RegistrationOverHttpTest() override { env.environment().transport.reset(); }

    std::shared_ptr<JOVLoginVC> showLogin()
    {
        auto login = std::make_shared<JOVLoginVC>();
        stack->pushViewController(login, false);
        EXPECT_TRUE(env.runUntil([&] { return ui.findText("其他方式登录") != nullptr; }));
        return login;
    }

    // Slides the captcha once it shows, then waits for a stored login.
    void solveCaptchaAndAwaitLogin()
    {
        ASSERT_TRUE(env.runUntil([&] { return ui.findText(SlideCaptchaView::sliderTitle) != nullptr; }));
        ASSERT_TRUE(ui.tapText(SlideCaptchaView::sliderTitle));
        ASSERT_TRUE(env.runUntil([] { return JOVLoginInfoTools::isLoggedIn(); }));
    }

    platform::testing::TemporaryFolder folder { "gamebox-registration" };
    demo::DemoServer demoServer { fixturesWithoutRealName(folder), demo::DemoServerOptions { .fixedCodes = true } };
    platform::testing::LoopbackServer loopback { [this](httplib::Server& http) { demoServer.attach(http); } };
    platform::testing::UiDriver ui { env };
    std::shared_ptr<platform::ui::ViewController> root = std::make_shared<platform::ui::ViewController>();
    std::shared_ptr<NavigationController> stack = std::make_shared<NavigationController>(root);
};

} // namespace

TEST_F(RegistrationOverHttpTest, AnAccountRegisteredOnTheAccountFormIsLoggedInAndLogsInAgainLater)
{
    showLogin();
    ASSERT_TRUE(ui.tapText("注册"));
    ASSERT_TRUE(env.runUntil([&] { return dynamic_cast<JOVRegisterVC*>(stack->topViewController()) != nullptr; }));
    auto& registration = dynamic_cast<JOVRegisterVC&>(*stack->topViewController());
    ASSERT_TRUE(ui.tapText("普通账号注册"));
    ASSERT_TRUE(ui.type(*registration.accountTF, "newplayer1"));
    ASSERT_TRUE(ui.type(*registration.pwdTF, "secret12"));
    ASSERT_TRUE(ui.type(*registration.confirmPWDTF, "secret12"));
    ASSERT_TRUE(ui.type(*registration.imgAccCodeTF, "2468"));
    ASSERT_TRUE(ui.tap(*registration.nextBtn));
    solveCaptchaAndAwaitLogin();
    const std::string userId = JOVLoginInfoTools::getUserLoginInfo()->user_id.str();
    EXPECT_FALSE(userId.empty());
    EXPECT_EQ(JOVLoginInfoTools::getUserAccountName(), Text("newplayer1"));
    ASSERT_TRUE(env.runUntil([&] { return ui.findText("注册成功") != nullptr; }));
    // A second later every login screen is gone.
    ui.advance(1.1);
    EXPECT_EQ(stack->topViewController(), root.get());

    JOVLoginInfoTools::removeLoginInfo();
    auto login = showLogin();
    ASSERT_TRUE(ui.clear(*login->accountTF));
    ASSERT_TRUE(ui.type(*login->accountTF, "newplayer1"));
    ASSERT_TRUE(ui.type(*login->pwdTF, "secret12"));
    ASSERT_TRUE(ui.tap(*login->loginBtn));
    solveCaptchaAndAwaitLogin();
    EXPECT_EQ(JOVLoginInfoTools::getUserLoginInfo()->user_id.str(), userId);
}
