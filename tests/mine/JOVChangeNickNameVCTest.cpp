/*
 * Checks the page that changes the nickname: the 24-unit limit while typing, the names it refuses,
 * what it sends, and when it goes back. Each test calls `open`, which pushes the page over a plain
 * root, so a closed page shows as a change of the stack's top or size. Most of the flow runs on a
 * fake server and a clock moved by hand; one test swaps in a real HTTP transport to see what
 * happens when the connection drops. After a success the page toasts, fetches the user record and
 * goes back one second later. After a lost answer that same record decides between closing and
 * telling the failure.
 */
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/TransportFailureReply.h"
#include "foundation/ui/JOVToolClass.h"
#include "foundation/ui/Utf16Text.h"
#include "mine/JOVChangeNickNameVC.h"
#include "platform/graphics/Image.h"
#include "platform/net/CurlTransport.h"
#include "platform/testing/DroppingServer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"
#include "tests/mine/MineScreenTest.h"
#include "tests/support/LostAnswers.h"

using namespace platform::ui;
using namespace mine_test;
using platform::testing::FakeReply;

namespace {

const nlohmann::json nicknameUser = { { "account", "wanjia2024" }, { "nickname", "逍遥玩家" }, { "qq", "" } };

class NicknameTest : public MineScreenTest {
protected:
    // The screen pushed over a plain root, with `user` as the stored record (none when null).
    JOVChangeNickNameVC& open(const nlohmann::json& user = nicknameUser)
    {
        logIn();
        if (!user.is_null())
            JOVLoginInfoTools::saveUserInfo(user);
        // The plain root gives the page something to go back to: two controllers while the page is
        // open, one after it has closed.
        stack = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        ui.boot(stack);
        screen = std::make_shared<JOVChangeNickNameVC>();
        stack->pushViewController(screen, false);
        ui.pump();
        return *screen;
    }

    // A missing image gives an empty name, so a comparison fails with a readable message instead
    // of following a null pointer.
    std::string iconName() const { return screen->iconImgView->image() ? screen->iconImgView->image()->name() : std::string(); }

    // State and colour are checked together, because the page sets both and a button could be
    // enabled while still painted as off.
    bool buttonLooksOn() const
    {
        return screen->confirmBtn->isEnabled() && screen->confirmBtn->backgroundColor() == JOVToolClass::getColorWithHexString("#2089FE", 1);
    }

    std::shared_ptr<JOVChangeNickNameVC> screen;
};

} // namespace

TEST_F(NicknameTest, OpensWithTheStoredNameTheFilledIconAndAnEnabledBlueButton)
{
    auto& page = open();
    EXPECT_NE(ui.findText("修改昵称"), nullptr);
    EXPECT_NE(ui.findText("昵称为1-24字符"), nullptr);
    EXPECT_EQ(page.textField->text(), "逍遥玩家");
    EXPECT_EQ(page.textField->placeholder(), "请输入昵称");
    EXPECT_EQ(page.textField->clearButtonMode(), TextFieldViewMode::whileEditing);
    EXPECT_EQ(iconName(), "loading_input_btn_account_s");
    EXPECT_TRUE(buttonLooksOn());
    EXPECT_EQ(page.confirmBtn->currentTitle(), "确定");
}

TEST_F(NicknameTest, EditsCutTo24UnitsWithoutSplittingACharacterAndSetIconAndButton)
{
    auto& page = open();
    ASSERT_TRUE(ui.clear(*page.textField));
    // Clearing counts as an edit like typing does: icon, enabled state and colour follow the text
    // in both directions.
    EXPECT_EQ(iconName(), "loading_input_btn_account_n");
    EXPECT_FALSE(page.confirmBtn->isEnabled());
    EXPECT_EQ(page.confirmBtn->backgroundColor(), JOVToolClass::getColorWithHexString("#3C93FF", 0.46));
    ASSERT_TRUE(ui.type(*page.textField, "a"));
    EXPECT_EQ(iconName(), "loading_input_btn_account_s");
    EXPECT_TRUE(buttonLooksOn());

    // A 25th unit goes.
    ASSERT_TRUE(ui.type(*page.textField, std::string(23, 'b') + "c"));
    EXPECT_EQ(page.textField->text(), "a" + std::string(23, 'b'));

    // An emoji that would straddle the limit goes whole.
    ASSERT_TRUE(ui.clear(*page.textField));
    // The emoji takes two UTF-16 units, so 23 + 2 makes 25. A plain cut at 24 would leave half a
    // surrogate pair; dropping the whole emoji leaves 23.
    ASSERT_TRUE(ui.type(*page.textField, std::string(23, 'x') + "😀"));
    EXPECT_EQ(page.textField->text(), std::string(23, 'x'));
    EXPECT_EQ(Utf16Text::length(page.textField->text()), 23u);
}

TEST_F(NicknameTest, AnUnchangedNameGoesBackWithNothingSentAndAnEmptyOneOnlyToasts)
{
    auto& page = open();
    page.clickConfirmBtn();
    // Half a second is shorter than the one-second wait after a success, so this shows that an
    // unchanged name goes back without that wait.
    ui.advance(0.5);
    EXPECT_EQ(stack->topViewController(), stack->viewControllers().front().get());
    EXPECT_EQ(requestsTo(JOVChangeNickNameVC::updatePath), 0u);

    // The button is off for an empty field; confirming anyway says the rule and stays.
    auto& again = open();
    // The handler is called directly, as a tap would not get through a disabled button. This
    // reaches the check that the handler makes for itself.
    again.textField->setText("");
    again.clickConfirmBtn();
    EXPECT_EQ(toast(), "昵称为1-24字符");
    EXPECT_EQ(stack->topViewController(), screen.get());
    EXPECT_EQ(requestsTo(JOVChangeNickNameVC::updatePath), 0u);
}

TEST_F(NicknameTest, ASuccessToastsRefreshesTheRecordAndGoesBackASecondLater)
{
    env.server().route(JOVChangeNickNameVC::updatePath, FakeReply::json(reply(200, {}, "修改成功")));
    env.server().route(RequestHttpEngine::userInfoPath, FakeReply::json(reply(200, { { "nickname", "新名字" } })));
    auto& page = open();
    ASSERT_TRUE(ui.clear(*page.textField));
    ASSERT_TRUE(ui.type(*page.textField, "新名字"));
    ASSERT_TRUE(ui.tap(*page.confirmBtn));
    ui.pump();
    const auto* sent = env.server().lastRequestTo(JOVChangeNickNameVC::updatePath);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->field("nickname"), "新名字");
    EXPECT_EQ(sent->field("code_type"), "nickname");
    // The toast is the page's own text and not the server's "修改成功", unlike the wording of a
    // refusal, which is the server's.
    EXPECT_EQ(toast(), "昵称修改成功");
    EXPECT_EQ(requestsTo(RequestHttpEngine::userInfoPath), 1u);
    EXPECT_EQ(JOVLoginInfoTools::getUserInformation()->nickname.str(), "新名字");

    // The page is still on top at 0.9 seconds and gone at 1.1, which places the close at about one
    // second.
    ui.advance(0.9);
    EXPECT_EQ(stack->topViewController(), screen.get());
    ui.advance(0.2);
    EXPECT_NE(stack->topViewController(), screen.get());
    EXPECT_EQ(stack->viewControllers().size(), 1u);
}

TEST_F(NicknameTest, TheDelayedCloseDoesNothingOnceThePageWasLeft)
{
    env.server().route(JOVChangeNickNameVC::updatePath, FakeReply::json(reply(200)));
    env.server().route(RequestHttpEngine::userInfoPath, FakeReply::json(reply(200, nicknameUser)));
    auto& page = open();
    page.textField->setText("别的名字");
    page.clickConfirmBtn();
    // The success has now been handled and its close is waiting. The page is popped before that
    // second is over, so the close finds another controller on top; popping whatever is there
    // would remove `other`.
    ui.pump();
    stack->popViewController(false);
    // Something else now on top must stay there.
    auto other = std::make_shared<ViewController>();
    stack->pushViewController(other, false);
    ui.advance(1.5);
    EXPECT_EQ(stack->topViewController(), other.get());
    EXPECT_EQ(stack->viewControllers().size(), 2u);
}

TEST_F(NicknameTest, AFailureShowsTheServersMessageAndKeepsTheText)
{
    struct Case {
        const char* name;
        FakeReply answer;
        const char* shown;
    };
    const Case cases[] = {
        { "a refusal", FakeReply::json(reply(0, {}, "昵称包含敏感词")), "昵称包含敏感词" },
        { "no message", FakeReply::json({ { "code", 0 }, { "msg", nullptr } }), JOVBaseTipsView::defaultTitle },
        { "a transport failure", FakeReply::transportFailure(), "盒子开小差啦" },
    };
    auto& page = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.server().route(JOVChangeNickNameVC::updatePath, c.answer);
        // One page serves all three cases, so the text is set again for each and no case leans on
        // what the one before it left.
        page.textField->setText("坏名字");
        page.clickConfirmBtn();
        ui.pump();
        EXPECT_EQ(toast(), c.shown);
        // 1.5 seconds is past the moment when a success would have gone back, so a page still on
        // top means no close was set going.
        ui.advance(1.5);
        EXPECT_EQ(stack->topViewController(), screen.get());
        EXPECT_EQ(page.textField->text(), "坏名字");
    }
    EXPECT_EQ(requestsTo(RequestHttpEngine::userInfoPath), 1u) << "only a lost answer asks whether the name changed";
}

TEST_F(NicknameTest, WithoutAUserRecordTheFieldStartsEmptyAndANameIsStillSent)
{
    env.server().route(JOVChangeNickNameVC::updatePath, FakeReply::json(reply(1002, {}, "请先登录")));
    // A null pointer becomes a JSON null, and `open` then stores no record at all.
    auto& page = open(nullptr);
    EXPECT_EQ(page.textField->text(), "");
    ASSERT_TRUE(ui.type(*page.textField, "新人"));
    ASSERT_TRUE(ui.tap(*page.confirmBtn));
    ui.pump();
    EXPECT_EQ(requestsTo(JOVChangeNickNameVC::updatePath), 1u);
    EXPECT_EQ(toast(), "请先登录");
}

// Blanks alone (spaces, full-width or no-break ones) would make a name no one can see.
TEST_F(NicknameTest, ANameOfBlanksOnlyIsRefusedAndOneWithAVisibleCharacterIsSent)
{
    env.server().route(JOVChangeNickNameVC::updatePath, FakeReply::json(reply(200, {}, "修改成功")));
    auto& page = open();
    for (const char* blanks : { " ", "      ", "\u3000\u3000", " \u00A0 " }) {
        SCOPED_TRACE(blanks);
        ASSERT_TRUE(ui.clear(*page.textField));
        ASSERT_TRUE(ui.type(*page.textField, blanks));
        // The tap gets through, so blanks do count as text for the button. They are stopped when
        // confirmed, with a different message from the one for an empty field.
        ASSERT_TRUE(ui.tap(*page.confirmBtn));
        EXPECT_EQ(toast(), "请输入昵称");
        EXPECT_EQ(stack->topViewController(), screen.get());
        // The toast gets time to go, so that the next round reads its own and not this one's.
        ui.advance(1.5);
    }
    EXPECT_EQ(requestsTo(JOVChangeNickNameVC::updatePath), 0u);

    ASSERT_TRUE(ui.clear(*page.textField));
    // One visible character is enough, and the name is sent just as typed, with its outer and
    // inner blanks kept.
    ASSERT_TRUE(ui.type(*page.textField, " 小 明 "));
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.tap(*page.confirmBtn));
    ASSERT_TRUE(ui.tap(*page.confirmBtn));
    ASSERT_EQ(requestsTo(JOVChangeNickNameVC::updatePath), 1u) << "a second tap while the change is out sends nothing";
    EXPECT_EQ(env.server().lastRequestTo(JOVChangeNickNameVC::updatePath)->field("nickname"), " 小 明 ");
}

// Over real HTTP: a server that reads the change and drops the line gets it once, and the user hears
// of the failure, with the name kept for another try.
TEST_F(NicknameTest, AChangeWhoseConnectionDropsReachesTheServerOnceAndShowsTheTransportFailure)
{
    // The server drops the connection for the change path and answers others. Base address and
    // transport are set before the page opens, so that the page's requests go to it.
    platform::testing::DroppingServer server(std::string("/app/") + JOVChangeNickNameVC::updatePath);
    env.setBundleSettings({ { "VAROBASEURL", server.baseURL() } });
    env.environment().transport = std::make_shared<platform::net::CurlTransport>(env.environment().runLoop);
    auto& page = open();
    // Kept connections for the change to go out on, as after the screens before it.
    RequestHttpEngine::requestForkUserUserInfo();
    // libcurl may by itself resend a request when a reused connection closes before any answer has
    // come. A change sent on a fresh connection would not show that, so two requests go first to
    // leave connections open.
    RequestHttpEngine::requestForkUserUserInfo();
    ASSERT_TRUE(env.runUntil([&] { return server.answers() >= 2; }));
    ui.pump();

    ASSERT_TRUE(ui.clear(*page.textField));
    ASSERT_TRUE(ui.type(*page.textField, "新的名字"));
    ASSERT_TRUE(ui.tap(*page.confirmBtn));
    // Real HTTP takes real time, so the test runs until the toast appears instead of pumping once.
    ASSERT_TRUE(env.runUntil([&] { return toast() == TransportFailureReply::message; }));
    EXPECT_EQ(server.drops(), 1);
    EXPECT_EQ(stack->topViewController(), screen.get());
    EXPECT_EQ(page.textField->text(), "新的名字");
    // The environment lets go of its transport while `server`, destroyed at the end of this scope,
    // still exists.
    env.environment().transport.reset();
}

// The server changes the name and its answer goes missing: the user record asked for next says
// whether it did. Until it is in, "确定" sends nothing and nothing is said. A record with the new
// name closes the page as the answer would have ("昵称修改成功", back a second later); one without it
// tells the lost answer, and the page stays with the text for another try.
TEST_F(NicknameTest, AChangeWhoseAnswerWasLostClosesWithTheNewNameWhenTheRecordShowsIt)
{
    for (const auto& lost : lostAnswers()) {
        for (const bool changed : { true, false }) {
            SCOPED_TRACE(lost.what + (changed ? ", changed" : ", not changed"));
            // Each round starts from a copy with the old name, so a change made by the handler in
            // one round does not show in the next.
            nlohmann::json record = nicknameUser;
            env.server().route(JOVChangeNickNameVC::updatePath, [&](const platform::testing::FakeRequest& request) {
                if (changed)
                    record["nickname"] = request.field("nickname");
                return lost.reply;
            });
            env.server().route(RequestHttpEngine::userInfoPath, [&](const platform::testing::FakeRequest&) { return FakeReply::json(reply(200, record)); });
            auto& page = open();
            ASSERT_TRUE(ui.clear(*page.textField));
            ASSERT_TRUE(ui.type(*page.textField, "云中君"));
            // The counts below begin with this round's first tap on the button.
            env.server().clearRequests();
            env.server().setHoldsReplies(true);
            ASSERT_TRUE(ui.tap(*page.confirmBtn));
            // The change is answered with the lost reply while holding stays on, so the request
            // for the user record that follows is held in turn.
            env.server().deliverHeldReply(JOVChangeNickNameVC::updatePath, 0);
            ui.pump();
            EXPECT_EQ(toast(), "") << "nothing is told before the record";
            ASSERT_EQ(env.server().heldReplyCount(RequestHttpEngine::userInfoPath), 1u);
            // The tap itself is taken, as the button stays enabled; it is the pending question
            // about the record that keeps a second change from going out.
            ASSERT_TRUE(ui.tap(*page.confirmBtn));
            EXPECT_EQ(requestsTo(JOVChangeNickNameVC::updatePath), 1u) << "nothing more goes before the record";

            env.server().setHoldsReplies(false);
            env.server().deliverHeldReply(RequestHttpEngine::userInfoPath, 0);
            ui.pump();
            // The stored record follows the server in both outcomes, even though the change itself
            // was never confirmed by its own answer.
            EXPECT_EQ(JOVLoginInfoTools::getUserInformation()->nickname.str(), changed ? "云中君" : "逍遥玩家");
            if (changed) {
                EXPECT_EQ(toast(), "昵称修改成功");
                ui.advance(1.1);
                EXPECT_EQ(stack->viewControllers().size(), 1u) << "the page closed";
            } else {
                EXPECT_EQ(toast(), lost.toast);
                ui.advance(1.1);
                EXPECT_EQ(stack->topViewController(), screen.get());
                EXPECT_EQ(page.textField->text(), "云中君");
                ASSERT_TRUE(ui.tap(*page.confirmBtn));
                EXPECT_EQ(requestsTo(JOVChangeNickNameVC::updatePath), 2u) << "the user may try again";
            }
            // This lets the second try and the toasts run out while `record` still exists, as the
            // handlers hold it by reference.
            ui.advance(1.5);
        }
    }
}
