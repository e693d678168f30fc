/*
 * Exercises the address list, the form that adds or edits the one stored address, the prompt on
 * leaving it and the region picker, against a fake server. What the screens show comes from the
 * saved user record, so openList() writes that record before it builds a new navigation stack, and
 * openForm() pushes a form on top of that. A save passes the field checks, sends the edit request,
 * refreshes the user record and leaves about a second later, so the tests step the clock across
 * that second. The list member points to the screen of the latest openList() or openForm() call.
 */
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVToolClass.h"
#include "mine/JOVAddressDetailVC.h"
#include "mine/JOVAddressListsCell.h"
#include "mine/JOVAddressTipsView.h"
#include "mine/JOVMyAddressVC.h"
#include "mine/MBZPickerView.h"
#include "platform/core/FileIO.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "tests/mine/MineScreenTest.h"
#include "tests/support/DoubleTap.h"
#include "tests/support/LostAnswers.h"

#include <string>

using namespace platform::ui;
using namespace mine_test;
using platform::testing::FakeReply;

namespace {

// All four fields are filled, which is what the list needs to show a row. Tests copy this record
// and blank or remove one field.
const nlohmann::json storedAddress = { { "address_name", "李明" }, { "address_phone", "13800138000" },
    { "consignee_address", "广东省-广州市-天河区" }, { "address_detail", "体育西路 100 号" } };

class AddressScreensTest : public MineScreenTest {
protected:
    // The list pushed over a plain root for a user whose record holds `address` (null: none at all).
    JOVMyAddressVC& openList(const nlohmann::json& address = storedAddress, bool loggedIn = true)
    {
        if (loggedIn) {
            logIn();
            nlohmann::json user = { { "account", "wanjia2024" } };
            // A null address leaves the key out of the record altogether instead of storing a null
            // under it.
            if (!address.is_null())
                user["receive_address"] = address;
            // Has to come before the list is created, because the list decides on its add button
            // while it is being built.
            JOVLoginInfoTools::saveUserInfo(user);
        }
        // A new stack on each call replaces the screens of the call before, so a test can loop
        // over cases without popping what the last one left open.
        stack = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        ui.boot(stack);
        list = std::make_shared<JOVMyAddressVC>();
        stack->pushViewController(list, false);
        ui.pump();
        return *list;
    }

    // The form opened from the list: by the row (edit) or the bar button (add).
    JOVAddressDetailVC& openForm(const nlohmann::json& address = storedAddress, bool add = false)
    {
        // Pushes the form directly instead of tapping, so it can also be opened without an
        // address, when the empty row leads nowhere. The add flag is set before the push so that
        // it is in place when the form is shown.
        openList(address);
        auto form = std::make_shared<JOVAddressDetailVC>();
        form->setIsAddAddress(add);
        stack->pushViewController(form, false);
        ui.pump();
        return *form;
    }

    // Looks the cell up on each call instead of keeping it, so a check after a save sees the row
    // as it is then.
    JOVAddressListsCell& cell() { return *dynamic_cast<JOVAddressListsCell*>(list->tableView->cellForRowAt({ 0, 0 })); }

    bool addButtonShown() { return list->addAddressBtn->isEffectivelyVisible(); }

    // Replaces the field's text as a person would: cleared, then typed.
    void retype(TextField& field, const std::string& text)
    {
        ASSERT_TRUE(ui.clear(field));
        if (!text.empty()) {
            ASSERT_TRUE(ui.type(field, text));
        }
    }

    void retype(TextView& view, const std::string& text)
    {
        // A text view is emptied by assignment, but the new text is still typed, so the form's
        // handling of input runs as it does for a person.
        view.setText("");
        if (!text.empty()) {
            ASSERT_TRUE(ui.type(view, text));
        }
    }

    // The server answers a save with `code` and, after a success, the record with the new address.
    void answerSave(int code, const char* msg, const nlohmann::json& newAddress = storedAddress)
    {
        // The code applies to the save alone. The user record is routed to answer 200 in either
        // case, so a failed save shows itself through the edit reply and not through the refresh.
        env.server().route(JOVAddressDetailVC::editPath, FakeReply::json(reply(code, nlohmann::json::object(), msg)));
        env.server().route("user/userinfo", FakeReply::json(reply(200, { { "account", "wanjia2024" }, { "receive_address", newAddress } })));
    }

    // Null when another screen is on top, so it serves both to reach the form and to check whether
    // it is still open.
    JOVAddressDetailVC* form() { return top<JOVAddressDetailVC>(); }

    std::shared_ptr<JOVMyAddressVC> list;
};

} // namespace

TEST_F(AddressScreensTest, TheListShowsOnlyACompleteAddressAndOtherwiseTheEmptyTextBelowTheRow)
{
    struct Case {
        const char* name;
        nlohmann::json address;
        bool loggedIn;
        bool shown;
    };
    // An empty value and a missing key are separate cases, and each must hide the whole address.
    auto withEmpty = [](const char* key) {
        auto address = storedAddress;
        address[key] = "";
        return address;
    };
    auto without = [](const char* key) {
        auto address = storedAddress;
        address.erase(key);
        return address;
    };
    const Case cases[] = {
        { "complete", storedAddress, true, true },
        { "no address", nullptr, true, false },
        { "empty name", withEmpty("address_name"), true, false },
        { "empty detail", withEmpty("address_detail"), true, false },
        { "missing phone", without("address_phone"), true, false },
        { "missing region", without("consignee_address"), true, false },
        { "logged out", nullptr, false, false },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto& screen = openList(test.address, test.loggedIn);
        EXPECT_NE(ui.findText("我的收货地址"), nullptr);
        EXPECT_EQ(screen.tableView->rowCount(0), 1);
        EXPECT_DOUBLE_EQ(screen.tableView->rectForRow({ 0, 0 }).height(), JOVToolClass::heightWithPX(330));
        // The button and the row exclude each other when the list is built: without a complete
        // address there is a button to add one.
        EXPECT_EQ(addButtonShown(), !test.shown);
        auto& row = cell();
        if (test.shown) {
            EXPECT_EQ(row.nameLab().text(), "李明");
            EXPECT_EQ(row.phoneLab().text(), "13800138000");
            // The region, itself joined by hyphens, and the detail are joined by one more hyphen.
            EXPECT_EQ(row.addressLab().text(), "广东省-广州市-天河区-体育西路 100 号");
            EXPECT_TRUE(row.arrowImgView().isEffectivelyVisible());
            EXPECT_TRUE(row.lineView().isHidden());
            EXPECT_EQ(ui.findText("暂无地址"), nullptr);
        } else {
            // Below the 330-pixel row, in the table under it: rows do not clip.
            auto* empty = ui.findText("暂无地址");
            ASSERT_NE(empty, nullptr);
            // The frame is relative to the row, which is 330 high, so a y of 450 lies beyond its
            // lower edge.
            EXPECT_DOUBLE_EQ(empty->frame().y(), JOVToolClass::heightWithPX(450));
            EXPECT_GT(empty->frameInWindow().y(), row.frameInWindow().maxY());
            EXPECT_EQ(ui.findText("李明"), nullptr);
            // A tap on the empty row leads nowhere.
            ASSERT_TRUE(ui.tap(row));
            EXPECT_EQ(top<JOVMyAddressVC>(), list.get());
        }
        // Clears the login so that it does not carry over into the logged-out case, for which
        // openList() stores nothing.
        if (test.loggedIn)
            JOVLoginInfoTools::removeLoginInfo();
    }
}

TEST_F(AddressScreensTest, TheRowEditsTheBarButtonAddsAndAFirstSaveShowsTheRowBesideTheButton)
{
    openList(nullptr);
    ASSERT_TRUE(addButtonShown());
    ASSERT_TRUE(ui.tapText("添加地址"));
    ASSERT_NE(form(), nullptr);
    EXPECT_TRUE(form()->isAddAddress);
    EXPECT_NE(ui.findText("添加收货地址"), nullptr);

    // Saved: the record is refreshed and the form leaves a second later, onto the list with the row.
    answerSave(200, "保存成功");
    retype(*form()->nameTF, "李明");
    retype(*form()->phoneTF, "13800138000");
    // Set directly, since the picker has a test of its own.
    form()->areaTF->setText("广东省-广州市-天河区");
    retype(*form()->detailTextView, "体育西路 100 号");
    ASSERT_TRUE(ui.tapText("保存"));
    // Just past the one second after which a successful save closes the form.
    ui.advance(1.05);
    ASSERT_EQ(top<JOVMyAddressVC>(), list.get());
    EXPECT_EQ(cell().nameLab().text(), "李明");
    // The button's fate was settled when the list was built.
    EXPECT_TRUE(addButtonShown());

    ASSERT_TRUE(ui.tap(cell()));
    ASSERT_NE(form(), nullptr);
    EXPECT_FALSE(form()->isAddAddress);
    EXPECT_NE(ui.findText("编辑收货地址"), nullptr);
}

TEST_F(AddressScreensTest, TheFormStartsFromTheCachedAddressWithItsPlaceholderAndAccessibilityNames)
{
    auto& screen = openForm();
    EXPECT_NE(ui.findText("编辑收货地址"), nullptr);
    for (const char* title : { "收货人", "手机号码", "所在地区", "详细地址：", "保存" })
        EXPECT_NE(ui.findText(title), nullptr) << title;
    EXPECT_EQ(screen.nameTF->text(), "李明");
    EXPECT_EQ(screen.phoneTF->text(), "13800138000");
    EXPECT_EQ(screen.areaTF->text(), "广东省-广州市-天河区");
    EXPECT_EQ(screen.detailTextView->text(), "体育西路 100 号");
    EXPECT_TRUE(screen.tipsLab->isHidden());
    EXPECT_EQ(ui.findIdentifier("nameTF"), screen.nameTF.get());
    EXPECT_EQ(ui.findIdentifier("phoneTF"), screen.phoneTF.get());
    EXPECT_EQ(ui.findIdentifier("detailTextView"), screen.detailTextView.get());
    EXPECT_NE(ui.findImage("common_btn_xiala"), nullptr);

    // The placeholder shows while the detail is empty.
    retype(*screen.detailTextView, "a");
    EXPECT_TRUE(screen.tipsLab->isHidden());
    ASSERT_TRUE(ui.type(*screen.detailTextView, ""));
    // Deletes as a key press would, so the placeholder has to come back through the form's
    // handling of edits. Assigning an empty text might not run that.
    screen.detailTextView->deleteBackward();
    EXPECT_EQ(screen.detailTextView->text(), "");
    EXPECT_FALSE(screen.tipsLab->isHidden());
    EXPECT_NE(ui.findText("如道路、门牌号、小区、楼栋号、单元"), nullptr);
    // The typed detail starts where its placeholder does, and not left of its title.
    const double detailLeft = screen.detailTextView->frameInWindow().minX() + screen.detailTextView->textRect().minX();
    EXPECT_NEAR(detailLeft, screen.tipsLab->frameInWindow().minX(), 1);
    EXPECT_GE(detailLeft, ui.findText("详细地址：")->frameInWindow().minX());

    // Typing past 25 characters cuts the name back, never inside a character.
    retype(*screen.nameTF, std::string(24, 'a') + "😀");
    EXPECT_EQ(screen.nameTF->text(), std::string(24, 'a'));
}

TEST_F(AddressScreensTest, TheChecksRunInOrderAndOnlyAPassingFormSendsItsFieldsAsTyped)
{
    struct Case {
        const char* name;
        std::string person;
        std::string phone;
        std::string region;
        std::string detail;
        const char* toast;
    };
    const std::string nameMessage = "收货人姓名长度需要在2-25个字符之间，不可包含非法字符";
    // The case with both region and detail empty expects the region's message, which fixes the
    // order of those two checks. " 路 " passes where "路" fails, because spaces count towards the
    // length and are sent as typed.
    const Case cases[] = {
        { "name of 1", "李", "13800138000", "广东省-广州市-天河区", "体育西路", nameMessage.c_str() },
        { "phone of 10", "李明", "1380013800", "广东省-广州市-天河区", "体育西路", "请输入11位手机号码" },
        { "phone of 12", "李明", "138001380000", "广东省-广州市-天河区", "体育西路", "请输入11位手机号码" },
        { "phone with a letter", "李明", "1380013800a", "广东省-广州市-天河区", "体育西路", "请输入11位手机号码" },
        { "empty region and detail", "李明", "13800138000", "", "", "请选择所在地区" },
        { "detail of 1", "李明", "13800138000", "广东省-广州市-天河区", "路", "详细地址不能为空" },
        { "name of 2", "李明", "13800138000", "广东省-广州市-天河区", "体育", nullptr },
        { "name of 25, spaces kept", std::string(23, 'a') + " b", "13800138000", "广东省-广州市-天河区", " 路 ", nullptr },
    };
    answerSave(200, "保存成功");
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto& screen = openForm(nullptr);
        retype(*screen.nameTF, test.person);
        retype(*screen.phoneTF, test.phone);
        screen.areaTF->setText(test.region);
        retype(*screen.detailTextView, test.detail);
        // Requests pile up over the cases, so each case compares with the count just before its
        // own tap.
        const std::size_t before = requestsTo(JOVAddressDetailVC::editPath);
        ASSERT_TRUE(ui.tapText("保存"));
        if (test.toast) {
            EXPECT_EQ(toast(), test.toast);
            EXPECT_EQ(requestsTo(JOVAddressDetailVC::editPath), before);
        } else {
            const auto sent = env.server().requestsTo(JOVAddressDetailVC::editPath);
            ASSERT_EQ(sent.size(), before + 1);
            EXPECT_EQ(sent.back().field("address_name"), test.person);
            EXPECT_EQ(sent.back().field("address_phone"), test.phone);
            EXPECT_EQ(sent.back().field("consignee_address"), test.region);
            EXPECT_EQ(sent.back().field("address_detail"), test.detail);
        }
        // Lets the toast go and a passing form finish leaving before the next case builds its
        // screens.
        ui.advance(1.1);
    }

    // A stored name of 26 characters, left as it is, is refused all the same.
    auto longName = storedAddress;
    // The cut to 25 runs on typing, so a longer stored name reaches the form uncut and must be
    // caught by the check on saving.
    longName["address_name"] = std::string(26, 'a');
    openForm(longName);
    ASSERT_TRUE(ui.tapText("保存"));
    EXPECT_EQ(toast(), nameMessage);
}

TEST_F(AddressScreensTest, ASaveShowsTheMessageAtOnceAndLeavesASecondLaterWhileAFailureStays)
{
    auto& screen = openForm();
    answerSave(200, "保存成功");
    ASSERT_TRUE(ui.tapText("保存"));
    EXPECT_EQ(toast(), "保存成功");
    // The record is asked for as soon as the save succeeds, not when the form leaves.
    EXPECT_EQ(requestsTo("user/userinfo"), 1u);
    // At 0.9 seconds the form must still be there, and at 1.1 it must be gone, which pins the
    // delay between the two.
    ui.advance(0.9);
    EXPECT_EQ(form(), &screen);
    ui.advance(0.2);
    EXPECT_EQ(top<JOVMyAddressVC>(), list.get());

    // An empty message falls back to the default title of the tips view, so a failure is not
    // silent.
    for (const auto& [code, msg, shown] : { std::tuple(0, "保存失败", "保存失败"), std::tuple(0, "", JOVBaseTipsView::defaultTitle) }) {
        auto& failing = openForm();
        answerSave(code, msg);
        ASSERT_TRUE(ui.tapText("保存"));
        EXPECT_EQ(toast(), shown);
        ui.advance(2);
        EXPECT_EQ(form(), &failing);
        EXPECT_EQ(failing.nameTF->text(), "李明");
    }
    // Still the one request from the first save: a failed save does not refresh the record.
    EXPECT_EQ(requestsTo("user/userinfo"), 1u);

    // Gone before its second is up, the form pops nothing more.
    openForm();
    answerSave(200, "保存成功");
    ASSERT_TRUE(ui.tapText("保存"));
    // The form is popped by hand while its own departure is still pending. If that pop still ran,
    // it would take the list away as well and leave the root on top.
    stack->popViewController(false);
    ui.advance(1.1);
    EXPECT_EQ(top<JOVMyAddressVC>(), list.get());
}

// The address is saved and the answer goes missing: the user record asked for next says so, and the
// form leaves as after a success, with no word of the lost answer; a record without the typed address
// tells the lost answer and keeps the form. "保存" sends nothing before the record is in.
TEST_F(AddressScreensTest, ASaveWhoseAnswerWasLostLeavesWhenTheUserRecordHoldsTheAddress)
{
    for (const auto& lost : lostAnswers()) {
        for (const bool saved : { true, false }) {
            SCOPED_TRACE(lost.what + (saved ? ", saved" : ", not saved"));
            // Stands for what the server holds. The edit handler below overwrites the address when
            // the save is meant to have arrived, and the record handler returns whatever is there
            // by then.
            nlohmann::json record = { { "account", "wanjia2024" }, { "receive_address", storedAddress } };
            env.server().route(JOVAddressDetailVC::editPath, [&](const platform::testing::FakeRequest& request) {
                if (saved)
                    record["receive_address"] = request.fieldMap();
                return lost.reply;
            });
            env.server().route("user/userinfo", [&](const platform::testing::FakeRequest&) { return FakeReply::json(reply(200, record)); });
            auto& screen = openForm();
            retype(*screen.detailTextView, "体育东路 8 号");
            // Forgets what opening the form sent, so that the counts below concern this save
            // alone.
            env.server().clearRequests();
            // Held from here on so the test can stop between the lost answer and the user record.
            env.server().setHoldsReplies(true);
            ASSERT_TRUE(ui.tapText("保存"));
            env.server().deliverHeldReply(JOVAddressDetailVC::editPath, 0);
            ui.pump();
            // With the record still outstanding the outcome is unknown, so nothing may be said
            // yet.
            EXPECT_EQ(toast(), "");
            ASSERT_TRUE(ui.tapText("保存"));
            EXPECT_EQ(requestsTo(JOVAddressDetailVC::editPath), 1u) << "nothing more goes before the record";
            // Turned off before the delivery so that whatever is requested afterwards is answered
            // without further help.
            env.server().setHoldsReplies(false);
            env.server().deliverHeldReply("user/userinfo", 0);
            ui.pump();
            // A record with the new address counts as success and stays quiet; one with the old
            // address brings up the message for this kind of lost answer.
            EXPECT_EQ(toast(), saved ? "" : lost.toast);
            ui.advance(1.1);
            if (saved) {
                EXPECT_EQ(top<JOVMyAddressVC>(), list.get());
            } else {
                EXPECT_EQ(form(), &screen);
            }
            // Gives a remaining toast time to go, since the next round expects none.
            ui.advance(1.1);
        }
    }
}

TEST_F(AddressScreensTest, BackLeavesAtOnceWithoutChangesAndOtherwiseAsksWhetherToSave)
{
    // Unchanged: straight back.
    openForm();
    ASSERT_TRUE(ui.tap(*form()->backImgView));
    EXPECT_EQ(top<JOVMyAddressVC>(), list.get());
    EXPECT_EQ(ui.find<JOVAddressTipsView>(), nullptr);

    // A stored field that is missing never matches, even an empty field.
    auto partial = storedAddress;
    // The form shows an empty detail, but the record has no such key, so the two count as
    // different and the prompt appears although nothing was typed.
    partial.erase("address_detail");
    openForm(partial);
    ASSERT_TRUE(ui.tap(*form()->backImgView));
    ASSERT_NE(ui.find<JOVAddressTipsView>(), nullptr);
    EXPECT_NE(ui.findText("是否保存此次编辑结果?"), nullptr);
    // The dimmed area takes the tap and does nothing with it.
    EXPECT_FALSE(ui.tapAt({ 5, 5 }));
    ASSERT_NE(ui.find<JOVAddressTipsView>(), nullptr);
    EXPECT_NE(form(), nullptr);
    ASSERT_TRUE(ui.tapText("不保存"));
    EXPECT_EQ(ui.find<JOVAddressTipsView>(), nullptr);
    EXPECT_EQ(top<JOVMyAddressVC>(), list.get());
    EXPECT_EQ(requestsTo(JOVAddressDetailVC::editPath), 0u);

    // "保存" with a field that fails: the prompt goes, the toast shows, the form stays.
    openForm();
    retype(*form()->phoneTF, "123");
    ASSERT_TRUE(ui.tap(*form()->backImgView));
    // Searches inside the prompt, because the form behind it has a "保存" button too.
    ASSERT_TRUE(ui.tap(*ui.findText("保存", ui.find<JOVAddressTipsView>())));
    EXPECT_EQ(ui.find<JOVAddressTipsView>(), nullptr);
    EXPECT_EQ(toast(), "请输入11位手机号码");
    EXPECT_NE(form(), nullptr);

    // And with valid fields it saves and leaves.
    ui.advance(1.1);
    // Routed before the second attempt, which is the first here to pass the checks and reach the
    // server.
    answerSave(200, "保存成功");
    retype(*form()->phoneTF, "13900139000");
    ASSERT_TRUE(ui.tap(*form()->backImgView));
    ASSERT_TRUE(ui.tap(*ui.findText("保存", ui.find<JOVAddressTipsView>())));
    EXPECT_EQ(env.server().requestsTo(JOVAddressDetailVC::editPath).back().field("address_phone"), "13900139000");
    ui.advance(1.1);
    EXPECT_EQ(top<JOVMyAddressVC>(), list.get());
}

// The edge swipe is a way back too: what was typed is not lost to it without the question.
TEST_F(AddressScreensTest, ASwipeBackAsksTheSameQuestionOnceSomethingWasEdited)
{
    openForm();
    ASSERT_TRUE(ui.swipeBack());
    EXPECT_EQ(top<JOVMyAddressVC>(), list.get()) << "unchanged: the swipe simply goes back";

    openForm();
    retype(*form()->nameTF, "王小明");
    // A false result means that the swipe was refused: the form stays and the prompt comes up
    // instead.
    EXPECT_FALSE(ui.swipeBack());
    ASSERT_NE(form(), nullptr);
    ASSERT_NE(ui.find<JOVAddressTipsView>(), nullptr);
    EXPECT_NE(ui.findText("是否保存此次编辑结果?"), nullptr);
    EXPECT_EQ(form()->nameTF->text(), "王小明");
    // A second swipe while the question is up asks nothing more.
    EXPECT_FALSE(ui.swipeBack());
    EXPECT_EQ(ui.findAll<JOVAddressTipsView>().size(), 1u);

    answerSave(200, "保存成功");
    ASSERT_TRUE(ui.tap(*ui.findText("保存", ui.find<JOVAddressTipsView>())));
    // Saving from the prompt sends the edited name, so the question raised by a swipe leads into
    // the same save as the one raised by the back button.
    EXPECT_EQ(env.server().requestsTo(JOVAddressDetailVC::editPath).back().field("address_name"), "王小明");
    ui.advance(1.1);
    EXPECT_EQ(top<JOVMyAddressVC>(), list.get());
}

TEST_F(AddressScreensTest, ADoubleTapOnSaveSendsTheAddressOnce)
{
    auto& screen = openForm();
    answerSave(200, "保存成功");
    // The tap is passed as a lambda so the helper can repeat it. One request means that the second
    // tap was ignored while the first save was under way.
    EXPECT_EQ(requestsOfADoubleTap(env, JOVAddressDetailVC::editPath, [&] { ASSERT_TRUE(ui.tap(*screen.preserveBtn)); }), 1u);
    EXPECT_EQ(toast(), "保存成功");
}

TEST_F(AddressScreensTest, TheRegionComesFromThePickerAndBrokenRegionDataOpensNone)
{
    auto& screen = openForm(nullptr);
    ASSERT_TRUE(ui.tapText("所在地区"));
    auto* sheet = ui.find<MBZPickerView>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_NE(ui.findText("省市区"), nullptr);
    EXPECT_EQ(sheet->font, 15);
    EXPECT_EQ(sheet->rowHeight, 30);
    // Waits until the sheet has finished sliding in, and further down until it has slid out, so
    // that taps and lookups do not meet it halfway.
    ui.advance(MBZPickerView::animationDuration);
    // Cancelled: the field stays as it was.
    ASSERT_TRUE(ui.tapText("取消"));
    ui.advance(MBZPickerView::animationDuration);
    EXPECT_EQ(ui.find<MBZPickerView>(), nullptr);
    EXPECT_EQ(screen.areaTF->text(), "");

    // Confirmed without a turn: the first province, city and district.
    ASSERT_TRUE(ui.tapText("所在地区"));
    ui.advance(MBZPickerView::animationDuration);
    ASSERT_TRUE(ui.tapText("确定"));
    ui.advance(MBZPickerView::animationDuration);
    EXPECT_EQ(screen.areaTF->text(), "北京市-市辖区-东城区");

    // A turned wheel.
    ASSERT_TRUE(ui.tapText("所在地区"));
    ui.advance(MBZPickerView::animationDuration);
    // Looked up again because each opening is followed by the sheet's removal, so the pointer from
    // the first opening no longer serves.
    sheet = ui.find<MBZPickerView>();
    // Rows are 30 high, so dragging up by 30 * 18 = 540 turns the first wheel 18 rows, from 北京市 to
    // 广东省. City and district then show the first entries of the new province.
    ASSERT_TRUE(ui.drag(*sheet->pickerView->viewForRowShown(0, 0), 0, -30 * 18));
    ASSERT_TRUE(ui.tapText("确定"));
    ui.advance(MBZPickerView::animationDuration);
    EXPECT_EQ(screen.areaTF->text(), "广东省-广州市-荔湾区");

    const auto plist = env.bundleFolder() / JOVAddressDetailVC::regionResource;
    // In order: no file, no provinces, a city without districts, a province without cities, and a
    // document cut off midway. Each lacks something the three wheels need.
    const char* broken[] = {
        nullptr,
        "<plist><dict></dict></plist>",
        "<plist><dict><key>广东省</key><array><dict><key>广州市</key><array/></dict></array></dict></plist>",
        "<plist><dict><key>广东省</key><array/></dict></plist>",
        "<plist><dict><key>广东省</key>",
    };
    for (const char* data : broken) {
        SCOPED_TRACE(data ? data : "missing");
        // Removed first in each round, so the null entry really means a missing file and not the
        // data of the round before.
        std::filesystem::remove(plist);
        if (data) {
            ASSERT_TRUE(platform::core::FileIO::writeAtomically(plist, data));
        }
        ui.advance(1.1);
        // The same form opened the picker with good data earlier, so the file has to be read again
        // on each tap for these cases to fail as expected.
        ASSERT_TRUE(ui.tapText("所在地区"));
        EXPECT_EQ(toast(), "地区数据有误，请稍后再试~");
        EXPECT_EQ(ui.find<MBZPickerView>(), nullptr);
    }
}
