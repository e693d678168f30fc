/*
 * Drives the consent view, and the agreement page its links open, by tapping what is on screen
 * while a fake server answers. The tests put the consent on the window, walk through its three
 * panels, and check which panel shows, what is stored, how often the block ran and whether the app
 * was told to quit. Links are stretches of text inside one label, so a tap on one first needs a
 * point worked out from the text's layout. Further tests cover the panels' measures, titles that
 * come late or not at all, and the page itself on two device profiles.
 */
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
#include "tests/support/ShownToast.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

using namespace platform::ui;
using platform::core::Application;
using platform::testing::FakeReply;
using platform::testing::UiDriver;

namespace {

// These titles differ from the ones the consent shows by default, so the notice's text tells
// whether the server's data has arrived.
const nlohmann::json serverAgreements { { "privacy_title", "盒子隐私政策" }, { "privacy_url", "https://box.example/privacy" },
    { "post_title", "盒子用户协议" }, { "url", "https://box.example/agreement" } };

class ConsentTest : public AppTest {
protected:
    void SetUp() override
    {
        // The handler just records the code, so a test can go on after the app has been told to
        // quit.
        Application::current().setTerminateHandler([this](int code) { exitCodes.push_back(code); });
        ui.boot(std::make_shared<ViewController>());
    }

    std::shared_ptr<JOVAgreeTipsView> show()
    {
        auto consent = View::make<JOVAgreeTipsView>();
        // The block is set before the view reaches the window, so it is in place for the first
        // tap. It captures the fixture, which therefore has to outlive the consent.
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
        // Measuring with the label's own options and size breaks the lines where the label breaks
        // them; otherwise the points found below would miss the link.
        const auto options = label.layoutOptions(label.bounds().size);
        const auto used = platform::graphics::TextLayout::measure(text, options);
        const Rect inWindow = label.frameInWindow();
        // The text is taken to be centred vertically: in a label 100 high, text 60 high starts 20
        // below the label's top edge.
        const double top = inWindow.midY() - used.height / 2;
        // Search the text's area for a point whose character belongs to the link.
        const auto at = platform::core::Utf16::unitOffset(text.text(), text.text().find(shown));
        for (double y = 0; y < used.height; y += 2) {
            for (double x = 0; x < used.width; x += 2) {
                const auto index = platform::graphics::TextLayout::characterIndexAt(text, { { used.width, 0 } }, { x, y });
                // Both ends are left out, so the tap lands inside the link and not on its
                // brackets. For 《隐私政策》 at unit 3, six units long, the indexes 4 to 7 are accepted.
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
        // Read as raw bytes, so that two readings compare exactly; a file that can't be opened
        // gives an empty string.
        std::ifstream in(file, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    // A count and not a flag, so that a second run of the block would show.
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
    // The stored "1" is the mark of consent; after quitting, the same getter has no value at all.
    EXPECT_EQ(JOVLoginInfoTools::getUserAgreeTipsStatus(), Text("1"));
    EXPECT_EQ(blockRuns, 1);
    EXPECT_EQ(consent->superview(), nullptr);
    ASSERT_TRUE(ui.screenshotNamed("consent-after"));
}

// The whole-number division comes before the scaling, so each length loses its remainder first:
// 914 becomes 304, and 304 * 375 / 360 is about 316.67 points.
TEST_F(ConsentTest, ThePanelsAndTheirButtonsAreLaidOutByTheDesign)
{
    // Design pixels in points on the 375-point screen: whole thirds, then scaled from 360.
    const auto pt = [](int designPixels) { return (designPixels / 3) * 375.0 / 360; };
    auto consent = show();
    EXPECT_EQ(consent->frame(), Rect(0, 0, 375, 812));
    EXPECT_EQ(consent->backgroundColor(), Color::fromRGB(0x000000, 0.6));

    struct Panel {
        std::shared_ptr<View> view;
        int width;
        int height;
    };
    // The three panels are measured in one go, without tapping through to them, so each must have
    // its frame from the start and not only once it is shown.
    for (const auto& [panel, width, height] : { Panel { consent->baseTips1View, 914, 1450 }, Panel { consent->baseTips2View, 878, 588 },
             Panel { consent->baseTips3View, 878, 434 } }) {
        EXPECT_NEAR(panel->frame().width(), pt(width), 1e-9);
        EXPECT_NEAR(panel->frame().height(), pt(height), 1e-9);
        EXPECT_NEAR(panel->frame().midX(), 375.0 / 2, 1e-9);
        EXPECT_NEAR(panel->frame().midY(), 812.0 / 2, 1e-9);
        EXPECT_EQ(panel->layer().cornerRadius, 6);
        EXPECT_EQ(panel->backgroundColor(), Color::fromRGB(0xffffff));
    }

    // The blue button carries a border of its own colour only on the second and third panels.
    struct Row {
        View* panel;
        std::string title;
        int tag;
        bool blue;
        double left;
        double top;
        double width;
        double borderWidth;
    };
    // Each length is rounded down by itself: 304 - 2 * 50 = 204 thirds, or 212.5 points.
    // Converting 914 - 2 * 152 = 610 in one step would give 203 thirds and fail the comparison.
    const double wideButton = pt(914) - 2 * pt(152);
    // Tags start at 0 in each panel and follow the buttons' order, not their meaning: 0 agrees on
    // the first panel but refuses on the second. For the same rounding reason the second button's
    // top is converted as one sum: 1264 gives 421 thirds, while its parts would give 366 + 38 + 16
    // = 420.
    const Row rows[] = {
        { consent->baseTips1View.get(), "同意", 0, true, pt(152), pt(1100), wideButton, 0 },
        { consent->baseTips1View.get(), "不同意", 1, false, pt(152), pt(1100 + 114 + 50), wideButton, 1 },
        { consent->baseTips2View.get(), "仍不同意", 0, false, pt(60), pt(406), pt(348), 1 },
        { consent->baseTips2View.get(), "同意", 1, true, pt(470), pt(406), pt(348), 1 },
        { consent->baseTips3View.get(), "退出应用", 0, false, pt(60), pt(250), pt(348), 1 },
        { consent->baseTips3View.get(), "再次查看", 1, true, pt(470), pt(250), pt(348), 1 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        Button* found = nullptr;
        for (auto* button : ui.findAll<Button>(row.panel, false)) {
            // The whole title is compared, because 同意 is also part of 不同意 and 仍不同意. The search
            // stays within the row's panel, since 同意 stands on two of them.
            if (button->currentTitle() == row.title)
                found = button;
        }
        ASSERT_NE(found, nullptr);
        const Button& button = *found;
        EXPECT_EQ(button.tag(), row.tag);
        EXPECT_NEAR(button.frame().x(), row.left, 1e-9);
        EXPECT_NEAR(button.frame().y(), row.top, 1e-9);
        EXPECT_NEAR(button.frame().width(), row.width, 1e-9);
        EXPECT_NEAR(button.frame().height(), pt(114), 1e-9);
        EXPECT_EQ(button.layer().cornerRadius, 19);
        EXPECT_EQ(button.backgroundColor(), row.blue ? Color::fromRGB(0x2089FE) : Color::fromRGB(0xffffff));
        EXPECT_EQ(button.currentTitleColor(), row.blue ? Color::fromRGB(0xffffff) : Color::fromRGB(0x333333));
        EXPECT_EQ(button.titleFont().size, 14);
        EXPECT_EQ(button.layer().borderWidth, row.borderWidth);
        if (row.borderWidth > 0) {
            EXPECT_EQ(button.layer().borderColor, row.blue ? Color::fromRGB(0x2089FE) : Color::fromRGB(0xDDDDDD));
        }
    }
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
    // Declining only swaps panels; the consent itself stays on the window until the user agrees.
    EXPECT_EQ(consent->superview(), &ui.window());
    ASSERT_TRUE(ui.screenshotNamed("consent-ask-again"));
    ASSERT_TRUE(ui.tapText("仍不同意"));
    ASSERT_NE(ui.findText("亲，要不要再想想？"), nullptr);
    ASSERT_TRUE(ui.screenshotNamed("consent-quit"));
    ASSERT_TRUE(ui.tapText("再次查看"));
    // Reading again leads back to the first panel with its notice, so the second panel is reached
    // by declining once more.
    EXPECT_FALSE(consent->baseTips1View->isHidden());
    ASSERT_TRUE(ui.tapText("不同意"));
    // Agreeing on the second panel ends it as well.
    ASSERT_TRUE(ui.tapText("同意"));
    // Two refusals on the way have not run the block; only the agreement did, and just once.
    EXPECT_EQ(blockRuns, 1);
    EXPECT_EQ(JOVLoginInfoTools::getUserAgreeTipsStatus(), Text("1"));
}

TEST_F(ConsentTest, QuittingEndsTheAppAndStoresNothing)
{
    auto& defaults = platform::core::UserDefaults::current();
    // Puts a value of its own into the defaults, so that the file compared below has something in
    // it that a stray write could change.
    defaults.setString("kJOVUserAccountName", "player1");
    auto consent = show();
    ASSERT_TRUE(ui.tapText("不同意"));
    ASSERT_TRUE(ui.tapText("仍不同意"));
    // Read after both refusals and right before quitting, so the comparison covers just what the
    // quit itself would write.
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
    // Filling in the titles one after the other would fail the first case: the marker inside
    // 隐私%@政策 would swallow the agreement title, and the format's second marker would be left over.
    const Case cases[] = {
        // A title from the server that holds the format's own marker is shown as it is.
        { "隐私%@政策", "用户协议", "更新了《隐私%@政策》与《用户协议》，特向您" },
        { "隐私政策", "%@", "更新了《隐私政策》与《%@》，特向您" },
        // The privacy title inside the agreement title: each link is the first place of its own text.
        { "隐私", "隐私与服务", "更新了《隐私》与《隐私与服务》，特向您" },
    };
    for (const auto& [privacyTitle, agreementTitle, shown] : cases) {
        SCOPED_TRACE(shown);
        // Saved before the consent is made, so its notice has these titles as soon as it shows.
        JOVLoginInfoTools::saveJOVUserProtocolModel({ { "privacy_title", privacyTitle }, { "privacy_url", "https://box.example/p" },
            { "post_title", agreementTitle }, { "url", "https://box.example/a" } });
        auto consent = show();
        ASSERT_NE(ui.findTextContaining(shown), nullptr);
        for (const auto& [link, title, url] : { std::tuple { "《" + privacyTitle + "》", privacyTitle, "https://box.example/p" },
                 std::tuple { "《" + agreementTitle + "》", agreementTitle, "https://box.example/a" } }) {
            tapLink(*consent, link);
            auto* page = ui.find<JOVAgreeWKWebView>();
            ASSERT_NE(page, nullptr) << link;
            // The page's title is the bare one, without the brackets that belong to the notice's
            // link.
            EXPECT_EQ(page->titleLabel()->text(), title);
            EXPECT_EQ(page->wkWebview->url(), url);
            // Closing the page lets the next search find the page of the next link and not this
            // one.
            ASSERT_TRUE(ui.tap(*page->backButton()));
        }
        // Without this the consent of one case would still be on the window, and the text search
        // of the next could find the old notice.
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
    // Going back takes the page off the window and leaves the consent on its first panel, ready
    // for the other link.
    EXPECT_EQ(ui.find<JOVAgreeWKWebView>(), nullptr);
    EXPECT_FALSE(consent->baseTips1View->isHidden());

    tapLink(*consent, "《隐私政策》");
    page = ui.find<JOVAgreeWKWebView>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->wkWebview->url(), "https://box.example/privacy");
}

TEST_F(ConsentTest, BeforeTheAgreementsComeTheUsualTitlesShowAndALinkOpensTheServersPageOnceTheyDo)
{
    // Holding the reply keeps the consent in the state before the titles are known for as long as
    // the test needs it.
    env.server().setHoldsReplies("user/protocol", true);
    env.server().route("user/protocol", FakeReply::json({ { "code", 200 }, { "data", serverAgreements } }));
    auto consent = show();
    ASSERT_NE(ui.findTextContaining("更新了《隐私政策》与《用户注册协议》"), nullptr);
    // Nobody had asked for them: the consent did.
    EXPECT_EQ(env.server().requestsTo("user/protocol").size(), 1u);

    tapLink(*consent, "《用户注册协议》");
    // With no address to load yet, the tap opens nothing for now.
    EXPECT_EQ(ui.find<JOVAgreeWKWebView>(), nullptr);
    // The tap waits for the request on its way.
    EXPECT_EQ(env.server().requestsTo("user/protocol").size(), 1u);

    // This one reply has two effects: it rewrites the notice, and it opens the page for the link
    // tapped earlier. That page bears the server's title, not the 用户注册协议 that was tapped.
    env.server().deliverHeldReply("user/protocol", 0);
    ui.pump();
    EXPECT_NE(ui.findTextContaining("更新了《盒子隐私政策》与《盒子用户协议》"), nullptr);
    auto* page = ui.find<JOVAgreeWKWebView>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->titleLabel()->text(), "盒子用户协议");
    EXPECT_EQ(page->wkWebview->url(), "https://box.example/agreement");
    EXPECT_EQ(shownToast(ui), "");

    // The server's titles are links as well.
    ASSERT_TRUE(ui.tap(*page->backButton()));
    ASSERT_TRUE(ui.tapTextOrName("《盒子隐私政策》"));
    page = ui.find<JOVAgreeWKWebView>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->titleLabel()->text(), "盒子隐私政策");
    EXPECT_EQ(page->wkWebview->url(), "https://box.example/privacy");
}

TEST_F(ConsentTest, ALinkTappedWhenTheAgreementsCouldNotBeHadAsksAgainAndSaysSoWhenThatFails)
{
    env.server().route("user/protocol", FakeReply::transportFailure());
    auto consent = show();
    // Filling in the titles is no action of the user's: a failure says nothing.
    EXPECT_EQ(shownToast(ui), "");
    ASSERT_EQ(env.server().requestsTo("user/protocol").size(), 1u);

    tapLink(*consent, "《隐私政策》");
    // The first request has already failed, so there is none to wait for and the tap sends its
    // own. The count goes from 1 to 2, and to 3 with the next tap.
    EXPECT_EQ(env.server().requestsTo("user/protocol").size(), 2u);
    EXPECT_EQ(ui.find<JOVAgreeWKWebView>(), nullptr);
    // The same failure as before, but this time the user asked for something, so it is reported.
    EXPECT_EQ(shownToast(ui), "盒子开小差啦");
    ui.advance(1.1);

    env.server().route("user/protocol", FakeReply::json({ { "code", 200 }, { "data", serverAgreements } }));
    tapLink(*consent, "《隐私政策》");
    EXPECT_EQ(env.server().requestsTo("user/protocol").size(), 3u);
    auto* page = ui.find<JOVAgreeWKWebView>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->titleLabel()->text(), "盒子隐私政策");
    EXPECT_EQ(page->wkWebview->url(), "https://box.example/privacy");
    // The request made for the tap also puts the server's titles into the notice that is already
    // on screen.
    EXPECT_NE(ui.findTextContaining("更新了《盒子隐私政策》与《盒子用户协议》"), nullptr);
}

TEST_F(ConsentTest, TheAgreementPageShowsNoPanelsOpensNoWindowsAndClosesAfterAFailedLoad)
{
    auto consent = show();
    auto page = JOVAgreeWKWebView::initWithTitleStr("隐私政策", "https://box.example/privacy");
    ui.window().addSubview(page);
    ui.pump();
    auto& web = *page->wkWebview;
    // Overlays and top screen are noted before the page is provoked, so anything it puts up
    // afterwards shows as a difference.
    const auto overlays = ui.overlays();
    auto* screen = ui.topScreen();

    web.runJavaScriptAlert("已阅读");
    web.runJavaScriptConfirm("同意吗？");
    web.runJavaScriptPrompt("您的名字");
    web.simulateLinkNavigation("https://box.example/elsewhere", platform::web::LinkTarget::newWindow);
    // A failed load must leave the page in place without a message; the back button is then the
    // way out.
    ASSERT_TRUE(web.failLoad({ -1009, "offline" }));
    ui.pump();
    EXPECT_EQ(ui.topScreen(), screen);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(ui.overlays(), overlays);
    EXPECT_EQ(ui.findAll<platform::web::WebView>(nullptr, false).size(), 1u);
    // Still just the page's own first load: the link for a new window is not loaded in this view
    // instead, and the failed load is not tried again.
    EXPECT_EQ(web.loadedRequests().size(), 1u);

    ASSERT_TRUE(ui.tap(*page->backButton()));
    EXPECT_EQ(page->superview(), nullptr);
    EXPECT_EQ(consent->superview(), &ui.window());
    EXPECT_FALSE(consent->baseTips1View->isHidden());
}

TEST_F(ConsentTest, TheAgreementPageFitsBothDeviceKindsAndAllowsItsLinks)
{
    auto page = JOVAgreeWKWebView::initWithTitleStr("隐私政策", "https://box.example/privacy");
    ui.window().addSubview(page);
    ui.pump();
    // The title bar is 43 design points, scaled to about 44.79 on a screen 375 wide. The web view
    // starts below it and the 44 points at the screen's top, at about 88.79, and ends 30 above the
    // bottom, at 782.
    const double bar = 43 * 375.0 / 360;
    EXPECT_NEAR(page->wkWebview->frame().y(), 44 + bar, 1e-9);
    EXPECT_NEAR(page->wkWebview->frame().maxY(), 812 - 30, 1e-9);
    EXPECT_NEAR(page->titleLabel()->frame().width(), 0.8 * 375, 1e-9);
    EXPECT_NEAR(page->titleLabel()->frame().midX(), 375.0 / 2, 1e-9);
    const auto decision = page->wkWebview->simulateLinkNavigation("https://box.example/privacy#part2");
    ASSERT_TRUE(decision);
    EXPECT_TRUE(decision->isAllowed());

    // The profile changes before the second driver boots, so that its window is built with the
    // other screen's measures: 20 points at the top instead of 44, and nothing kept free at the
    // bottom.
    env.environment().device->setProfile(platform::core::DeviceProfile::classic());
    UiDriver classic(env);
    classic.boot(std::make_shared<ViewController>());
    auto small = JOVAgreeWKWebView::initWithTitleStr("隐私政策", "not an address");
    classic.window().addSubview(small);
    classic.pump();
    EXPECT_NEAR(small->wkWebview->frame().y(), 20 + bar, 1e-9);
    EXPECT_NEAR(small->wkWebview->frame().maxY(), 667, 1e-9);
    // Text that is no address leads to no request, yet the page is laid out in full, as the frames
    // above show.
    EXPECT_TRUE(small->wkWebview->loadedRequests().empty());
}
