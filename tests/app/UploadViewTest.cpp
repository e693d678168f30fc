#include "app/JOVBaseUploadView.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "platform/core/Application.h"
#include "platform/testing/UiDriver.h"
#include "tests/support/AppTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using platform::core::Application;
using platform::testing::EnvironmentTest;
using platform::testing::UiDriver;

namespace {

class UploadViewTest : public AppTest {
protected:
    std::shared_ptr<JOVBaseUploadView> show()
    {
        if (!booted) {
            ui.boot(std::make_shared<ViewController>());
            booted = true;
        }
        auto prompt = View::make<JOVBaseUploadView>();
        ui.window().addSubview(prompt);
        ui.pump();
        return prompt;
    }

    std::vector<std::string> opened() const
    {
        std::vector<std::string> urls;
        for (const auto& request : Application::current().openedURLs())
            urls.push_back(request.url);
        return urls;
    }

    bool booted { false };
    UiDriver ui { env };
};

} // namespace

TEST_F(UploadViewTest, TheCloseButtonShowsUnlessTheUpdateIsForced)
{
    auto prompt = show();
    ASSERT_TRUE(prompt->closeButton());
    ASSERT_TRUE(ui.tap(*prompt->closeButton()));
    EXPECT_EQ(prompt->superview(), nullptr);

    JOVLoginInfoTools::saveIndexAppInfo({ { "ios_app_download", "https://apps.example.com/app/id123" } });
    JOVLoginInfoTools::savekGameGetModel({ { "forced_update", "1" } });
    auto forced = show();
    EXPECT_FALSE(forced->closeButton());
    // Taps on the dimmed area do not close it; the update button does, after handing over the link.
    ui.window().sendTap({ 5, 5 });
    EXPECT_NE(forced->superview(), nullptr);
    ASSERT_TRUE(ui.tapText("立即更新"));
    EXPECT_THAT(opened(), ::testing::ElementsAre("https://apps.example.com/app/id123"));
    EXPECT_EQ(forced->superview(), nullptr);
}

TEST_F(UploadViewTest, TheCloseButtonTakesTapsWhereTheTitleOverlapsIt)
{
    auto prompt = show();
    ASSERT_TRUE(prompt->closeButton());
    const Rect close = prompt->closeButton()->frameInWindow();
    const Point corner { close.maxX() - 2, close.maxY() - 2 };
    // The title starts 84 design pixels below the card's top, inside the close button's 120.
    auto* title = ui.findTextContaining("发现新版本");
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->frameInWindow().contains(corner));
    ASSERT_TRUE(ui.window().sendTap(corner));
    EXPECT_EQ(prompt->superview(), nullptr);
}

TEST_F(UploadViewTest, NotesAreTheRemarkOrTheTwoDefaultLines)
{
    auto plain = show();
    EXPECT_EQ(plain->textView->text(), "1、给您带来更好的游戏体验~\n2、界面优化及其他细节调整");
    EXPECT_FALSE(plain->textView->isEditable());
    JOVLoginInfoTools::saveIndexAppInfo({ { "remark", "修复了已知问题" } });
    EXPECT_EQ(show()->textView->text(), "修复了已知问题");
}

TEST_F(UploadViewTest, TheCardIsItsDesignSizeOnAWideScreen)
{
    // Over a white screen, so that the picture shows the dimming.
    auto page = std::make_shared<ViewController>();
    ui.boot(page);
    page->view()->setBackgroundColor(Color::white());
    booted = true;
    auto prompt = show();
    EXPECT_NEAR(prompt->card()->frame().width(), 258 * 375.0 / 360, 1e-9);
    EXPECT_NEAR(prompt->card()->frame().height(), 321 * 375.0 / 360, 1e-9);
    EXPECT_NEAR(prompt->card()->frame().midX(), 375.0 / 2, 1e-9);
    ASSERT_TRUE(ui.screenshotNamed("update-prompt"));
}

TEST_F(UploadViewTest, TheUpdateButtonOpensTheLinkByKindAndCloses)
{
    struct Case {
        std::string link;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        { "https://dl.example.com/app/manifest.plist", { "itms-services://?action=download-manifest&url=https://dl.example.com/app/manifest.plist" } },
        { "https://apps.example.com/app/id123", { "https://apps.example.com/app/id123" } },
        { "https://dl.example.com/带空格 的.plist", {} },
    };
    for (const auto& [link, expected] : cases) {
        const auto before = opened().size();
        JOVLoginInfoTools::saveIndexAppInfo({ { "ios_app_download", link } });
        auto prompt = show();
        ASSERT_TRUE(ui.tapText("立即更新"));
        const auto all = opened();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), expected) << link;
        EXPECT_EQ(prompt->superview(), nullptr);
    }
}

TEST_F(UploadViewTest, NoLinkToastsAndCloses)
{
    auto prompt = show();
    ASSERT_TRUE(ui.tapText("立即更新"));
    EXPECT_NE(ui.findText("更新链接出问题了，请稍后再试~"), nullptr);
    EXPECT_EQ(prompt->superview(), nullptr);
    EXPECT_TRUE(opened().empty());
}
