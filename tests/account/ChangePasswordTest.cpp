/*
 * Exercises the password page from its local checks to the login that a change leaves behind. The
 * fixture logs a user in, pushes the page over the settings and answers through a fake server. A
 * confirmed change replaces the stored token and closes the page a second later; an answer without
 * a usable token makes the page ask for the user record under the old token, to learn whether the
 * session still lives. The later cases hold replies back and deliver them in a chosen order,
 * because which login is stored when an answer arrives decides what may be done with it.
 */
#include "account/JOVChangePWDVC.h"
#include "account/JOVLoginVC.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVToolClass.h"
#include "mine/JOVAccountSettingVC.h"
#include "platform/core/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "tests/support/AppTest.h"
#include "tests/support/DoubleTap.h"
#include "tests/support/LostAnswers.h"
#include "tests/support/ShownToast.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using platform::testing::FakeReply;

namespace {

// A logged-in user on the account settings, the password page pushed over them.
class ChangePasswordTest : public AppTest {
protected:
    // The stored login has eight fields, among them password and is_register. A confirmed change
    // writes back six, so these two show later whether the record was rewritten or left alone.
    ChangePasswordTest()
    {
        JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk-old" }, { "user_id", "10001" }, { "account", "wanjia2024" },
            { "balance", "12.5" }, { "head_img", "http://pictures.test/a.png" }, { "nickname", "逍遥玩家" }, { "password", "game1234" },
            { "is_register", "0" } });
        env.server().route("user/userinfo", FakeReply::json({ { "code", 200 }, { "msg", "成功" }, { "data", nlohmann::json::object() } }));
        env.server().route("user/get_protocol", FakeReply::json({ { "code", 200 }, { "msg", "成功" }, { "data", nlohmann::json::object() } }));
        settings = std::make_shared<JOVAccountSettingVC>();
        stack = std::make_shared<NavigationController>(settings);
        ui.boot(stack);
        page = std::make_shared<JOVChangePWDVC>();
        stack->pushViewController(page, false);
        ui.pump();
    }

    // Sets the reply to the change itself; it stays in force until the path is routed again.
    void answer(const nlohmann::json& reply) { env.server().route("user/user_update_data", FakeReply::json(reply)); }

    // Fields with text are cleared first, as typing appends. An empty argument leaves its field
    // empty, which is how a case gets a form that is not filled in.
    void fill(const std::string& oldPassword, const std::string& first, const std::string& second)
    {
        for (auto* field : { page->oldPWDTF.get(), page->firstPWDTF.get(), page->secondPWDTF.get() }) {
            if (!field->text().empty()) {
                ASSERT_TRUE(ui.clear(*field));
            }
        }
        if (!oldPassword.empty()) {
            ASSERT_TRUE(ui.type(*page->oldPWDTF, oldPassword));
        }
        if (!first.empty()) {
            ASSERT_TRUE(ui.type(*page->firstPWDTF, first));
        }
        if (!second.empty()) {
            ASSERT_TRUE(ui.type(*page->secondPWDTF, second));
        }
    }

    std::string toast() { return shownToast(ui); }
    std::vector<std::string> toasts() { return shownToasts(ui); }

    std::shared_ptr<JOVAccountSettingVC> settings;
    std::shared_ptr<NavigationController> stack;
    std::shared_ptr<JOVChangePWDVC> page;
    platform::testing::UiDriver ui { env };
};

} // namespace

// The button looks at whether all three fields hold text, not at what they hold: a and b differ
// and are too short, yet they enable it. The icons change row by row.
TEST_F(ChangePasswordTest, TheButtonWantsAllThreeTextsAndEachRowsIconFollowsItsText)
{
    EXPECT_EQ(page->bTitleLab->text(), "修改密码");
    EXPECT_NE(ui.findText("原密码"), nullptr);
    EXPECT_NE(ui.findText("新密码(6-15位字母或数字组合)"), nullptr);
    EXPECT_NE(ui.findText("再次输入确认密码"), nullptr);
    EXPECT_FALSE(page->submitBtn->isEnabled());
    EXPECT_EQ(page->submitBtn->backgroundColor(), JOVToolClass::getColorWithHexString("#3C93FF", 0.46));

    ASSERT_TRUE(ui.type(*page->oldPWDTF, "game1234"));
    ASSERT_TRUE(ui.type(*page->firstPWDTF, "a"));
    EXPECT_FALSE(page->submitBtn->isEnabled());
    // The _s picture belongs to a row with text and the _n picture to an empty one.
    EXPECT_EQ(page->imgViewMutArr[0]->image()->name(), "set_input_ico_password_s");
    EXPECT_EQ(page->imgViewMutArr[2]->image()->name(), "set_input_ico_password_n");
    ASSERT_TRUE(ui.type(*page->secondPWDTF, "b"));
    EXPECT_TRUE(page->submitBtn->isEnabled());
    EXPECT_EQ(page->submitBtn->backgroundColor(), JOVToolClass::getColorWithHexString("#2089FE", 1));
    ASSERT_TRUE(ui.screenshotNamed("change-password"));

    ASSERT_TRUE(ui.clear(*page->oldPWDTF));
    EXPECT_FALSE(page->submitBtn->isEnabled());
    EXPECT_EQ(page->imgViewMutArr[0]->image()->name(), "set_input_ico_password_n");
}

// Each button switches the hiding of one field and must leave the other two alone. Its selected
// state stands for hidden text, so it is off once the text shows.
TEST_F(ChangePasswordTest, EachEyeShowsOnlyItsOwnRow)
{
    for (const auto* field : { page->oldPWDTF.get(), page->firstPWDTF.get(), page->secondPWDTF.get() })
        EXPECT_TRUE(field->isSecureTextEntry());
    ASSERT_TRUE(ui.tap(*page->eyeBtnArr[1]));
    EXPECT_TRUE(page->oldPWDTF->isSecureTextEntry());
    EXPECT_FALSE(page->firstPWDTF->isSecureTextEntry());
    EXPECT_TRUE(page->secondPWDTF->isSecureTextEntry());
    EXPECT_FALSE(page->eyeBtnArr[1]->isSelected());
    ASSERT_TRUE(ui.tap(*page->eyeBtnArr[2]));
    EXPECT_FALSE(page->secondPWDTF->isSecureTextEntry());
    // A second tap hides the row again, while the third row, opened in between, stays readable.
    ASSERT_TRUE(ui.tap(*page->eyeBtnArr[1]));
    EXPECT_TRUE(page->firstPWDTF->isSecureTextEntry());
    EXPECT_FALSE(page->secondPWDTF->isSecureTextEntry());
}

// The old password is checked first, then the form of the new one, then whether both entries
// agree. The rows step through a new password of 5 characters, one of 17, an underscore and
// Chinese characters; the last pair differs only in the case of the d.
TEST_F(ChangePasswordTest, TheChecksRefuseInOrderAndSendNothing)
{
    const struct {
        const char* oldPassword;
        const char* first;
        const char* second;
        const char* message;
    } cases[] = {
        // The button wants three texts; the old one's check reads the field, cleared here afterwards.
        { "", "abc123", "abc123", "原密码错误" },
        { "game1234", "abc12", "abc12", "密码由6-15位字母或数字组合" },
        { "game1234", "abc12345678901234", "abc12345678901234", "密码由6-15位字母或数字组合" },
        { "game1234", "abc_123", "abc_123", "密码由6-15位字母或数字组合" },
        { "game1234", "密码abc123", "密码abc123", "密码由6-15位字母或数字组合" },
        { "game1234", "abcD123", "abcd123", "两次输入的密码不一致" },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.message);
        fill(*each.oldPassword ? each.oldPassword : "x", each.first, each.second);
        // The text was typed to enable the button. Setting the field from code empties it while
        // the button stays enabled, so the tap gets through to the check of the old password.
        if (!*each.oldPassword)
            page->oldPWDTF->setText("");
        ASSERT_TRUE(ui.tap(*page->submitBtn));
        EXPECT_EQ(toast(), each.message);
        ui.advance(1.5);
    }
    // One count for all rows: a local refusal must not reach the server.
    EXPECT_TRUE(env.server().requestsTo("user/user_update_data").empty());
}

// The change goes out under the old token, and the login stored afterwards holds the new one with
// five fields carried over. The request for the user record follows the storing, which its token
// proves.
TEST_F(ChangePasswordTest, ASuccessStoresTheSixFieldsWithTheNewTokenAndClosesASecondLater)
{
    answer({ { "code", 200 }, { "msg", "修改成功" }, { "data", { { "token", "tk-new" } } } });
    fill("game1234", "newpass99", "newpass99");
    ASSERT_TRUE(ui.tap(*page->submitBtn));
    const auto* sent = env.server().lastRequestTo("user/user_update_data");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->field("password"), "newpass99");
    EXPECT_EQ(sent->field("old_password"), "game1234");
    EXPECT_EQ(sent->field("code_type"), "pwd");
    EXPECT_EQ(sent->field("token"), "tk-old");
    EXPECT_EQ(toast(), "密码修改成功");

    // Reads the stored text itself and compares it whole, so a field too many fails as well as one
    // too few: password and is_register must be gone.
    const auto stored = JOVLoginInfoTools::convertJsonStringToNSDictionary(
        platform::core::UserDefaults::current().stringForKey("kRURAVOAccountLoginInfo").value_or(""));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, (nlohmann::json { { "account", "wanjia2024" }, { "balance", "12.5" }, { "head_img", "http://pictures.test/a.png" },
                           { "nickname", "逍遥玩家" }, { "user_id", "10001" }, { "token", "tk-new" } }));
    EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken().str(), "tk-new");
    EXPECT_TRUE(JOVLoginInfoTools::isLoggedIn());
    ASSERT_EQ(env.server().requestsTo("user/userinfo").size(), 1u);
    EXPECT_EQ(env.server().lastRequestTo("user/userinfo")->field("token"), "tk-new") << "later requests carry the new token";

    // The two steps add up to 1.1 seconds and so enclose the moment of closing, one second after
    // the success.
    ui.advance(0.9);
    EXPECT_EQ(stack->topViewController(), page.get()) << "still open within the second";
    ui.advance(0.2);
    EXPECT_EQ(stack->topViewController(), settings.get());
}

// A success that brings no new token confirms nothing: storing an empty one would log the user out
// without a word, so the current login stays and the page says so.
TEST_F(ChangePasswordTest, ASuccessWithoutANewTokenKeepsTheCurrentLoginAndSaysTheChangeWasNotConfirmed)
{
    // None of these seven bodies has a non-empty text under token inside an object: an array, a
    // bare text, an empty object, and a token that is null, empty, an object or a boolean.
    const nlohmann::json data[] = { nlohmann::json::array({ "tk-new" }), "tk-new", nlohmann::json::object(), { { "token", nullptr } },
        { { "token", "" } }, { { "token", { { "value", "tk-new" } } } }, { { "token", true } } };
    // Filled once for all rows, since the page keeps its texts when a change is not confirmed.
    fill("game1234", "newpass99", "newpass99");
    for (const auto& item : data) {
        SCOPED_TRACE(item.dump());
        answer({ { "code", 200 }, { "msg", "修改成功" }, { "data", item } });
        ASSERT_TRUE(ui.tap(*page->submitBtn));
        EXPECT_EQ(toast(), JOVChangePWDVC::unconfirmedMessage);
        EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken().str(), "tk-old");
        // A rewrite after a success drops the password, so finding it here means that no new login
        // was stored.
        EXPECT_EQ(JOVLoginInfoTools::getUserLoginInfo()->password.str(), "game1234") << "the stored record is untouched";
        // Twice the delay of the close after a success, so a close set off by mistake would show.
        ui.advance(2);
        EXPECT_EQ(stack->topViewController(), page.get());
    }
    // Whether the server ended the session with the change is asked each time; it still lives here.
    EXPECT_EQ(env.server().requestsTo("user/userinfo").size(), std::size(data));
    EXPECT_EQ(env.server().lastRequestTo("user/userinfo")->field("token"), "tk-old");
}

// A second request would still name game1234 as the old password after the first had changed it.
// One request, one new token and the normal close show that the second tap changed nothing.
TEST_F(ChangePasswordTest, ADoubleTapSendsOneChangeAndTheUserStaysLoggedIn)
{
    answer({ { "code", 200 }, { "msg", "修改成功" }, { "data", { { "token", "tk-new" } } } });
    fill("game1234", "newpass99", "newpass99");
    EXPECT_EQ(requestsOfADoubleTap(env, "user/user_update_data", [&] { ASSERT_TRUE(ui.tap(*page->submitBtn)); }), 1u);
    EXPECT_EQ(toast(), "密码修改成功");
    ui.advance(1.1);
    EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken().str(), "tk-new");
    EXPECT_EQ(stack->topViewController(), settings.get());
}

// Requests sent under the old token may be answered after the change, and the server answers them
// "1002": they speak of a login that the change has replaced, not of the one now stored.
TEST_F(ChangePasswordTest, LateExpiryRepliesToRequestsOfTheOldTokenLeaveTheNewLogin)
{
    // The order matters here. Both requests go out under tk-old while the path answers 1002, and
    // they are held; the path turns to success only afterwards, for the request that follows the
    // change.
    env.server().route("user/userinfo", FakeReply::json({ { "code", 1002 }, { "msg", "登录已过期，请重新登录" } }));
    env.server().setHoldsReplies(true);
    RequestHttpEngine::requestForkUserUserInfo();
    RequestHttpEngine::requestForkUserUserInfo();
    ui.pump();
    ASSERT_EQ(env.server().heldReplyCount("user/userinfo"), 2u);
    env.server().setHoldsReplies(false);

    answer({ { "code", 200 }, { "msg", "修改成功" }, { "data", { { "token", "tk-new" } } } });
    env.server().route("user/userinfo", FakeReply::json({ { "code", 200 }, { "msg", "成功" }, { "data", nlohmann::json::object() } }));
    fill("game1234", "newpass99", "newpass99");
    ASSERT_TRUE(ui.tap(*page->submitBtn));
    ASSERT_EQ(JOVLoginInfoTools::getUserInfomationToken().str(), "tk-new");

    // The later reply comes first, so the page cannot rely on answers arriving in the order of
    // their requests. Going from index 1 to 0 also keeps the remaining index valid.
    env.server().deliverHeldReply("user/userinfo", 1);
    env.server().deliverHeldReply("user/userinfo", 0);
    ui.pump();
    EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken().str(), "tk-new");
    // Neither the login nor the screen may show a trace of the late answers, and the page still
    // closes in its usual time.
    EXPECT_EQ(ui.findText("登录已过期，请重新登录"), nullptr);
    ui.advance(1.1);
    EXPECT_TRUE(JOVLoginInfoTools::isLoggedIn());
    EXPECT_EQ(stack->topViewController(), settings.get());
}

// A refusal in the server's words and a transport that fails both leave the login, the page and
// its texts alone, so the second try needs no new filling.
TEST_F(ChangePasswordTest, ARefusalOrAFailedTransportKeepsThePageAndItsTexts)
{
    answer({ { "code", 0 }, { "msg", "原密码错误" } });
    fill("wrong123", "newpass99", "newpass99");
    ASSERT_TRUE(ui.tap(*page->submitBtn));
    EXPECT_EQ(toast(), "原密码错误");
    // Well past the second after which a success closes the page, so no close was set off by the
    // refusal.
    ui.advance(2);
    EXPECT_EQ(stack->topViewController(), page.get());
    EXPECT_EQ(page->oldPWDTF->text(), "wrong123");
    EXPECT_EQ(page->firstPWDTF->text(), "newpass99");
    EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken().str(), "tk-old");

    env.server().route("user/user_update_data", FakeReply::transportFailure());
    ASSERT_TRUE(ui.tap(*page->submitBtn));
    EXPECT_EQ(toast(), "盒子开小差啦");
    EXPECT_EQ(stack->topViewController(), page.get());
}

// The close waits a second, and the user may leave before that. If it popped whatever was on top,
// it would take away a screen opened since.
TEST_F(ChangePasswordTest, TheCloseDoesNothingOnceThePageWasLeft)
{
    answer({ { "code", 200 }, { "msg", "修改成功" }, { "data", { { "token", "tk-new" } } } });
    fill("game1234", "newpass99", "newpass99");
    ASSERT_TRUE(ui.tap(*page->submitBtn));
    stack->popViewController(false);
    ui.pump();
    // The new screen is of the same type, so the page has to tell itself from another of its kind,
    // not merely look at the type on top.
    auto other = std::make_shared<JOVChangePWDVC>();
    stack->pushViewController(other, false);
    ui.advance(1.5);
    EXPECT_EQ(stack->topViewController(), other.get()) << "the close of the page that left pops nothing";
}

// The server changes the password, ends the session the change was made under and answers with a new
// token, and that answer goes missing (or comes without the token). The page asks under the old
// session, and says nothing before it knows: ended, the login goes and the user is told plainly, in
// one message, in place of the request client's words about an expired login, and the login opens
// with the account filled in, as after a log-out; still alive, the password did not change, the
// failure is told and the page stays for another try. Nothing more is sent before the server has said
// which.
TEST_F(ChangePasswordTest, AChangeWhoseNewTokenNeverCameAsksWhetherTheSessionLives)
{
    // The shared list of lost answers gets one more entry: a success without a token leaves the
    // page just as unsure of the outcome.
    auto cases = lostAnswers();
    cases.push_back({ "a success without the token", FakeReply::json({ { "code", 200 }, { "msg", "修改成功" }, { "data", nlohmann::json::object() } }),
        JOVChangePWDVC::unconfirmedMessage });
    for (const auto& each : cases) {
        for (const bool changed : { true, false }) {
            SCOPED_TRACE(each.what + (changed ? ", changed" : ", not changed"));
            // A pass in which the session ended leaves no login behind, so each one stores it
            // again and opens a new page.
            JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk-old" }, { "user_id", "10001" }, { "account", "wanjia2024" } });
            ui.pump();
            page = std::make_shared<JOVChangePWDVC>();
            stack->pushViewController(page, false);
            ui.pump();
            // Stands for the session on the server and is shared by the two handlers below: the
            // change sets it, and the user record answers 1002 or 200 by it. The handlers hold it
            // by reference, and the next pass replaces them.
            bool sessionEnded = false;
            env.server().route("user/user_update_data", [&](const platform::testing::FakeRequest&) {
                sessionEnded = changed;
                return each.reply;
            });
            env.server().route("user/userinfo", [&](const platform::testing::FakeRequest&) {
                return FakeReply::json(sessionEnded ? nlohmann::json { { "code", 1002 }, { "msg", "登录已过期，请重新登录" } }
                                                    : nlohmann::json { { "code", 200 }, { "msg", "成功" }, { "data", nlohmann::json::object() } });
            });
            fill("game1234", "newpass99", "newpass99");
            env.server().setHoldsReplies(true);
            ASSERT_TRUE(ui.tap(*page->submitBtn));
            // The answer to the change is let through and the question about the session stays
            // held. Until it is answered the page knows neither outcome, so it shows no toast, and
            // the tap below sends no second change.
            env.server().deliverHeldReply("user/user_update_data", 0);
            ui.pump();
            EXPECT_EQ(toast(), "");
            ASSERT_EQ(env.server().heldReplyCount("user/userinfo"), 1u);
            EXPECT_EQ(env.server().lastRequestTo("user/userinfo")->field("token"), "tk-old");
            ASSERT_TRUE(ui.tap(*page->submitBtn));
            EXPECT_EQ(env.server().requestsTo("user/user_update_data").size(), 1u) << "nothing more goes before the answer";

            // Ends the holding first, so that what the page sends after this answer is served at
            // once.
            env.server().setHoldsReplies(false);
            env.server().deliverHeldReply("user/userinfo", 0);
            ui.pump();
            if (changed) {
                // The list must hold exactly one toast. The words of the 1002 reply next to it
                // would tell the user of the same event twice.
                EXPECT_THAT(toasts(), ::testing::ElementsAre(JOVChangePWDVC::loginEndedMessage));
                EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
                EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken().str(), "");
                auto* login = dynamic_cast<JOVLoginVC*>(stack->topViewController());
                ASSERT_NE(login, nullptr);
                EXPECT_TRUE(login->isLoginOut()) << "the next login ends on the mine tab";
                EXPECT_EQ(login->accountTF->text(), "wanjia2024");
            } else {
                // The session lives on, so the change did not happen: the message is that of the
                // original failure, and the old token stays valid.
                EXPECT_THAT(toasts(), ::testing::ElementsAre(each.toast));
                EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken().str(), "tk-old");
                EXPECT_EQ(stack->topViewController(), page.get());
                EXPECT_EQ(page->firstPWDTF->text(), "newpass99");
                // Waits until the toast is gone before the same texts are sent again.
                ui.advance(1.5);
                ASSERT_TRUE(ui.tap(*page->submitBtn));
                EXPECT_EQ(env.server().requestsTo("user/user_update_data").size(), 2u) << "the user may try again";
            }
            // Clears the requests, as the next pass counts from zero.
            env.server().clearRequests();
            stack->popToRootViewController(false);
            ui.advance(1.5);
        }
    }
}

// A change answered after a log-out stores no login: the reply's new token belongs to an account the
// user has left, and the page says nothing.
TEST_F(ChangePasswordTest, AChangeAnsweredAfterALogOutStoresNoLogin)
{
    answer({ { "code", 200 }, { "msg", "修改成功" }, { "data", { { "token", "tk-new" } } } });
    fill("game1234", "newpass99", "newpass99");
    // The change is sent while logged in, the log-out comes next and the reply last. Storing the
    // token from that reply would log the user back in.
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.tap(*page->submitBtn));
    JOVLoginInfoTools::removeLoginInfo();
    env.server().setHoldsReplies(false);
    env.server().deliverHeldReply("user/user_update_data", 0);
    ui.pump();
    EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
    EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken().str(), "");
    EXPECT_EQ(toast(), "");
    EXPECT_TRUE(env.server().requestsTo("user/userinfo").empty());
    // Longer than the delay of the close, so a late success does not close the page either.
    ui.advance(1.5);
    EXPECT_EQ(stack->topViewController(), page.get());
}

// The question after a lost change is lost too, and the user sends the change again: the server,
// which ended the session with the first change, answers "1002". The page takes it for what it most
// likely is. A change answered "1002" with no earlier one open is a plain expiry, in the server's
// words; either way the login opens, as the page can do nothing without one.
TEST_F(ChangePasswordTest, AChangeAnsweredWithAnExpiredLoginOpensTheLoginInWordsThatFitWhatCameBefore)
{
    const auto expired = FakeReply::json({ { "code", 1002 }, { "msg", "登录已过期，请重新登录" } });
    // The same 1002 reply is judged by what came before it. After a change whose outcome is still
    // open it most likely means that the change went through; as the first answer it is a plain
    // expiry.
    for (const bool earlierChangeOpen : { true, false }) {
        SCOPED_TRACE(earlierChangeOpen ? "after a lost change" : "first change");
        // Each pass ends logged out, so the next needs a stored login and a page that remembers no
        // earlier change.
        JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk-old" }, { "user_id", "10001" }, { "account", "wanjia2024" } });
        ui.pump();
        page = std::make_shared<JOVChangePWDVC>();
        stack->pushViewController(page, false);
        ui.pump();
        fill("game1234", "newpass99", "newpass99");
        if (earlierChangeOpen) {
            // Both the change and the question that follows get lost, so the outcome stays open.
            // The login must survive that, since no answer said that the session had ended.
            env.server().route("user/user_update_data", lostAnswers().front().reply);
            env.server().route("user/userinfo", lostAnswers().front().reply);
            ASSERT_TRUE(ui.tap(*page->submitBtn));
            ASSERT_EQ(env.server().requestsTo("user/userinfo").size(), 1u);
            EXPECT_TRUE(JOVLoginInfoTools::isLoggedIn()) << "nothing says the session ended";
            ui.advance(1.5);
        }
        // From here the change is answered as expired. The texts are still in the fields, so the
        // same tap serves both passes.
        env.server().route("user/user_update_data", expired);
        ASSERT_TRUE(ui.tap(*page->submitBtn));
        EXPECT_EQ(toast(), earlierChangeOpen ? JOVChangePWDVC::loginEndedMessage : "登录已过期，请重新登录");
        EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
        ui.pump();
        auto* login = dynamic_cast<JOVLoginVC*>(stack->topViewController());
        ASSERT_NE(login, nullptr);
        // Both passes end on the login screen in the state that follows a log-out, whichever
        // message was shown.
        EXPECT_TRUE(login->isLoginOut());
        env.server().clearRequests();
        stack->popToRootViewController(false);
        ui.advance(1.5);
    }
}
