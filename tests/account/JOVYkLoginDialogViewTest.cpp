/*
 * Drives the dialog a new guest gets over the password screen, and checks each outcome in three
 * places: the requests that reached the fake server, the login kept on the device, and the screen
 * left on top. A tap on the dialog's button closes the login screen when the texts are as given,
 * and otherwise sends them under the stored session. A usable answer brings a new token; when that
 * token is missing, the dialog asks for the user's info before it decides. Some tests hold replies
 * back to look at the moment between a request and its answer.
 */
#include "account/JOVYkLoginDialogView.h"
#include "account/LoginReply.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "platform/ui/Button.h"
#include "tests/account/LoginScreenFixture.h"
#include "tests/support/DoubleTap.h"
#include "tests/support/LostAnswers.h"
#include "tests/support/ShownToast.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace login_test;

namespace {

// A new guest logged in on the password screen, the dialog over it.
class GuestDialogTest : public LoginScreenTest {
protected:
    // The session is stored before any tap because the rename request takes its token and user_id
    // from there. setYKLoginInfo gives the dialog its starting texts, and a later tap sends
    // something only if the fields differ from them.
    GuestDialogTest()
    {
        login = pushLogin();
        JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk-guest" }, { "user_id", "10004" }, { "account", "yk731902" } });
        dialog = std::make_shared<JOVYkLoginDialogView>();
        dialog->setYKLoginInfo("yk731902", "r8fk2m");
        login->view()->addSubview(dialog);
        ui.pump();
    }

    // Leaves the field holding exactly the text, and an empty text only clears it. A failed ASSERT
    // here returns from this helper alone, so the calling test runs on.
    void edit(platform::ui::TextField& field, const std::string& text)
    {
        ASSERT_TRUE(ui.clear(field));
        if (!text.empty()) {
            ASSERT_TRUE(ui.type(field, text));
        }
    }

    // Shared ownership lets a test still read the dialog and its superview after the dialog has
    // been taken off the screen.
    std::shared_ptr<JOVLoginVC> login;
    std::shared_ptr<JOVYkLoginDialogView> dialog;
};

} // namespace

TEST_F(GuestDialogTest, EmptyFieldsAreRefusedAccountFirst)
{
    // The first row has both fields empty and expects the account's message, which fixes the order
    // of the two checks.
    const std::pair<std::pair<const char*, const char*>, const char*> cases[] = {
        { { "", "" }, "请输入账号" },
        { { "", "r8fk2m" }, "请输入账号" },
        { { "yk731902", "" }, "请输入密码" },
    };
    for (const auto& [texts, shown] : cases) {
        edit(*dialog->accountField, texts.first);
        edit(*dialog->pwdField, texts.second);
        ASSERT_TRUE(ui.tap(*dialog->registerBtn));
        EXPECT_EQ(toast(), shown);
        // Lets this round's toast go, so that the next toast() can't read an old message.
        ui.advance(1.5);
    }
    EXPECT_EQ(requestsTo(JOVYkLoginDialogView::editPath), 0u);
    EXPECT_EQ(stack->topViewController(), login.get());
}

TEST_F(GuestDialogTest, TheClearButtonEmptiesTheAccountWhichIsRefusedBeforeAnEmptyPassword)
{
    ui.screenshotNamed("new-guest-dialog");
    // Both texts are shown as they are, the password too.
    EXPECT_FALSE(dialog->pwdField->isSecureTextEntry());
    EXPECT_EQ(dialog->pwdField->text(), "r8fk2m");
    // With the password already empty, the tap at the end meets two empty fields, and the message
    // shows which one is checked first.
    edit(*dialog->pwdField, "");
    ASSERT_TRUE(ui.tap(*dialog->accountField));
    ASSERT_TRUE(dialog->accountField->isClearButtonShown());
    // Converting to a null view gives window coordinates, which tapAt is given here. The point
    // lies 4 inside the right edge at mid-height, where the clear button is drawn.
    const auto field = dialog->accountField->convertRectToView(dialog->accountField->bounds(), nullptr);
    ASSERT_TRUE(ui.tapAt({ field.maxX() - 4, field.midY() }));
    EXPECT_EQ(dialog->accountField->text(), "");
    ASSERT_TRUE(ui.tap(*dialog->registerBtn));
    EXPECT_EQ(toast(), "请输入账号");
    EXPECT_EQ(requestsTo(JOVYkLoginDialogView::editPath), 0u);
}

TEST_F(GuestDialogTest, KeptAsGivenItClosesTheLoginScreenAndTheDeviceRemembersNoGuest)
{
    EXPECT_EQ(dialog->accountField->placeholder(), "6-15位字母或数字");
    // Nothing was edited, so both texts equal the given ones and the tap closes the screen without
    // a request.
    ASSERT_TRUE(ui.tap(*dialog->registerBtn));
    EXPECT_EQ(requestsTo(JOVYkLoginDialogView::editPath), 0u);
    EXPECT_EQ(stack->topViewController(), opener.get());
    EXPECT_TRUE(stack->lastTransitionAnimated());
    EXPECT_EQ(JOVLoginInfoTools::getYKAccount(), "");
    EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), Text("tk-guest"));
}

TEST_F(GuestDialogTest, AChangeIsSentAndOnSuccessTheAccountAndTheNewTokenAreKept)
{
    env.server().route(JOVYkLoginDialogView::editPath, FakeReply::json(reply(200, { { "token", "tk-renamed" } })));
    // One changed field is enough to send the request, and the untouched account goes along with
    // the new password.
    edit(*dialog->pwdField, "mypass99");
    ASSERT_TRUE(ui.tap(*dialog->registerBtn));
    const auto* sent = env.server().lastRequestTo(JOVYkLoginDialogView::editPath);
    // Has to be an ASSERT, because the pointer is dereferenced on the next lines.
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->field("token"), "tk-guest");
    EXPECT_EQ(sent->field("user_id"), "10004");
    EXPECT_EQ(sent->field("account"), "yk731902");
    EXPECT_EQ(sent->field("password"), "mypass99");
    EXPECT_EQ(JOVLoginInfoTools::getYKAccount(), "yk731902");
    EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), Text("tk-renamed"));
    // Only the token changes; the record keeps the name it was given.
    EXPECT_EQ(JOVLoginInfoTools::getUserLoginInfo()->account, Text("yk731902"));
    EXPECT_EQ(stack->topViewController(), opener.get());
}

TEST_F(GuestDialogTest, ARefusedChangeKeepsTheDialogAndTheTypedTexts)
{
    // The first refusal is an answer with code 0, whose own message is shown. The second never
    // arrives as an answer, so the user gets a general text instead.
    const std::pair<FakeReply, std::string> refusals[] = {
        { FakeReply::json(reply(0, {}, "该账号已被注册")), "该账号已被注册" },
        { FakeReply::transportFailure(), "盒子开小差啦" },
    };
    // Typed once, before the loop: the second round sends the text that survived the first
    // refusal.
    edit(*dialog->accountField, "wanjia2024");
    for (const auto& [answer, shown] : refusals) {
        env.server().route(JOVYkLoginDialogView::editPath, answer);
        ASSERT_TRUE(ui.tap(*dialog->registerBtn));
        EXPECT_EQ(toast(), shown);
        EXPECT_EQ(dialog->accountField->text(), "wanjia2024");
        EXPECT_EQ(stack->topViewController(), login.get());
        EXPECT_EQ(JOVLoginInfoTools::getYKAccount(), "");
        ui.advance(1.5);
    }
    // Back to the given texts: nothing to send any more.
    edit(*dialog->accountField, "yk731902");
    ASSERT_TRUE(ui.tap(*dialog->registerBtn));
    // One request for each of the two refusals. The last tap added none, since the fields are
    // compared with the given texts and not with those last sent.
    EXPECT_EQ(requestsTo(JOVYkLoginDialogView::editPath), 2u);
    EXPECT_EQ(stack->topViewController(), opener.get());
}

TEST_F(GuestDialogTest, ASuccessWithoutATokenKeepsTheDialogTheSessionAndNoGuestAccount)
{
    // The first three are objects with the token absent, null or empty. The last two aren't
    // objects at all, so the token has to be looked up without assuming a shape, and the bare
    // string "tk-renamed" must not pass for one.
    const nlohmann::json data[] = { nlohmann::json::object(), { { "token", nullptr } }, { { "token", "" } }, "tk-renamed",
        nlohmann::json::array() };
    edit(*dialog->accountField, "wanjia2024");
    for (const auto& item : data) {
        SCOPED_TRACE(item.dump());
        env.server().route(JOVYkLoginDialogView::editPath, FakeReply::json(reply(200, item)));
        ASSERT_TRUE(ui.tap(*dialog->registerBtn));
        EXPECT_EQ(toast(), "登录失败，请稍后再试");
        EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), Text("tk-guest"));
        EXPECT_EQ(JOVLoginInfoTools::getYKAccount(), "");
        EXPECT_EQ(stack->topViewController(), login.get());
        EXPECT_EQ(dialog->accountField->text(), "wanjia2024");
        ui.advance(1.5);
    }
}

// The first answer replaces the session's token: a second change sent under the old one would be
// refused as expired and end the login just stored.
TEST_F(GuestDialogTest, ADoubleTapSendsOneChange)
{
    env.server().route(JOVYkLoginDialogView::editPath, FakeReply::json(reply(200, { { "token", "tk-renamed" } })));
    edit(*dialog->pwdField, "mypass99");
    // ASSERT_TRUE may stand in the lambda because the lambda returns void; on failure it leaves
    // only the lambda.
    EXPECT_EQ(requestsOfADoubleTap(env, JOVYkLoginDialogView::editPath, [&] { ASSERT_TRUE(ui.tap(*dialog->registerBtn)); }), 1u);
    EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), Text("tk-renamed"));
    EXPECT_EQ(stack->topViewController(), opener.get());
}

// The server renames the guest, ends the session it renamed under and answers with a new token, and
// that answer goes missing (or comes without the token). The dialog asks under the old session, and
// says nothing before it knows: ended, the login goes, the user is told plainly in one message, and
// the login screen behind the dialog is left to log in with the new account, filled in; alive with the
// account renamed (a server that keeps the session), the rename counts as done; alive and not renamed,
// the failure is told and the dialog stays for another try.
TEST_F(GuestDialogTest, ARenameWhoseNewTokenNeverCameAsksWhatBecameOfTheSession)
{
    // The trace prints these as numbers: 0 for an ended session, 1 for a kept one, 2 for no
    // rename.
    enum class Server { endsTheSession, keepsTheSession, renamedNothing };
    auto answers = lostAnswers();
    answers.push_back({ "a success without the token", FakeReply::json(reply(200, nlohmann::json::object())), LoginReply::failureMessage });
    for (const auto& each : answers) {
        for (const auto server : { Server::endsTheSession, Server::keepsTheSession, Server::renamedNothing }) {
            SCOPED_TRACE(each.what + " " + std::to_string(static_cast<int>(server)));
            // Every round needs its own session, screen and dialog, since a round may end the
            // login or close the screen. In the very first round the constructor's login screen
            // still lies under the new one; that round is endsTheSession, which doesn't expect the
            // opener on top.
            JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk-guest" }, { "user_id", "10004" }, { "account", "yk731902" } });
            login = pushLogin();
            dialog = std::make_shared<JOVYkLoginDialogView>();
            dialog->setYKLoginInfo("yk731902", "r8fk2m");
            login->view()->addSubview(dialog);
            ui.pump();
            // These two stand for the server's memory. The handlers hold references to them, so
            // both routes must be set anew in each round.
            std::string account = "yk731902";
            bool sessionEnded = false;
            // The server's state changes when the request arrives, whatever becomes of the reply.
            // That is how a rename can be done while its answer is lost.
            env.server().route(JOVYkLoginDialogView::editPath, [&](const platform::testing::FakeRequest& request) {
                if (server != Server::renamedNothing)
                    account = request.field("account");
                sessionEnded = server == Server::endsTheSession;
                return each.reply;
            });
            // The account in this answer tells the last two cases apart: "wanjia2099" means the
            // rename took place, "yk731902" that it didn't.
            env.server().route("user/userinfo", [&](const platform::testing::FakeRequest&) {
                return FakeReply::json(sessionEnded ? reply(1002, {}, "登录已过期，请重新登录") : reply(200, { { "account", account }, { "user_id", "10004" } }));
            });
            edit(*dialog->accountField, "wanjia2099");
            // Holding replies makes the two steps visible one by one: first the rename's answer is
            // delivered, then the answer about the session.
            env.server().setHoldsReplies(true);
            ASSERT_TRUE(ui.tap(*dialog->registerBtn));
            env.server().deliverHeldReply(JOVYkLoginDialogView::editPath, 0);
            ui.pump();
            EXPECT_EQ(toast(), "");
            ASSERT_EQ(env.server().heldReplyCount("user/userinfo"), 1u);
            ASSERT_TRUE(ui.tap(*dialog->registerBtn));
            EXPECT_EQ(requestsTo(JOVYkLoginDialogView::editPath), 1u) << "nothing more goes before the answer";

            // Holding ends first, so that later requests such as the second try are answered at
            // once. The reply already held still has to be delivered by hand.
            env.server().setHoldsReplies(false);
            env.server().deliverHeldReply("user/userinfo", 0);
            ui.pump();
            switch (server) {
            case Server::endsTheSession:
                // Exactly one message: the text of the 1002 answer must not show as well.
                EXPECT_THAT(shownToasts(ui), ::testing::ElementsAre(JOVYkLoginDialogView::loginEndedMessage));
                EXPECT_EQ(login->accountTF->text(), "wanjia2099");
                EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
                EXPECT_EQ(dialog->superview(), nullptr);
                EXPECT_EQ(stack->topViewController(), login.get()) << "to log in with the new account";
                EXPECT_EQ(JOVLoginInfoTools::getYKAccount(), "");
                break;
            case Server::keepsTheSession:
                EXPECT_EQ(toast(), "");
                // No new token came and the old session lives, so the old token has to stay.
                EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), Text("tk-guest"));
                EXPECT_EQ(JOVLoginInfoTools::getYKAccount(), "wanjia2099");
                EXPECT_EQ(stack->topViewController(), opener.get());
                break;
            case Server::renamedNothing:
                EXPECT_THAT(shownToasts(ui), ::testing::ElementsAre(each.toast));
                EXPECT_EQ(JOVLoginInfoTools::getUserInfomationToken(), Text("tk-guest"));
                EXPECT_EQ(JOVLoginInfoTools::getYKAccount(), "");
                EXPECT_EQ(stack->topViewController(), login.get());
                EXPECT_NE(dialog->superview(), nullptr);
                ui.advance(1.5);
                // Once the question is answered, the button sends again. The count of 2 is the
                // first try plus this one.
                ASSERT_TRUE(ui.tap(*dialog->registerBtn));
                EXPECT_EQ(requestsTo(JOVYkLoginDialogView::editPath), 2u) << "the user may try again";
                break;
            }
            // The kept guest account would outlast the round: after keepsTheSession it is
            // "wanjia2099", while the next round expects none. The requests are cleared because
            // the counts above start from zero.
            JOVLoginInfoTools::saveYKAccount("");
            dialog->removeFromSuperview();
            env.server().clearRequests();
            stack->setViewControllers({ root, opener }, false);
            ui.advance(1.5);
        }
    }
}

// A rename answered after a log-out belongs to the account left: no token, no guest account kept, no
// word, and the dialog stays.
TEST_F(GuestDialogTest, ARenameAnsweredAfterALogOutChangesNothing)
{
    env.server().route(JOVYkLoginDialogView::editPath, FakeReply::json(reply(200, { { "token", "tk-renamed" } })));
    edit(*dialog->pwdField, "mypass99");
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.tap(*dialog->registerBtn));
    // Logs out while the rename is under way, so its answer finds no session it could belong to.
    JOVLoginInfoTools::removeLoginInfo();
    env.server().setHoldsReplies(false);
    env.server().deliverHeldReply(JOVYkLoginDialogView::editPath, 0);
    ui.pump();
    EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
    EXPECT_EQ(JOVLoginInfoTools::getYKAccount(), "");
    EXPECT_EQ(toast(), "");
    EXPECT_EQ(stack->topViewController(), login.get());
}

// A session that has ended leaves nothing for the dialog to do: answered "1002", it leaves the login
// screen to log in with.
TEST_F(GuestDialogTest, ARenameAnsweredWithAnExpiredLoginLeavesTheLoginScreen)
{
    // Unlike a lost answer, this one says outright that the session is over, so the server's own
    // text is shown and the login removed.
    env.server().route(JOVYkLoginDialogView::editPath, FakeReply::json(reply(1002, {}, "登录已过期，请重新登录")));
    edit(*dialog->accountField, "wanjia2099");
    ASSERT_TRUE(ui.tap(*dialog->registerBtn));
    EXPECT_EQ(toast(), "登录已过期，请重新登录");
    EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
    EXPECT_EQ(dialog->superview(), nullptr);
    EXPECT_EQ(stack->topViewController(), login.get());
}
