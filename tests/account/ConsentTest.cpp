#include "account/JOVAgreeTipsView.h"
#include "account/JOVAgreeWKWebView.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/core/Utf16.h"
#include "platform/graphics/TextLayout.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"
#include "tests/support/AppTest.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

using namespace platform::ui;
using platform::core::Application;
using platform::testing::UiDriver;

namespace {

class ConsentTest : public AppTest {
protected:
    void SetUp() override
    {
        Application::current().setTerminateHandler([this](int code) { exitCodes.push_back(code); });
        ui.boot(std::make_shared<ViewController>());
    }

    std::shared_ptr<JOVAgreeTipsView> show()
    {
        auto consent = View::make<JOVAgreeTipsView>();
        consent->setBlock([this] { ++blockRuns; });
        ui.window().addSubview(consent);
        ui.pump();
        return consent;
    }

    // Taps the link whose text is `shown` in the consent's notice.
    void tapLink(JOVAgreeTipsView& consent, const std::string& shown)
    {
        auto& label = *consent.noticeLabel();
        const auto text = label.displayedText();
        const auto options = label.layoutOptions(label.bounds().size);
        const auto used = platform::graphics::TextLayout::measure(text, options);
        const Rect inWindow = label.frameInWindow();
        const double top = inWindow.midY() - used.height / 2;
        // Search the text's area for a point whose character belongs to the link.
        const auto at = platform::core::Utf16::unitOffset(text.text(), text.text().find(shown));
        for (double y = 0; y < used.height; y += 2) {
            for (double x = 0; x < used.width; x += 2) {
                const auto index = platform::graphics::TextLayout::characterIndexAt(text, { { used.width, 0 } }, { x, y });
                if (index && *index > at && *index < at + platform::core::Utf16::length(shown) - 1) {
                    ui.window().sendTap({ inWindow.x() + x, top + y });
                    ui.pump();
                    return;
                }
            }
        }
        ADD_FAILURE() << "no point of " << shown << " found";
    }

    static std::string fileText(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    int blockRuns { 0 };
    std::vector<int> exitCodes;
    UiDriver ui { env };
};

} // namespace

TEST_F(ConsentTest, AgreeingStoresRunsTheBlockOnceAndGoes)
{
    auto consent = show();
    ASSERT_NE(ui.findTextContaining("《隐私政策》与《用户注册协议》"), nullptr);
    ASSERT_TRUE(ui.tapText("同意"));
    EXPECT_EQ(JOVLoginInfoTools::getUserAgreeTipsStatus(), Text("1"));
    EXPECT_EQ(blockRuns, 1);
    EXPECT_EQ(consent->superview(), nullptr);
    ASSERT_TRUE(ui.screenshotNamed("consent-after"));
}

TEST_F(ConsentTest, DecliningAsksAgainThenOffersToQuitOrReadAgain)
{
    auto consent = show();
    ASSERT_TRUE(ui.screenshotNamed("consent"));
    ASSERT_TRUE(ui.tapText("不同意"));
    EXPECT_TRUE(consent->baseTips1View->isHidden());
    EXPECT_FALSE(consent->baseTips2View->isHidden());
    // The user record changing underneath leaves the consent as it is.
    platform::core::NotificationCenter::current().post("kDAZADAINFOForUserInfoChange");
    ui.pump();
    EXPECT_TRUE(consent->baseTips1View->isHidden());
    EXPECT_FALSE(consent->baseTips2View->isHidden());
    EXPECT_EQ(consent->superview(), &ui.window());
    ASSERT_TRUE(ui.screenshotNamed("consent-ask-again"));
    ASSERT_TRUE(ui.tapText("仍不同意"));
    ASSERT_NE(ui.findText("亲，要不要再想想？"), nullptr);
    ASSERT_TRUE(ui.screenshotNamed("consent-quit"));
    ASSERT_TRUE(ui.tapText("再次查看"));
    EXPECT_FALSE(consent->baseTips1View->isHidden());
    ASSERT_TRUE(ui.tapText("不同意"));
    // Agreeing on the second panel ends it as well.
    ASSERT_TRUE(ui.tapText("同意"));
    EXPECT_EQ(blockRuns, 1);
    EXPECT_EQ(JOVLoginInfoTools::getUserAgreeTipsStatus(), Text("1"));
}

TEST_F(ConsentTest, QuittingEndsTheAppAndStoresNothing)
{
    auto& defaults = platform::core::UserDefaults::current();
    defaults.setString("kJOVUserAccountName", "player1");
    auto consent = show();
    ASSERT_TRUE(ui.tapText("不同意"));
    ASSERT_TRUE(ui.tapText("仍不同意"));
    const auto stored = fileText(defaults.file());
    ASSERT_TRUE(ui.tapText("退出应用"));
    EXPECT_EQ(exitCodes, std::vector<int> { 0 });
    EXPECT_FALSE(JOVLoginInfoTools::getUserAgreeTipsStatus().isPresent());
    EXPECT_EQ(fileText(defaults.file()), stored);
    EXPECT_EQ(blockRuns, 0);
}

TEST_F(ConsentTest, NoticeTitlesAreFilledInOnceAndEachLinksItsFirstOccurrence)
{
    struct Case {
        std::string privacyTitle;
        std::string agreementTitle;
        std::string shown;
    };
    const Case cases[] = {
        // A title from the server that holds the format's own marker is shown as it is.
        { "隐私%@政策", "用户协议", "更新了《隐私%@政策》与《用户协议》，特向您" },
        { "隐私政策", "%@", "更新了《隐私政策》与《%@》，特向您" },
        // The privacy title inside the agreement title: each link is the first place of its own text.
        { "隐私", "隐私与服务", "更新了《隐私》与《隐私与服务》，特向您" },
    };
    for (const auto& [privacyTitle, agreementTitle, shown] : cases) {
        SCOPED_TRACE(shown);
        JOVLoginInfoTools::saveJOVUserProtocolModel({ { "privacy_title", privacyTitle }, { "privacy_url", "https://box.example/p" },
            { "post_title", agreementTitle }, { "url", "https://box.example/a" } });
        auto consent = show();
        ASSERT_NE(ui.findTextContaining(shown), nullptr);
        for (const auto& [link, title, url] : { std::tuple { "《" + privacyTitle + "》", privacyTitle, "https://box.example/p" },
                 std::tuple { "《" + agreementTitle + "》", agreementTitle, "https://box.example/a" } }) {
            tapLink(*consent, link);
            auto* page = ui.find<JOVAgreeWKWebView>();
            ASSERT_NE(page, nullptr) << link;
            EXPECT_EQ(page->titleLabel()->text(), title);
            EXPECT_EQ(page->wkWebview->url(), url);
            ASSERT_TRUE(ui.tap(*page->backButton()));
        }
        consent->removeFromSuperview();
    }
}

TEST_F(ConsentTest, TheLinksOpenTheAgreementPagesOverTheConsent)
{
    JOVLoginInfoTools::saveJOVUserProtocolModel({ { "post_title", "用户协议" }, { "url", "https://box.example/agreement" },
        { "privacy_title", "隐私政策" }, { "privacy_url", "https://box.example/privacy" } });
    auto consent = show();
    ASSERT_NE(ui.findTextContaining("更新了《隐私政策》与《用户协议》"), nullptr);

    tapLink(*consent, "《用户协议》");
    auto* page = ui.find<JOVAgreeWKWebView>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->titleLabel()->text(), "用户协议");
    EXPECT_EQ(page->wkWebview->url(), "https://box.example/agreement");
    ASSERT_TRUE(ui.screenshotNamed("agreement-page"));

    ASSERT_TRUE(ui.tap(*page->backButton()));
    EXPECT_EQ(ui.find<JOVAgreeWKWebView>(), nullptr);
    EXPECT_FALSE(consent->baseTips1View->isHidden());

    tapLink(*consent, "《隐私政策》");
    page = ui.find<JOVAgreeWKWebView>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->wkWebview->url(), "https://box.example/privacy");
}

TEST_F(ConsentTest, WithoutAgreementsTheDefaultTitlesLinkToAnEmptyPage)
{
    auto consent = show();
    tapLink(*consent, "《用户注册协议》");
    auto* page = ui.find<JOVAgreeWKWebView>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->titleLabel()->text(), "");
    EXPECT_TRUE(page->wkWebview->loadedRequests().empty());
}

TEST_F(ConsentTest, TheAgreementPageFitsBothDeviceKindsAndAllowsItsLinks)
{
    auto page = JOVAgreeWKWebView::initWithTitleStr("隐私政策", "https://box.example/privacy");
    ui.window().addSubview(page);
    ui.pump();
    const double bar = 43 * 375.0 / 360;
    EXPECT_NEAR(page->wkWebview->frame().y(), 44 + bar, 1e-9);
    EXPECT_NEAR(page->wkWebview->frame().maxY(), 812 - 30, 1e-9);
    EXPECT_NEAR(page->titleLabel()->frame().width(), 0.8 * 375, 1e-9);
    EXPECT_NEAR(page->titleLabel()->frame().midX(), 375.0 / 2, 1e-9);
    const auto decision = page->wkWebview->simulateLinkNavigation("https://box.example/privacy#part2");
    ASSERT_TRUE(decision);
    EXPECT_TRUE(decision->isAllowed());

    env.environment().device->setProfile(platform::core::DeviceProfile::classic());
    UiDriver classic(env);
    classic.boot(std::make_shared<ViewController>());
    auto small = JOVAgreeWKWebView::initWithTitleStr("隐私政策", "not an address");
    classic.window().addSubview(small);
    classic.pump();
    EXPECT_NEAR(small->wkWebview->frame().y(), 20 + bar, 1e-9);
    EXPECT_NEAR(small->wkWebview->frame().maxY(), 667, 1e-9);
    EXPECT_TRUE(small->wkWebview->loadedRequests().empty());
}
