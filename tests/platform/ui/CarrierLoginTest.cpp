#include "platform/sdk/CarrierLogin.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform::sdk;
using platform::testing::EnvironmentTest;
using platform::testing::UiDriver;

namespace {

class CarrierLoginTest : public EnvironmentTest {
protected:
    CarrierLoginTest() { ui.boot(presenter); }

    CarrierLogin::Completion recorder()
    {
        return [this](const nlohmann::json& result) { results.push_back(result); };
    }

    void setUpPage(bool hidesBackArrow = false, std::shared_ptr<platform::ui::ViewController> over = nullptr)
    {
        CarrierLoginPageSettings settings;
        settings.presenter = over ? over : presenter;
        settings.hidesBackArrow = hidesBackArrow;
        settings.loginButtonTitle = "一键登录";
        settings.customViewHook = [](platform::ui::View& area) {
            auto mine = platform::ui::View::make<platform::ui::Label>(platform::ui::Rect { 0, 600, 375, 20 });
            mine->setText("应用自己的内容");
            area.addSubview(mine);
        };
        carrier.setUpPage(settings);
    }

    CarrierLogin& carrier = CarrierLogin::current();
    std::shared_ptr<platform::ui::ViewController> presenter = std::make_shared<platform::ui::ViewController>();
    UiDriver ui { env };
    std::vector<nlohmann::json> results;
};

} // namespace

TEST_F(CarrierLoginTest, APrefetchAnswersOnALaterTurnWithATokenOrWithout)
{
    carrier.registerBusiness("biz-1");
    EXPECT_EQ(carrier.businessId(), "biz-1");
    carrier.prefetchToken(recorder());
    EXPECT_TRUE(results.empty());
    env.pump();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["success"], true);
    EXPECT_FALSE(results[0]["token"].get<std::string>().empty());

    carrier.setPrefetchSucceeds(false);
    carrier.prefetchToken(recorder());
    env.pump();
    EXPECT_EQ(results.at(1), nlohmann::json({ { "success", false } }));
    EXPECT_EQ(carrier.prefetchCount(), 2);
}

TEST_F(CarrierLoginTest, ThePageShowsOverItsPresenterAndEachTapOnItsLoginButtonAuthorises)
{
    setUpPage();
    carrier.authorize(recorder());
    ui.pump();
    auto page = carrier.page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(presenter->presentedViewController(), page);
    EXPECT_NE(ui.findText("138****8000"), nullptr);
    EXPECT_NE(ui.findText("应用自己的内容"), nullptr);
    EXPECT_NE(ui.findIdentifier(CarrierLoginPage::backArrowName), nullptr);

    ASSERT_TRUE(ui.tapText("一键登录"));
    ASSERT_TRUE(ui.tapText("一键登录"));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0]["success"], true);
    EXPECT_FALSE(results[0]["accessToken"].get<std::string>().empty());
    EXPECT_NE(results[1]["accessToken"], results[0]["accessToken"]);
    // The app closes the page when its server has answered.
    EXPECT_EQ(presenter->presentedViewController(), page);
    bool closed = false;
    carrier.closePage([&] { closed = true; });
    EXPECT_TRUE(closed);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
}

TEST_F(CarrierLoginTest, TheBackArrowClosesThePageAndARefusalLeavesItBothReportingTheirCodes)
{
    setUpPage();
    carrier.authorize(recorder());
    ui.pump();
    carrier.refuseAuthorization("200060");
    ui.pump();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], nlohmann::json({ { "success", false }, { "resultCode", "200060" } }));
    EXPECT_NE(presenter->presentedViewController(), nullptr);

    carrier.authorize(recorder());
    ui.pump();
    ASSERT_TRUE(ui.tap(*ui.findIdentifier(CarrierLoginPage::backArrowName)));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1]["resultCode"], CarrierLogin::backArrowCode);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);

    setUpPage(true);
    carrier.authorize(recorder());
    ui.pump();
    EXPECT_EQ(ui.findIdentifier(CarrierLoginPage::backArrowName)->isHidden(), true);
}

TEST_F(CarrierLoginTest, WithoutAPresenterTheAuthorisationFailsAtOnce)
{
    setUpPage(false, std::make_shared<platform::ui::ViewController>());
    carrier.authorize(recorder());
    env.pump();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["success"], false);
    EXPECT_EQ(carrier.page(), nullptr);
}
