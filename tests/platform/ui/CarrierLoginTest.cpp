/*
 * Exercises the carrier login object end to end against a booted UI: prefetching a token, setting
 * up the login page, authorising from it, and closing it. Each test gives the carrier completions
 * that append to one shared results list, then plays the carrier's part by answering, failing or
 * refusing, or lets it answer by itself. Page settings go in through setUpPage before authorize is
 * called, and the UI is pumped before the page is searched or tapped. The last test passes the
 * collected tokens to the service's check to see that they yield the device's phone number.
 */
#include "platform/sdk/CarrierLogin.h"
#include "platform/sdk/CarrierLoginService.h"
#include "platform/testing/UiDriver.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace platform::sdk;
using platform::testing::EnvironmentTest;
using platform::testing::UiDriver;

namespace {

// Every test here works on the object that CarrierLogin::current() returns, and reads results by
// position, so the order in which answers arrive matters more than which call asked for them.
class CarrierLoginTest : public EnvironmentTest {
protected:
    // The body runs after all members are initialised, so the presenter and the driver declared
    // further down already exist when the screen is booted.
    CarrierLoginTest() { ui.boot(presenter); }

    // The returned closure keeps a raw pointer to the fixture, so it must not be called once the
    // test has ended. It can run several times, and each run adds one entry.
    CarrierLogin::Completion recorder()
    {
        return [this](const nlohmann::json& result) { results.push_back(result); };
    }

    // A null `over` means the booted presenter. Passing another controller is how a test gets a
    // page whose presenter is not on screen.
    void setUpPage(bool hidesBackArrow = false, std::shared_ptr<platform::ui::ViewController> over = nullptr)
    {
        CarrierLoginPageSettings settings;
        settings.presenter = over ? over : presenter;
        settings.hidesBackArrow = hidesBackArrow;
        settings.loginButtonTitle = "一键登录";
        // The hook captures nothing, so it can run long after this helper has returned. Its label
        // gives the tests a text to look for that is separate from the page's own settings.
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

// Both requests share one completion, so the results show the order of the answers, not which
// request each one served.
TEST_F(CarrierLoginTest, APrefetchWaitsForTheCarrierWhoAnswersOnItsOwnThreadOrByItselfAfterADelay)
{
    carrier.registerBusiness("biz-1");
    EXPECT_EQ(carrier.businessId(), "biz-1");
    std::vector<std::thread::id> threads;
    // The thread id is stored before the result, which keeps threads[0] paired with results[0].
    const auto onThread = [&](const nlohmann::json& result) {
        threads.push_back(std::this_thread::get_id());
        results.push_back(result);
    };
    carrier.prefetchToken(onThread);
    carrier.prefetchToken(onThread);
    // The carrier has not been told to answer by itself yet, so passing time alone must leave both
    // requests pending.
    env.advance(60);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(carrier.pendingPrefetchCount(), 2);

    // No pump follows these calls, so the completions must have finished by the time each call
    // returns. One answer and one failure use up the two pending requests, and the third call
    // finds none and returns false.
    ASSERT_TRUE(carrier.answerPrefetch("ct-1"));
    ASSERT_TRUE(carrier.failPrefetch());
    EXPECT_FALSE(carrier.failPrefetch());
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0], nlohmann::json({ { "success", true }, { "token", "ct-1" } }));
    EXPECT_EQ(results[1], nlohmann::json({ { "success", false } }));
    EXPECT_NE(threads[0], std::this_thread::get_id());

    carrier.setAnswersOnItsOwn(true);
    carrier.prefetchToken(recorder());
    // Half the delay must bring nothing. The next step adds a whole delay, one and a half in
    // total, which is past the moment of the answer.
    env.advance(CarrierLogin::prefetchDelay / 2);
    EXPECT_EQ(results.size(), 2u);
    env.advance(CarrierLogin::prefetchDelay);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[2]["success"], true);
    EXPECT_FALSE(results[2]["token"].get<std::string>().empty());
    // This counts requests made, including those answered or failed, unlike the pending count,
    // which was 2 before the first answer.
    EXPECT_EQ(carrier.prefetchCount(), 3);
}

// Shows one page with everything set, then a second from the same settings with the title and logo
// hidden.
TEST_F(CarrierLoginTest, ThePageShowsTheAgreementTheLogoAndTheTitleAsSetUp)
{
    CarrierLoginPageSettings settings;
    settings.presenter = presenter;
    settings.loginButtonTitle = "一键登录";
    settings.checkBoxCheckedImage = "checked-box";
    settings.checkBoxSize = 18;
    settings.privacyBottom = 300;
    settings.privacyText = "登录即同意《默认》、《隐私》和《协议》";
    settings.privacyState = true;
    settings.title = "页面标题";
    // The image is 90 by 45 while the settings ask for 120 by 60, so a frame width of 120 proves
    // that the settings decide the size.
    settings.logo = platform::graphics::Image::filled(90, 45, platform::graphics::Color::fromRGB(0x2089FE));
    settings.logoWidth = 120;
    settings.logoHeight = 60;
    carrier.setUpPage(settings);
    carrier.authorize(recorder());
    ui.pump();
    // The mark stands for the carrier's own agreement, never shown as it is.
    EXPECT_EQ(ui.findText("登录即同意《默认》、《隐私》和《协议》"), nullptr);
    EXPECT_NE(ui.findText("登录即同意" + carrier.agreementTitle() + "、《隐私》和《协议》"), nullptr);
    EXPECT_NE(ui.findText("页面标题"), nullptr);
    auto* logo = ui.findIdentifier(CarrierLoginPage::logoName);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->frame().size.width, 120);
    // The cast gives null both when no view has the identifier and when that view is not an image
    // view, so the assertion below covers both cases.
    auto* checkBox = dynamic_cast<platform::ui::ImageView*>(ui.findIdentifier(CarrierLoginPage::checkBoxName));
    ASSERT_NE(checkBox, nullptr);
    EXPECT_EQ(checkBox->frame().size.height, 18);
    ui.screenshotNamed("carrier-page-set-up");

    // The title and logo are still filled in, so the flags must win over them. The first page was
    // not closed, so the lookups below also require that its title and logo can no longer be
    // found.
    settings.hidesTitle = true;
    settings.hidesLogo = true;
    carrier.setUpPage(settings);
    carrier.authorize(recorder());
    ui.pump();
    EXPECT_EQ(ui.findText("页面标题"), nullptr);
    EXPECT_EQ(ui.findIdentifier(CarrierLoginPage::logoName), nullptr);
}

// One completion serves the whole life of the page: it runs again for each tap and for the answer
// the test gives.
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

    // The two taps produce results[0] and results[1] with different tokens of the carrier's own
    // making, and the explicit answer becomes results[2]. Neither tap closes the page.
    ASSERT_TRUE(ui.tapText("一键登录"));
    ASSERT_TRUE(ui.tapText("一键登录"));
    carrier.answerAuthorization("at-test");
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[2]["accessToken"], "at-test");
    EXPECT_EQ(results[0]["success"], true);
    EXPECT_FALSE(results[0]["accessToken"].get<std::string>().empty());
    EXPECT_NE(results[1]["accessToken"], results[0]["accessToken"]);
    // The app closes the page when its server has answered.
    EXPECT_EQ(presenter->presentedViewController(), page);
    bool closed = false;
    // The flag is read straight after the call, so the callback has to run before closePage
    // returns.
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
    // The whole object is compared, so a refusal may carry no keys besides these two, and the code
    // passes through unchanged.
    EXPECT_EQ(results[0], nlohmann::json({ { "success", false }, { "resultCode", "200060" } }));
    EXPECT_NE(presenter->presentedViewController(), nullptr);

    // The refused page is still up when authorisation is asked for again. Both completions write
    // to the same list, so the back arrow's answer is results[1].
    carrier.authorize(recorder());
    ui.pump();
    ASSERT_TRUE(ui.tap(*ui.findIdentifier(CarrierLoginPage::backArrowName)));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1]["resultCode"], CarrierLogin::backArrowCode);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);

    setUpPage(true);
    carrier.authorize(recorder());
    ui.pump();
    // A hidden back arrow stays in the view tree and is still found by its identifier, whereas a
    // hidden logo is not found at all.
    EXPECT_EQ(ui.findIdentifier(CarrierLoginPage::backArrowName)->isHidden(), true);
}

TEST_F(CarrierLoginTest, WithoutAPresenterTheAuthorisationFailsAtOnce)
{
    // This controller is not null, so setUpPage uses it, but it was never booted or presented and
    // has nothing on screen to show a page over.
    setUpPage(false, std::make_shared<platform::ui::ViewController>());
    carrier.authorize(recorder());
    env.pump();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["success"], false);
    EXPECT_EQ(carrier.page(), nullptr);
}

TEST_F(CarrierLoginTest, TheCarriersOwnTokensVouchForTheDevicesNumberAsThePageShowsIt)
{
    // The number is set before any token is requested, because the tokens and the masked text on
    // the page are both expected to follow it: 13900139000 shows as 139****9000.
    carrier.setPhoneNumber("13900139000");
    carrier.setAnswersOnItsOwn(true);
    carrier.prefetchToken(recorder());
    env.advance(CarrierLogin::prefetchDelay);
    setUpPage();
    carrier.authorize(recorder());
    ui.pump();
    EXPECT_NE(ui.findText("139****9000"), nullptr);
    ASSERT_TRUE(ui.tapText("一键登录"));
    ASSERT_EQ(results.size(), 2u);
    // results[0] is the prefetched token and results[1] the access token from the tap. The check
    // takes both, along with the current time, and yields the number they stand for.
    const auto vouched = CarrierLoginService::check(results[0]["token"].get<std::string>(), results[1]["accessToken"].get<std::string>(),
        VouchedToken::secondsNow());
    ASSERT_TRUE(vouched);
    EXPECT_EQ(vouched->phoneNumber, "13900139000");
    // A test's own answers are what it gives; without one, the carrier's for the device's number.
    carrier.setAnswersOnItsOwn(false);
    // With automatic answers off, the request stays pending until answerPrefetch is called. Called
    // without a token, it must supply one that passes the check together with an access token made
    // for the same number.
    carrier.prefetchToken(recorder());
    ASSERT_TRUE(carrier.answerPrefetch());
    EXPECT_TRUE(CarrierLoginService::check(results[2]["token"].get<std::string>(), CarrierLoginService::accessTokenFor("13900139000"),
        VouchedToken::secondsNow()));
}
