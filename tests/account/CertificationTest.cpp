/*
 * Checks the real-name form from its local tests to the server's answer. The first case calls the
 * name and number tests directly; the others run the screen on a navigation stack over the
 * settings, with a logged-in user and a fake server. A known name and number show a masked record,
 * anything less shows the form, which tests locally, sends the pair and then refreshes the user
 * record. The later cases hold replies back and deliver them by hand, to fix what the screen does
 * while an answer is out, when it is lost and when the user has logged out in the meantime.
 */
#include "account/JOVCeritifitionVC.h"
#include "account/RealNameCheck.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVToolClass.h"
#include "foundation/ui/Utf16Text.h"
#include "mine/JOVAccountSettingVC.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "tests/support/AppTest.h"
#include "tests/support/LostAnswers.h"

#include <gmock/gmock.h>

using namespace platform::ui;
using platform::testing::FakeReply;

namespace {

// An 18-character number whose last character is a check character. The weighted sum of its 17
// digits is 167, and 167 mod 11 is 2, which calls for X; the same digits ending in 1 serve below
// as a wrong number.
constexpr char validIdCard[] = "11010519491231002X";

// A logged-in user on the account settings, with a server that accepts a check unless a case
// routes it otherwise.
class CertificationTest : public AppTest {
protected:
    CertificationTest()
    {
        JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk-1" }, { "user_id", "10002" }, { "account", "xiaoyu88" } });
        for (const char* path : { "user/get_protocol", "user/userinfo" })
            env.server().route(path, FakeReply::json({ { "code", 200 }, { "msg", "成功" }, { "data", nlohmann::json::object() } }));
        env.server().route("user/realauth", FakeReply::json({ { "code", 200 }, { "msg", "认证成功" }, { "data", nlohmann::json::object() } }));
        settings = std::make_shared<JOVAccountSettingVC>();
        stack = std::make_shared<NavigationController>(settings);
        ui.boot(stack);
    }

    // With both values the screen shows the record and nameTF stays null, so fill may be used just
    // on a screen opened without them.
    std::shared_ptr<JOVCeritifitionVC> open(const std::string& name = "", const std::string& idCard = "")
    {
        auto screen = std::make_shared<JOVCeritifitionVC>();
        screen->setReal_name(name);
        screen->setUserIdCard(idCard);
        stack->pushViewController(screen, false);
        ui.pump();
        return screen;
    }

    // Typing appends, so text from an earlier row is cleared first. That lets a case run several
    // pairs through one screen.
    void fill(JOVCeritifitionVC& screen, const std::string& name, const std::string& idCard)
    {
        for (auto* field : { screen.nameTF.get(), screen.idCardTF.get() }) {
            if (!field->text().empty()) {
                ASSERT_TRUE(ui.clear(*field));
            }
        }
        ASSERT_TRUE(ui.type(*screen.nameTF, name));
        ASSERT_TRUE(ui.type(*screen.idCardTF, idCard));
    }

    // Lists the text of every toast on screen, so a case can also tell that no further one was
    // shown.
    std::vector<std::string> toasts()
    {
        std::vector<std::string> shown;
        for (const auto* toast : ui.findAll<JOVBaseTipsView>())
            shown.push_back(toast->label().text());
        return shown;
    }

    std::shared_ptr<JOVAccountSettingVC> settings;
    std::shared_ptr<NavigationController> stack;
    platform::testing::UiDriver ui { env };
};

} // namespace

// The order is length, then the form of the name, then the number. The row with 王a and the number
// 1 fails both of the last two and must report the name.
TEST(RealNameCheckTest, TheTestsRefuseInTheirOrder)
{
    // The two long names lie on either side of the limit of 25. Latin letters, digits, a space,
    // the middle dot and 𠮷 are refused as the wrong form. For the number, 18 characters with a
    // wrong check character and 16 digits are refused, while a lowercase x and the 15-digit form
    // pass.
    const struct {
        const char* name;
        const char* idCard;
        const char* refusal;
    } cases[] = {
        { "王", validIdCard, "姓名长度需要在2-25个字符之间" },
        { "王王王王王王王王王王王王王王王王王王王王王王王王王王", validIdCard, "姓名长度需要在2-25个字符之间" },
        { "王a", "1", "姓名格式错误" },
        { "王1", validIdCard, "姓名格式错误" },
        { "王 明", validIdCard, "姓名格式错误" },
        { "阿凡提·买买提", validIdCard, "姓名格式错误" },
        { "𠮷田", validIdCard, "姓名格式错误" },
        { "李华", "110105194912310021", "证件号码错误" },
        { "李华", "1101051949123100", "证件号码错误" },
        { "李华", validIdCard, "" },
        { "李华", "11010519491231002x", "" },
        { "李华", "110105491231002", "" },
        { "王王王王王王王王王王王王王王王王王王王王王王王王王", validIdCard, "" },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.name) + " " + each.idCard);
        // A pass is an empty optional, which the table writes as an empty text.
        EXPECT_EQ(RealNameCheck::refusal(each.name, each.idCard).value_or(""), each.refusal);
    }
}

// The number shows its first and last character with twelve stars between them. That makes 14
// characters for an 18-character number, so the stars do not give away how many were hidden.
TEST_F(CertificationTest, KnownNameAndNumberShowTheRecordWithTheNumbersEndsOnly)
{
    auto screen = open("王小明", "110101199003071234");
    EXPECT_EQ(screen->bTitleLab->text(), "实名认证");
    EXPECT_NE(ui.findText("您已进行过实名认证"), nullptr);
    EXPECT_EQ(screen->recordLab->text(), "真实姓名：王小明\n身份证号：1************4");
    // Cuts the label text behind the caption. Both find and size count bytes, so the cut falls
    // right even though the caption is not ASCII.
    const std::string number = screen->recordLab->text().substr(screen->recordLab->text().find("身份证号：") + std::string("身份证号：").size());
    EXPECT_EQ(Utf16Text::length(number), 14u);
    EXPECT_EQ(screen->nameTF, nullptr);
    ASSERT_TRUE(ui.screenshotNamed("certification-record"));
    ASSERT_TRUE(ui.tapText("返回"));
    EXPECT_EQ(stack->topViewController(), settings.get());

    // Either value missing, as from a web page, gives the form.
    for (const auto& [name, idCard] : { std::pair { "王小明", "" }, std::pair { "", "110101199003071234" } }) {
        auto form = open(name, idCard);
        // Each layout builds its own views, so the member left null tells which of the two the
        // screen chose.
        EXPECT_NE(form->nameTF, nullptr);
        EXPECT_EQ(form->certifiedView, nullptr);
        stack->popToRootViewController(false);
        ui.pump();
    }
}

// Any text in both fields enables the button, since the tests wait for the tap. Each icon follows
// its own field alone.
TEST_F(CertificationTest, TheSubmitButtonFollowsBothFieldsAndTheIconsTheirOwn)
{
    auto screen = open();
    EXPECT_EQ(screen->idCardTF->keyboardType(), KeyboardType::numberPad);
    EXPECT_NE(ui.findText("根据国家相关法律，游戏用户需要进行实名认证\n1.姓名、身份证需同属一人\n2.实名认证通过后，不可更改，请如实填写\n3.信息仅用于认证且绝对保密\n4.未成年人游戏支付额度有限制"),
        nullptr);
    EXPECT_FALSE(screen->submitBtn->isEnabled());
    ASSERT_TRUE(ui.type(*screen->nameTF, "a"));
    EXPECT_TRUE(screen->btnViewMutArr[0]->isSelected());
    EXPECT_FALSE(screen->btnViewMutArr[1]->isSelected());
    EXPECT_FALSE(screen->submitBtn->isEnabled());
    ASSERT_TRUE(ui.type(*screen->idCardTF, "1"));
    EXPECT_TRUE(screen->btnViewMutArr[1]->isSelected());
    EXPECT_TRUE(screen->submitBtn->isEnabled()) << "before the tests pass";
    EXPECT_EQ(screen->submitBtn->backgroundColor(), JOVToolClass::getColorWithHexString("#2089FE", 1));
    // Emptying one field must disable the button again while the other still holds text.
    ASSERT_TRUE(ui.clear(*screen->nameTF));
    EXPECT_FALSE(screen->btnViewMutArr[0]->isSelected());
    EXPECT_FALSE(screen->submitBtn->isEnabled());
    EXPECT_EQ(screen->submitBtn->backgroundColor(), JOVToolClass::getColorWithHexString("#3C93FF", 0.46));
}

// The limits count UTF-16 units, 25 for the name and 18 for the number. 王 counts as one and the
// emoji as two, so a cut exactly at 25 would leave half an emoji behind.
TEST_F(CertificationTest, FieldsAreCutAtTheirLimitsWithoutSplittingACharacter)
{
    auto screen = open();
    // The text is inserted in one piece, as a paste would bring it, so the cut has to handle more
    // than one character too many.
    screen->nameTF->becomeFirstResponder();
    screen->nameTF->insertText("王王王王王王王王王王王王王王王王王王王王王王王王王王王王王王");
    EXPECT_EQ(Utf16Text::length(screen->nameTF->text()), 25u);
    ASSERT_TRUE(ui.clear(*screen->nameTF));
    // 24 units and an emoji of two: the emoji stays out whole.
    screen->nameTF->insertText("王王王王王王王王王王王王王王王王王王王王王王王王😀");
    EXPECT_EQ(screen->nameTF->text(), "王王王王王王王王王王王王王王王王王王王王王王王王");

    screen->idCardTF->becomeFirstResponder();
    // Of these 22 digits the first 18 stay and 1234 is dropped. The result has a wrong check
    // digit, as the cut looks at length alone.
    screen->idCardTF->insertText("1101051949123100211234");
    EXPECT_EQ(screen->idCardTF->text(), "110105194912310021");
}

// Each refusal has to be the sole toast: a 正在认证... next to it would mean that the check had
// started. The request count at the end covers all three rows.
TEST_F(CertificationTest, LocalRefusalsSendNothing)
{
    auto screen = open();
    for (const auto& [name, idCard, message] : { std::tuple { "王", validIdCard, "姓名长度需要在2-25个字符之间" },
             std::tuple { "王A", validIdCard, "姓名格式错误" }, std::tuple { "李华", "110105194912310021", "证件号码错误" } }) {
        SCOPED_TRACE(message);
        fill(*screen, name, idCard);
        ASSERT_TRUE(ui.tap(*screen->submitBtn));
        EXPECT_THAT(toasts(), ::testing::ElementsAre(message));
        // Lets the toast go, or the next row would find two.
        ui.advance(1.5);
    }
    EXPECT_TRUE(env.server().requestsTo("user/realauth").empty());
}

// A success sends the pair once, shows progress and result, asks for the user record again and
// returns to the settings.
TEST_F(CertificationTest, AValidPairIsSentAsTypedAndASuccessRefreshesTheRecordAndCloses)
{
    auto screen = open();
    ASSERT_TRUE(ui.type(*screen->nameTF, "李华"));
    ASSERT_TRUE(ui.type(*screen->idCardTF, "11010519491231002"));
    // The lowercase x passes the local test, and the request must carry it as typed, not raised to
    // X.
    screen->idCardTF->insertText("x");
    ASSERT_TRUE(ui.screenshotNamed("certification-form"));
    ASSERT_TRUE(ui.tap(*screen->submitBtn));
    const auto* sent = env.server().lastRequestTo("user/realauth");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->field("real_name"), "李华");
    EXPECT_EQ(sent->field("idcard"), "11010519491231002x");
    EXPECT_THAT(toasts(), ::testing::ElementsAre("正在认证...", "认证成功！"));
    // The record is asked for once after the success, since the local copy does not know of the
    // verification yet.
    EXPECT_EQ(env.server().requestsTo("user/userinfo").size(), 1u);
    ui.pump();
    EXPECT_EQ(stack->topViewController(), settings.get());
}

// A refusal leaves screen and texts as they were, so the user can correct them. The 15-digit
// number goes out as it is, without being turned into the longer form.
TEST_F(CertificationTest, ARefusalKeepsTheFilledFormAndAFifteenDigitNumberPasses)
{
    env.server().route("user/realauth", FakeReply::json({ { "code", 0 }, { "msg", "您已实名认证" } }));
    auto screen = open();
    fill(*screen, "李华", "110105491231002");
    ASSERT_TRUE(ui.tap(*screen->submitBtn));
    EXPECT_EQ(env.server().lastRequestTo("user/realauth")->field("idcard"), "110105491231002");
    EXPECT_THAT(toasts(), ::testing::ElementsAre("正在认证...", "您已实名认证"));
    EXPECT_EQ(stack->topViewController(), screen.get());
    EXPECT_EQ(screen->nameTF->text(), "李华");
    EXPECT_EQ(screen->idCardTF->text(), "110105491231002");
}

// The toast covers the form while it shows; a slow check outlives it, and a tap after it sends nothing.
TEST_F(CertificationTest, ATapWhileTheCheckIsOutSendsNothingAndSaysNothing)
{
    auto screen = open();
    ASSERT_TRUE(ui.type(*screen->nameTF, "李华"));
    ASSERT_TRUE(ui.type(*screen->idCardTF, "11010519491231002"));
    screen->idCardTF->insertText("x");
    // With replies held the check stays unanswered to the end of the case, so the second tap meets
    // a request that is still out.
    env.server().setHoldsReplies(true);
    ASSERT_TRUE(ui.tap(*screen->submitBtn));
    ui.advance(1.5);
    ASSERT_TRUE(ui.tap(*screen->submitBtn));
    EXPECT_EQ(env.server().requestsTo("user/realauth").size(), 1u);
    EXPECT_THAT(toasts(), ::testing::IsEmpty()) << "no second \"正在认证...\"";
}

// The server verifies the account and its answer goes missing: the record asked for next shows the
// verification, the form gives way to it, and the settings row shows it too, with no word of the lost
// answer. A check the server did not make is told then, and leaves the filled form for another try.
TEST_F(CertificationTest, ACheckWhoseAnswerWasLostShowsTheRecordTheServerHolds)
{
    for (const auto& lost : lostAnswers()) {
        for (const bool verified : { true, false }) {
            SCOPED_TRACE(lost.what + (verified ? ", verified" : ", not verified"));
            // Plays the record on the server. Both handlers hold it by reference: the check writes
            // it and the user record reads it. They refer to variables of this pass, and the next
            // pass routes both paths anew.
            nlohmann::json record = { { "real_name", "" }, { "idcard", "" } };
            env.server().route("user/userinfo", [&](const platform::testing::FakeRequest&) {
                return FakeReply::json({ { "code", 200 }, { "msg", "成功" }, { "data", record } });
            });
            env.server().route("user/realauth", [&](const platform::testing::FakeRequest& request) {
                // The record takes the values as they were sent, so what the screen shows later
                // proves that the right pair arrived.
                if (verified)
                    record = { { "real_name", request.field("real_name") }, { "idcard", request.field("idcard") } };
                return lost.reply;
            });
            auto screen = open();
            fill(*screen, "李华", validIdCard);
            env.server().setHoldsReplies(true);
            ASSERT_TRUE(ui.tap(*screen->submitBtn));
            // Only the answer to the check is let through. The question for the record stays held,
            // which keeps the screen in the state where it cannot know the outcome; so it must not
            // yet speak of a failure.
            env.server().deliverHeldReply("user/realauth", 0);
            ui.pump();
            EXPECT_THAT(toasts(), ::testing::ElementsAre("正在认证..."));
            ui.advance(1.5);
            // The earlier toast is gone by now, so the tap reaches the form, and it is the open
            // question that must stop a second check.
            ASSERT_TRUE(ui.tap(*screen->submitBtn));
            EXPECT_EQ(env.server().requestsTo("user/realauth").size(), 1u) << "nothing more goes before the record";

            // Holding ends before the delivery, so requests that follow are answered without
            // further steps.
            env.server().setHoldsReplies(false);
            env.server().deliverHeldReply("user/userinfo", 0);
            ui.pump();
            EXPECT_EQ(stack->topViewController(), screen.get());
            EXPECT_THAT(toasts(), verified ? std::vector<std::string> {} : std::vector<std::string> { lost.toast });
            if (verified) {
                // The screen on top is still the same object; its form has been replaced by the
                // record.
                EXPECT_EQ(screen->nameTF, nullptr);
                EXPECT_NE(ui.findText("您已进行过实名认证"), nullptr);
                EXPECT_EQ(screen->recordLab->text(), "真实姓名：李华\n身份证号：1************X");
                ASSERT_TRUE(ui.tapText("返回"));
                EXPECT_NE(ui.findText("李**，1************X"), nullptr) << "the settings row shows the verification";
            } else {
                EXPECT_EQ(screen->certifiedView, nullptr);
                EXPECT_EQ(screen->nameTF->text(), "李华");
                // The failure toast has to go first, as it covers the button. The kept texts then
                // go out a second time without being filled in again.
                ui.advance(1.5);
                ASSERT_TRUE(ui.tap(*screen->submitBtn));
                EXPECT_EQ(env.server().requestsTo("user/realauth").size(), 2u) << "the user may try again";
            }
            // The counts above start from nothing in each pass, so earlier requests are dropped
            // here.
            env.server().clearRequests();
            stack->popToRootViewController(false);
            ui.advance(1.5);
        }
    }
}

// A check answered after a log-out belongs to the account left: no toast, no record asked, no close.
TEST_F(CertificationTest, ACheckAnsweredAfterALogOutChangesNothing)
{
    // Both answers would normally lead to a request for the user record, the success to refresh it
    // and the lost one to learn the outcome. After a log-out neither may.
    for (const auto& reply : { FakeReply::json({ { "code", 200 }, { "msg", "认证成功" } }), lostAnswers().front().reply }) {
        // The previous pass ended with a log-out, so the login is stored anew.
        JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk-1" }, { "user_id", "10002" }, { "account", "xiaoyu88" } });
        env.server().route("user/realauth", reply);
        auto screen = open();
        fill(*screen, "李华", validIdCard);
        env.server().setHoldsReplies(true);
        ASSERT_TRUE(ui.tap(*screen->submitBtn));
        ui.advance(1.5);
        // The log-out has to fall between the sending and the delivery. The form stays open with
        // its texts, and the empty toast list shows that even a success is kept quiet.
        JOVLoginInfoTools::removeLoginInfo();
        env.server().setHoldsReplies(false);
        env.server().deliverHeldReply("user/realauth", 0);
        ui.pump();
        EXPECT_THAT(toasts(), ::testing::IsEmpty());
        EXPECT_TRUE(env.server().requestsTo("user/userinfo").empty());
        EXPECT_EQ(stack->topViewController(), screen.get());
        EXPECT_EQ(screen->nameTF->text(), "李华");
        env.server().clearRequests();
        stack->popToRootViewController(false);
        ui.pump();
    }
}
