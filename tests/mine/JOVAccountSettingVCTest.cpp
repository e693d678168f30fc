/*
 * Drives the account settings screen against a fake server and checks what its rows show, where a
 * tap leads, which requests go out and what the toasts say. The fixture's constructor prepares
 * replies and saved app data; open() then logs in, saves a user record and pushes the screen, and
 * the row helpers work on that screen by row title. Tests change its state by saving another
 * record, replacing a route or holding a reply back, and in most places pump the UI before they
 * look at the result. Routes and saved data that the screen needs on opening must therefore be in
 * place before open(). The server's request history runs on when a test opens a second screen, so
 * request counts add up unless they are cleared.
 */
#include "account/JOVBindPhoneOrEmailVC.h"
#include "account/JOVCeritifitionVC.h"
#include "account/JOVChangePWDVC.h"
#include "account/JOVLoginVC.h"
#include "account/JOVToBindPhoneTipsView.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/ui/JOVToolClass.h"
#include "mine/JOVAccountSetCell.h"
#include "mine/JOVAccountSettingVC.h"
#include "mine/JOVBindQQView.h"
#include "mine/JOVChangeNickNameVC.h"
#include "mine/JOVMyAddressVC.h"
#include "mine/KZCloseAccountView.h"
#include "platform/core/Application.h"
#include "platform/core/FileIO.h"
#include "platform/core/Keychain.h"
#include "platform/core/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/WebImageLoader.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tests/mine/MineScreenTest.h"
#include "tests/support/LostAnswers.h"
#include "wallet/JOVPayPWDVC.h"
#include "web/JOVWkWebViewVC.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <tuple>

using namespace platform::ui;
using namespace mine_test;
using platform::graphics::Color;
using platform::graphics::Image;
using platform::testing::FakeReply;

namespace {

// Lets the assertions name an expected colour by its hex text; the second argument stays 1 for all
// of them.
Color settingsHex(const char* text)
{
    return JOVToolClass::getColorWithHexString(text, 1);
}

// The base record has its phone, e-mail, name, ID and address filled in, so those rows show
// values, while QQ and the picture are empty and no closure is pending. Tests take it as it is or
// change single fields, which keeps each expectation tied to the field it names.
const nlohmann::json settingsUser = {
    { "account", "wanjia2024" }, { "nickname", "逍遥玩家" }, { "phone", "13800138000" }, { "email", "wanjia2024@example.com" },
    { "qq", "" }, { "real_name", "王小明" }, { "idcard", "110101199003071234" }, { "is_unsubscribe", "0" }, { "head_img", "" },
    { "receive_address",
        { { "address_name", "李明" }, { "address_phone", "13800138000" }, { "consignee_address", "广东省-广州市-天河区" },
            { "address_detail", "体育西路 100 号" } } },
};

// Replaces whole top-level fields and does not merge nested ones, so a test that changes part of
// receive_address has to give all of it. A null value is stored as null; it does not remove the
// field.
nlohmann::json settingsUserWith(const nlohmann::json& changes)
{
    // Works on a copy, so the shared base record stays the same for the next case.
    auto user = settingsUser;
    for (const auto& [key, value] : changes.items())
        user[key] = value;
    return user;
}

// A file's immutable mark, which even the super-user cannot delete through; false where the file
// system or the process cannot set it.
bool setImmutable(const std::filesystem::path& path, bool immutable)
{
    // Read access is enough to reach the flags through ioctl, and O_NONBLOCK keeps the open from
    // waiting if the path should be a FIFO.
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (file < 0)
        return false;
    int flags = 0;
    // FS_IOC_SETFLAGS writes the complete set of flags, so the present ones are read first and a
    // single bit is changed. Starting from zero would drop whatever other flags the file has.
    bool done = ::ioctl(file, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        // This can fail even for the super-user, for instance in a container without the needed
        // capability, so the caller must look at the result.
        done = ::ioctl(file, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(file);
    return done;
}

// The helpers below all work on `settings`, the screen opened last, so open() has to run before
// any of them. A test that builds a screen of its own, as the one for "qq" does, cannot reach that
// screen through them.
class AccountSettingsTest : public MineScreenTest {
protected:
    // Saves the app information and the agreements before any screen exists. The test about their
    // late arrival removes both again. A test may route a path set here once more, and the newer
    // reply is then the one given.
    AccountSettingsTest()
    {
        env.server().route("user/get_protocol",
            FakeReply::json(reply(200, { { "unsubscribe_protocol_title", "账号注销协议" }, { "unsubscribe_protocol_url", "http://box.example/h5/unsubscribe" } })));
        env.server().route("user/thirdparty", FakeReply::json(reply(200)));
        JOVLoginInfoTools::saveIndexAppInfo({ { "app_copyright", "游戏盒子 版权所有" }, { "app_copyright_en", "Copyright gamebox" },
            { "ios_version", "1.0.0" }, { "ios_app_download", "http://box.example/h5/download" } });
        JOVLoginInfoTools::saveJOVUserProtocolModel({ { "privacy_title", "隐私政策" }, { "privacy_url", "http://box.example/h5/privacy" },
            { "post_title", "用户协议" }, { "url", "http://box.example/h5/agreement" } });
    }

    // The settings pushed over a plain root, for `user`.
    JOVAccountSettingVC& open(const nlohmann::json& user = settingsUser, const std::string& type = "")
    {
        // The login and the record are stored before the screen is made, so its first drawing
        // already has them.
        logIn();
        JOVLoginInfoTools::saveUserInfo(user);
        // The plain root lies under the settings so that they can be popped. It also counts in the
        // stack: after a log-out there are three controllers, the root, the settings and the
        // login.
        stack = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        ui.boot(stack);
        settings = std::make_shared<JOVAccountSettingVC>();
        // The type has to be set before the push, since "icon" and "qq" act when the screen is
        // shown.
        settings->setTypeStr(type);
        stack->pushViewController(settings, false);
        ui.pump();
        return *settings;
    }

    // Searches the screen's own title array, not the cells. The array keeps "注销账号" even while the
    // cell reads "取消注销", so tests always ask for that row by "注销账号"; the empty title finds the
    // log-out row. An unknown title is recorded as a failure and gives a default path, and the
    // test runs on.
    IndexPath pathOf(const std::string& title) const
    {
        const auto& titles = settings->leftTitleArr;
        for (std::size_t s = 0; s < titles.size(); ++s) {
            for (std::size_t r = 0; r < titles[s].size(); ++r) {
                if (titles[s][r] == title)
                    return { static_cast<int>(s), static_cast<int>(r) };
            }
        }
        ADD_FAILURE() << "no row " << title;
        return {};
    }

    // The row's cell, scrolled into sight.
    JOVAccountSetCell& row(const std::string& title)
    {
        auto& table = *settings->tableView;
        const IndexPath path = pathOf(title);
        const Rect rect = table.rectForRow(path);
        // The largest offset the table can scroll to, or 0 when the content is shorter than the
        // table. With a content height of 1000 and a table height of 600 it is 400; a row at y 700
        // asks for 680 and gets 400, one at y 10 asks for -10 and gets 0.
        const double most = std::max(0.0, table.contentSize().height - table.bounds().height());
        table.setContentOffset({ 0, std::min(most, std::max(0.0, rect.y() - 20)) });
        // The table lays out the rows now in sight before the cell is asked for.
        ui.pump();
        auto* cell = dynamic_cast<JOVAccountSetCell*>(table.cellForRowAt(path));
        EXPECT_NE(cell, nullptr) << title;
        return *cell;
    }

    // Looks the cell up anew on each call, so the text read is the one after the latest redraw and
    // not that of a cell kept from before.
    std::string rightText(const std::string& title) { return row(title).rightTitleLab().text(); }

    // Taps the left label, so this does not serve for the log-out row, whose title is empty; tests
    // tap its exitBtn() instead. A failed ASSERT leaves this helper but not the test that called
    // it.
    void tapRow(const std::string& title)
    {
        ASSERT_TRUE(ui.tap(row(title).leftTitleLab()));
    }

    // The toast goes before the next tap.
    void waitOutToast() { ui.advance(1.1); }

    // Ownership is shared with the navigation stack. The check that a popped screen goes away has
    // to reset this pointer as well as pop, or the screen would live on through it.
    std::shared_ptr<JOVAccountSettingVC> settings;
};

} // namespace

// Goes through all 17 rows by title, scrolling to each. Section titles are rows too: the first
// title of each of the first three sections is its heading, and the fourth section holds just the
// log-out row.
TEST_F(AccountSettingsTest, TheTableHoldsItsRowsByTitleWithGreySectionTitlesAndArrowsOnlyWhereATapLeads)
{
    auto& screen = open();
    EXPECT_NE(ui.findText("账户设置"), nullptr);
    EXPECT_EQ(screen.tableView->sectionCount(), 4);
    const std::vector<std::vector<std::string>> titles {
        { "资料信息", "账号", "头像", "昵称", "QQ", "收货地址" },
        { "安全信息", "手机绑定", "邮箱绑定", "实名认证", "修改登录密码", "支付密码", "注销账号" },
        { "设置", "清除缓存", "检查更新" },
        { "" },
    };
    EXPECT_EQ(screen.leftTitleArr, titles);
    // A title not listed here must show an arrow, which includes rows that act in place, such as
    // "清除缓存" and "检查更新".
    const std::set<std::string> withoutArrow { "资料信息", "账号", "安全信息", "设置", "" };
    for (const auto& section : titles) {
        for (const auto& title : section) {
            SCOPED_TRACE(title);
            auto& cell = row(title);
            EXPECT_EQ(cell.leftTitleLab().text(), title);
            // The log-out row is also the first of its section, but its empty title makes it no
            // heading. The colour check adds the empty title back, so grey is expected there as
            // well.
            const bool sectionTitle = title == section.front() && !title.empty();
            EXPECT_EQ(cell.leftTitleLab().textColor(), settingsHex(sectionTitle || title.empty() ? "#999999" : "#222222"));
            EXPECT_EQ(cell.arrowImgView().isHidden(), withoutArrow.contains(title));
            EXPECT_EQ(cell.exitBtn().isHidden(), !title.empty());
            EXPECT_EQ(cell.lineView().isHidden(), title.empty());
        }
    }
    EXPECT_EQ(rightText("账号"), "wanjia2024");
    EXPECT_EQ(rightText("昵称"), "逍遥玩家");
    EXPECT_EQ(rightText("检查更新"), "1.0.0");
    // A complete address leaves the right-hand side empty; a text appears there when the address
    // is missing or incomplete.
    EXPECT_EQ(rightText("收货地址"), "");
    // The phone keeps its first three and last four digits, so 13800138000 becomes 138, four stars
    // and 8000.
    EXPECT_EQ(rightText("手机绑定"), "138****8000");
    // Of the part before the at sign, the first and last characters stay. Four stars stand for the
    // eight characters between them, so the number of stars does not tell the length.
    EXPECT_EQ(rightText("邮箱绑定"), "w****4@example.com");
    // The name keeps its first character and has one star for each of the other two; the ID keeps
    // its first and last digits.
    EXPECT_EQ(rightText("实名认证"), "王**，1************4");
    EXPECT_EQ(row("QQ").rightTitleLab().text(), "未添加");
    EXPECT_EQ(row("QQ").rightTitleLab().textColor(), settingsHex("#999999"));
    EXPECT_EQ(row("手机绑定").rightTitleLab().textColor(), settingsHex("#222222"));
    EXPECT_EQ(row("头像").headImgView().isHidden(), false);
    EXPECT_EQ(row("昵称").headImgView().isHidden(), true);
    // The closure agreement is asked for as the screen opens, and scrolling through all the rows
    // does not ask for it again.
    EXPECT_EQ(env.server().requestsTo(JOVAccountSettingVC::protocolPath).size(), 1u);
}

// One screen stays open through all the cases. Saving a record is enough to make it redraw, and
// each record is built from the base one, so no case carries over into the next.
TEST_F(AccountSettingsTest, RightHandTextsFollowTheRecordAndANewUserRecordRedrawsThem)
{
    struct Case {
        const char* name;
        nlohmann::json changes;
        const char* title;
        const char* shown;
        bool grey;
    };
    // The phone cases sit on both sides of the 11 digits that count as bound: 10 and 12 are each
    // shown as "未绑定". Name and ID are needed together, so a lack of either one gives "去认证".
    const Case cases[] = {
        { "a QQ number", { { "qq", "12345678" } }, "QQ", "12345678", false },
        { "a phone of 10", { { "phone", "1380013800" } }, "手机绑定", "未绑定", true },
        { "a phone of 12", { { "phone", "138001380001" } }, "手机绑定", "未绑定", true },
        { "no phone", { { "phone", "" } }, "手机绑定", "未绑定", true },
        { "an e-mail without an at sign", { { "email", "abcdef" } }, "邮箱绑定", "未绑定", true },
        { "an ID of 10", { { "idcard", "1234567890" } }, "实名认证", "去认证", true },
        { "no name", { { "real_name", "" } }, "实名认证", "去认证", true },
        { "an address without its detail",
            { { "receive_address", { { "address_name", "李明" }, { "address_phone", "1" }, { "consignee_address", "广东省" }, { "address_detail", "" } } } },
            "收货地址", "未添加", true },
        { "no address", { { "receive_address", nullptr } }, "收货地址", "未添加", true },
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JOVLoginInfoTools::saveUserInfo(settingsUserWith(c.changes));
        ui.pump();
        auto& label = row(c.title).rightTitleLab();
        EXPECT_EQ(label.text(), c.shown);
        // Grey marks a text that stands in for a missing value, dark one that shows the user's
        // own.
        EXPECT_EQ(label.textColor(), settingsHex(c.grey ? "#999999" : "#222222"));
    }
    // A pending closure changes the cell's left title while the row is still found by its old one.
    JOVLoginInfoTools::saveUserInfo(settingsUserWith({ { "is_unsubscribe", "1" } }));
    ui.pump();
    EXPECT_EQ(row("注销账号").leftTitleLab().text(), "取消注销");
}

TEST_F(AccountSettingsTest, AnEmptyAvatarAddressShowsThePlaceholderNeverTheEarlierPicture)
{
    env.server().route("/avatars/me.png", FakeReply::bytes(*Image::filled(4, 4, Color::fromRGB(0x336699))->pngData(), "image/png"));
    open(settingsUserWith({ { "head_img", "http://127.0.0.1/avatars/me.png" } }));
    ui.pump();
    auto& avatar = row("头像").headImgView();
    ASSERT_NE(avatar.image(), nullptr);
    // The image's name tells the two pictures apart: the downloaded one has none, the placeholder
    // is called "my_img_head".
    EXPECT_EQ(avatar.image()->name(), "");

    JOVLoginInfoTools::saveUserInfo(settingsUserWith({ { "head_img", "" } }));
    ui.pump();
    // The cell is looked up again after the redraw, so the check does not rest on the reference
    // taken before it.
    ASSERT_NE(row("头像").headImgView().image(), nullptr);
    EXPECT_EQ(row("头像").headImgView().image()->name(), "my_img_head");
    EXPECT_EQ(row("头像").headImgView().backgroundColor(), settingsHex("#E2E2E2"));
}

TEST_F(AccountSettingsTest, EachRowOpensItsScreenWithTheRecordsValues)
{
    // With the phone bound and the e-mail empty, the e-mail row leads to the binding screen, which
    // must then start with an empty number.
    open(settingsUserWith({ { "email", "" } }));
    // Taps a row, gives the push half a second, checks the screen on top and goes back. An ASSERT
    // that fails inside `check` ends just that check, so the return still runs and the next row
    // starts from the settings.
    const auto reachedAndBack = [this](const std::string& title, const std::function<void(ViewController*)>& check) {
        SCOPED_TRACE(title);
        tapRow(title);
        ui.advance(0.5);
        check(stack->topViewController());
        // Has to be read before the way back, which is a transition without animation and would
        // change the answer.
        EXPECT_TRUE(stack->lastTransitionAnimated());
        stack->popToViewController(*settings, false);
        ui.pump();
    };
    reachedAndBack("昵称", [this](ViewController* top) {
        EXPECT_NE(dynamic_cast<JOVChangeNickNameVC*>(top), nullptr);
        EXPECT_NE(ui.findText("修改昵称"), nullptr);
    });
    reachedAndBack("收货地址", [this](ViewController* top) {
        EXPECT_NE(dynamic_cast<JOVMyAddressVC*>(top), nullptr);
        EXPECT_NE(ui.findText("我的收货地址"), nullptr);
    });
    reachedAndBack("手机绑定", [](ViewController* top) {
        auto* binding = dynamic_cast<JOVBindPhoneOrEmailVC*>(top);
        ASSERT_NE(binding, nullptr);
        EXPECT_TRUE(binding->isPhone());
        // The binding screen gets the full number, not the masked text that the row shows.
        EXPECT_EQ(binding->numberStr(), "13800138000");
    });
    reachedAndBack("邮箱绑定", [](ViewController* top) {
        auto* binding = dynamic_cast<JOVBindPhoneOrEmailVC*>(top);
        ASSERT_NE(binding, nullptr);
        EXPECT_FALSE(binding->isPhone());
        EXPECT_EQ(binding->numberStr(), "");
    });
    reachedAndBack("实名认证", [](ViewController* top) {
        auto* verification = dynamic_cast<JOVCeritifitionVC*>(top);
        ASSERT_NE(verification, nullptr);
        // The verification screen likewise gets the name and the ID unmasked.
        EXPECT_EQ(verification->real_name(), "王小明");
        EXPECT_EQ(verification->userIdCard(), "110101199003071234");
    });
    reachedAndBack("修改登录密码", [](ViewController* top) { EXPECT_NE(dynamic_cast<JOVChangePWDVC*>(top), nullptr); });
    reachedAndBack("支付密码", [this](ViewController* top) {
        EXPECT_NE(dynamic_cast<JOVPayPWDVC*>(top), nullptr);
        EXPECT_NE(ui.findText("支付密码"), nullptr);
    });

    // Rows that lead nowhere.
    for (const char* title : { "账号", "资料信息", "设置" }) {
        tapRow(title);
        ui.pump();
        EXPECT_EQ(stack->topViewController(), settings.get()) << title;
        EXPECT_EQ(ui.find<AlertController>(), nullptr);
    }

    // The QQ card over the window, closed by its "取消".
    tapRow("QQ");
    ASSERT_NE(ui.find<JOVBindQQView>(), nullptr);
    EXPECT_NE(ui.findText("绑定QQ号"), nullptr);
    ASSERT_TRUE(ui.tapText("取消"));
    EXPECT_EQ(ui.find<JOVBindQQView>(), nullptr);
}

// Both rows depend on a bound phone but answer differently: the e-mail row shows a toast and
// stays, while the payment password puts up a card with two ways out, "取消" back to the settings
// and "去绑定" to the phone binding.
TEST_F(AccountSettingsTest, WithoutAPhoneTheEmailRowOnlyToastsAndThePaymentPasswordAsksToBindOne)
{
    open(settingsUserWith({ { "phone", "" } }));
    tapRow("邮箱绑定");
    EXPECT_EQ(toast(), "绑定邮箱前需先绑定手机号");
    EXPECT_EQ(stack->topViewController(), settings.get());
    waitOutToast();

    tapRow("支付密码");
    ASSERT_NE(ui.find<JOVToBindPhoneTipsView>(), nullptr);
    EXPECT_NE(ui.findText("您还未绑定手机号，须先绑定手机号"), nullptr);
    EXPECT_EQ(stack->topViewController(), settings.get());
    ASSERT_TRUE(ui.tapText("取消"));
    EXPECT_EQ(ui.find<JOVToBindPhoneTipsView>(), nullptr);
    EXPECT_EQ(stack->topViewController(), settings.get());

    tapRow("支付密码");
    ASSERT_TRUE(ui.tapText("去绑定"));
    EXPECT_EQ(ui.find<JOVToBindPhoneTipsView>(), nullptr);
    auto* binding = dynamic_cast<JOVBindPhoneOrEmailVC*>(stack->topViewController());
    ASSERT_NE(binding, nullptr);
    EXPECT_TRUE(binding->isPhone());
    EXPECT_EQ(binding->numberStr(), "");
}

TEST_F(AccountSettingsTest, APendingClosureIsWithdrawnAtOnceAndTheReplysMessageShownEitherWay)
{
    env.server().route(JOVAccountSettingVC::unsubscribePath, FakeReply::json(reply(200, {}, "已撤销注销申请")));
    // The row takes its title from this record and not from the withdrawal's reply, so the record
    // has to carry "0" for the title to change back.
    env.server().route(RequestHttpEngine::userInfoPath, FakeReply::json(reply(200, settingsUserWith({ { "is_unsubscribe", "0" } }))));
    open(settingsUserWith({ { "is_unsubscribe", "1" } }));
    tapRow("注销账号");
    // Checked before any pump: the tap itself sends the withdrawal, with no confirming card in
    // between.
    ASSERT_EQ(requestsTo(JOVAccountSettingVC::unsubscribePath), 1u);
    EXPECT_EQ(env.server().lastRequestTo(JOVAccountSettingVC::unsubscribePath)->field("type"), "0");
    EXPECT_EQ(ui.find<KZCloseAccountView>(), nullptr);
    ui.pump();
    EXPECT_EQ(toast(), "已撤销注销申请");
    EXPECT_EQ(requestsTo(RequestHttpEngine::userInfoPath), 1u);
    EXPECT_EQ(row("注销账号").leftTitleLab().text(), "注销账号");
    waitOutToast();

    // A refusal keeps the row; a reply without a message shows the toast's own text.
    JOVLoginInfoTools::saveUserInfo(settingsUserWith({ { "is_unsubscribe", "1" } }));
    // Code 0 is a refusal here, and the null message makes the toast fall back to its default
    // title.
    env.server().route(JOVAccountSettingVC::unsubscribePath, FakeReply::json({ { "code", 0 }, { "msg", nullptr } }));
    ui.pump();
    tapRow("注销账号");
    ui.pump();
    EXPECT_EQ(toast(), JOVBaseTipsView::defaultTitle);
    // The one request is that of the accepted withdrawal above; a refusal does not ask for the
    // record.
    EXPECT_EQ(requestsTo(RequestHttpEngine::userInfoPath), 1u);
    EXPECT_EQ(row("注销账号").leftTitleLab().text(), "取消注销");
}

// The server withdraws the pending closure, or keeps it, and its answer goes missing: the record asked
// for next says which, and the row reads "注销账号" or "取消注销" by it. Until the record is in, a tap on
// the row sends nothing more, and nothing is said; a closure still pending is then told as a failure,
// a withdrawn one is shown by the row alone.
TEST_F(AccountSettingsTest, AWithdrawalWhoseAnswerWasLostShowsWhetherTheClosureIsStillPending)
{
    open(settingsUserWith({ { "is_unsubscribe", "1" } }));
    for (const auto& lost : lostAnswers()) {
        for (const bool withdrawn : { true, false }) {
            SCOPED_TRACE(lost.what + (withdrawn ? ", withdrawn" : ", still pending"));
            // Each round has to start from a pending closure, since the round before may have left
            // a withdrawn one in the saved record.
            JOVLoginInfoTools::saveUserInfo(settingsUserWith({ { "is_unsubscribe", "1" } }));
            ui.pump();
            // Both routes share this flag. The withdrawal's handler sets what the server really
            // did although its answer is lost, and the record's handler reports it afterwards.
            bool pending = true;
            env.server().route(JOVAccountSettingVC::unsubscribePath, [&](const platform::testing::FakeRequest&) {
                pending = !withdrawn;
                return lost.reply;
            });
            env.server().route(RequestHttpEngine::userInfoPath, [&](const platform::testing::FakeRequest&) {
                return FakeReply::json(reply(200, settingsUserWith({ { "is_unsubscribe", pending ? "1" : "0" } })));
            });
            // Holding the replies lets the test look at the screen between the lost answer and the
            // arrival of the record.
            env.server().setHoldsReplies(true);
            tapRow("注销账号");
            env.server().deliverHeldReply(JOVAccountSettingVC::unsubscribePath, 0);
            ui.pump();
            // The screen stays silent at this point because it cannot know the outcome yet; the
            // record request checked next is how it finds out.
            EXPECT_EQ(toast(), "");
            ASSERT_EQ(env.server().heldReplyCount(RequestHttpEngine::userInfoPath), 1u);
            tapRow("注销账号");
            EXPECT_EQ(requestsTo(JOVAccountSettingVC::unsubscribePath), 1u) << "nothing more goes before the record";

            // The hold ends first, so later requests are answered without help; the record's reply
            // is held already and is delivered by its own call.
            env.server().setHoldsReplies(false);
            env.server().deliverHeldReply(RequestHttpEngine::userInfoPath, 0);
            ui.pump();
            EXPECT_EQ(row("注销账号").leftTitleLab().text(), withdrawn ? "注销账号" : "取消注销");
            // Just the closure that is still pending gets a toast, the one listed for that kind of
            // lost answer.
            EXPECT_EQ(toast(), withdrawn ? "" : lost.toast);
            EXPECT_EQ(ui.find<KZCloseAccountView>(), nullptr);
            waitOutToast();
            // Clears the history so that the counts of 1 above hold for each round on its own.
            env.server().clearRequests();
        }
    }
}

// A withdrawal answered after a log-out belongs to the account left: no record asked, no word.
TEST_F(AccountSettingsTest, AWithdrawalAnsweredAfterALogOutChangesNothing)
{
    env.server().route(JOVAccountSettingVC::unsubscribePath, FakeReply::json(reply(200, {}, "已撤销注销申请")));
    open(settingsUserWith({ { "is_unsubscribe", "1" } }));
    env.server().setHoldsReplies(true);
    tapRow("注销账号");
    // The login goes between the request and its answer. The routed reply is a success, so the
    // silence checked below comes from the log-out and not from a refusal.
    JOVLoginInfoTools::removeLoginInfo();
    env.server().setHoldsReplies(false);
    env.server().deliverHeldReply(JOVAccountSettingVC::unsubscribePath, 0);
    ui.pump();
    EXPECT_EQ(toast(), "");
    EXPECT_EQ(requestsTo(RequestHttpEngine::userInfoPath), 0u);
}

// A closure the server takes at once (type "3") changes the user record: the row must read "取消注销"
// afterwards, or the withdrawal could not be reached.
TEST_F(AccountSettingsTest, AClosureTakenAtOnceTurnsTheRowIntoItsWithdrawal)
{
    env.server().route(KZCloseAccountView::verifyUnsubPath, FakeReply::json(reply(200, { { "type", "3" }, { "phone", "" } })));
    env.server().route(RequestHttpEngine::userInfoPath, FakeReply::json(reply(200, settingsUserWith({ { "is_unsubscribe", "1" } }))));
    open(settingsUserWith({ { "is_unsubscribe", "0" } }));
    tapRow("注销账号");
    // The closure takes two taps, "确认注销" on the card and "我知道了" on what follows the server's
    // reply. By the end of both, the record has been asked for exactly once.
    ASSERT_TRUE(ui.tapText("确认注销"));
    ui.pump();
    ASSERT_TRUE(ui.tapText("我知道了"));
    ui.pump();
    EXPECT_EQ(requestsTo(RequestHttpEngine::userInfoPath), 1u);
    EXPECT_EQ(row("注销账号").leftTitleLab().text(), "取消注销");
}

TEST_F(AccountSettingsTest, TheClosureViewNamesItsAgreementOnlyOnceTheServerGaveIt)
{
    // Set before open(), since the screen asks for the agreement as it opens and that reply has to
    // be held.
    env.server().setHoldsReplies(true);
    open();
    tapRow("注销账号");
    auto* first = ui.find<KZCloseAccountView>();
    ASSERT_NE(first, nullptr);
    // The card lies in the settings screen's own view, so the screen stays on top of the stack
    // while the card is up.
    EXPECT_EQ(first->superview(), settings->view().get());
    EXPECT_TRUE(first->protocolBtn->isHidden());
    ASSERT_TRUE(ui.tapText("我再想想"));
    EXPECT_EQ(ui.find<KZCloseAccountView>(), nullptr);

    env.server().deliverHeldReply(JOVAccountSettingVC::protocolPath, 0);
    ui.pump();
    tapRow("注销账号");
    auto* second = ui.find<KZCloseAccountView>();
    ASSERT_NE(second, nullptr);
    // The screen's member follows the newest card; the one dismissed before is no longer the card
    // in use.
    EXPECT_EQ(settings->closeAccountView.get(), second);
    ASSERT_FALSE(second->protocolBtn->isHidden());
    ASSERT_TRUE(ui.tap(*second->protocolBtn));
    auto* page = dynamic_cast<JOVWkWebViewVC*>(stack->topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->urlStr(), "http://box.example/h5/unsubscribe");
    EXPECT_EQ(page->titleStr(), "账号注销协议");

    // The view's blocks hold the screen weakly: once popped, the screen goes although the view lives.
    std::weak_ptr<JOVAccountSettingVC> weak = settings;
    // This copy keeps the card alive past the screen. If one of the card's blocks held the screen
    // strongly, the weak pointer below could not expire.
    auto view = settings->closeAccountView;
    // The fixture's own reference goes first, then popping to the root releases the stack's. From
    // here on the row helpers have no screen to work on.
    settings.reset();
    stack->popToRootViewController(false);
    ui.pump();
    EXPECT_TRUE(weak.expired());
}

TEST_F(AccountSettingsTest, AClosureCardOpenedBeforeItsAgreementCameNamesItOnceItComesAndOneThatFailedIsAskedAgain)
{
    // Holds this path alone, so the screen's other requests are answered as usual.
    env.server().setHoldsReplies(JOVAccountSettingVC::protocolPath, true);
    open();
    tapRow("注销账号");
    auto* card = ui.find<KZCloseAccountView>();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->protocolBtn->isHidden());
    // The request on its way serves: none more.
    EXPECT_EQ(env.server().requestsTo(JOVAccountSettingVC::protocolPath).size(), 1u);
    env.server().deliverHeldReply(JOVAccountSettingVC::protocolPath, 0);
    ui.pump();
    // The same card pointer is checked as before: the card already open gains the button, and no
    // second card replaces it.
    ASSERT_FALSE(card->protocolBtn->isHidden());
    EXPECT_EQ(card->protocolBtn->currentTitle(), "账号注销协议");
    ASSERT_TRUE(ui.tapText("我再想想"));

    // A screen whose request failed asks again when the card opens.
    env.server().setHoldsReplies(JOVAccountSettingVC::protocolPath, false);
    env.server().route(JOVAccountSettingVC::protocolPath, FakeReply::transportFailure());
    // Opens a new screen on a new stack. The count of 2 below is the first screen's request plus
    // the failed one of this screen.
    open();
    EXPECT_EQ(env.server().requestsTo(JOVAccountSettingVC::protocolPath).size(), 2u);
    env.server().route(JOVAccountSettingVC::protocolPath,
        FakeReply::json(reply(200, { { "unsubscribe_protocol_title", "账号注销协议" }, { "unsubscribe_protocol_url", "http://box.example/h5/unsubscribe" } })));
    tapRow("注销账号");
    // Opening the card sent the third request, because the screen had neither an agreement nor a
    // request on its way.
    EXPECT_EQ(env.server().requestsTo(JOVAccountSettingVC::protocolPath).size(), 3u);
    card = ui.find<KZCloseAccountView>();
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->protocolBtn->isHidden());
}

TEST_F(AccountSettingsTest, BeforeTheAppInformationAndTheAgreementsComeTheFooterAndTheUpdateCheckWaitForThem)
{
    // The fixture's constructor has saved both of these, so they are removed before open() to make
    // the screen ask the server.
    auto& defaults = platform::core::UserDefaults::current();
    defaults.removeObjectForKey("kRURAVOBaseAPPInfomation");
    defaults.removeObjectForKey("kJOVUserProtocolModelNotification");
    // Version 9.0 is above the 1.0.0 that counts as up to date, so the waiting update check must
    // end by opening the link.
    env.server().route("user/about_us", FakeReply::json(reply(200, { { "app_copyright", "星河版权所有" }, { "app_copyright_en", "Copyright" },
                                                                          { "ios_version", "9.0" }, { "ios_app_download", "http://box.example/h5/download" } })));
    env.server().route("user/protocol", FakeReply::json(reply(200, { { "privacy_title", "隐私政策" }, { "privacy_url", "http://box.example/p" },
                                                                         { "post_title", "用户协议" }, { "url", "http://box.example/u" } })));
    for (const char* path : { "user/about_us", "user/protocol" })
        env.server().setHoldsReplies(path, true);
    open();
    // Without the app information the tap can decide nothing, so neither a toast nor a link
    // appears; the check is carried out once the reply is in.
    tapRow("检查更新");
    EXPECT_EQ(toast(), "");
    EXPECT_TRUE(platform::core::Application::current().openedURLs().empty());
    auto& table = *settings->tableView;
    // The footer lies at the very end of the table. The scroll is repeated after the replies
    // because the footer's texts can change the content's height.
    auto toTheEnd = [&] {
        table.setContentOffset({ 0, std::max(0.0, table.contentSize().height - table.bounds().height()) });
        ui.pump();
    };
    toTheEnd();
    EXPECT_EQ(ui.findTextContaining("《隐私政策》"), nullptr);

    for (const char* path : { "user/about_us", "user/protocol" }) {
        // One request per path, although the tap on the update check needed the app information
        // too: it waits for the request already on its way.
        EXPECT_EQ(env.server().requestsTo(path).size(), 1u) << path;
        env.server().setHoldsReplies(path, false);
        env.server().deliverHeldReply(path, 0);
    }
    ui.pump();
    // The newer version's link opens, once.
    const auto& opened = platform::core::Application::current().openedURLs();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.back().url, "http://box.example/h5/download");
    toTheEnd();
    EXPECT_NE(ui.findTextContaining("《隐私政策》 与 《用户协议》"), nullptr);
    EXPECT_NE(ui.findText("星河版权所有\nCopyright"), nullptr);
}

TEST_F(AccountSettingsTest, TheAgreementLineSitsHigherUnderTheCopyrightAndEachHalfOpensItsAgreement)
{
    for (bool copyright : { true, false }) {
        SCOPED_TRACE(copyright);
        platform::testing::TestEnvironment fresh(std::filesystem::path(GAMEBOX_SOURCE_DIR) / "resources");
        platform::testing::UiDriver driver(fresh);
        JOVLoginInfoTools::saveUserLoginInfo({ { "token", "tk-1" }, { "user_id", "10001" } });
        JOVLoginInfoTools::saveJOVUserProtocolModel({ { "privacy_title", "隐私政策" }, { "privacy_url", "http://box.example/p" },
            { "post_title", "用户协议" }, { "url", "http://box.example/u" } });
        if (copyright)
            JOVLoginInfoTools::saveIndexAppInfo({ { "app_copyright", "版权所有" }, { "app_copyright_en", "Copyright" } });
        auto root = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        driver.boot(root);
        auto screen = std::make_shared<JOVAccountSettingVC>();
        root->pushViewController(screen, false);
        driver.pump();
        auto& table = *screen->tableView;
        table.setContentOffset({ 0, std::max(0.0, table.contentSize().height - table.bounds().height()) });
        driver.pump();
        // Sections count from 0, so 3 is the last one, that of the log-out row.
        View* footer = table.footerViewForSection(3);
        ASSERT_NE(footer, nullptr);
        auto* line = dynamic_cast<Label*>(driver.findTextContaining("《隐私政策》", footer));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), "《隐私政策》 与 《用户协议》  ");
        EXPECT_NEAR(footer->bounds().height() - line->frame().maxY(), JOVToolClass::heightWithPX(copyright ? 140 : 50), 0.01);
        EXPECT_EQ(driver.findText("版权所有\nCopyright", footer) != nullptr, copyright);

        // Far left and far right of the line, beyond where its texts end.
        const Rect onWindow = line->frameInWindow();
        // The first tap falls 2 from the window's left edge, the second 2 short of the line's
        // right end. tapAt takes window coordinates, so the line's frame was converted to the
        // window above.
        for (const auto& [x, url, title] : { std::tuple { 2.0, "http://box.example/p", "隐私政策" },
                 std::tuple { onWindow.maxX() - 2, "http://box.example/u", "用户协议" } }) {
            ASSERT_TRUE(driver.tapAt({ x, onWindow.midY() }));
            auto* page = dynamic_cast<JOVWkWebViewVC*>(root->topViewController());
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->urlStr(), url);
            EXPECT_EQ(page->titleStr(), title);
            root->popToViewController(*screen, false);
            driver.pump();
        }
    }
}

TEST_F(AccountSettingsTest, AnUnavailableSourceDoesNothingAndACancelledPickerCloses)
{
    auto& screen = open();
    tapRow("头像");
    auto* sheet = dynamic_cast<AlertController*>(ui.topScreen());
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->actions().size(), 3u);
    EXPECT_EQ(sheet->actions()[0].title, "手机相册选择");
    EXPECT_EQ(sheet->actions()[1].title, "相机");
    EXPECT_EQ(sheet->actions()[2].title, "取消");
    EXPECT_EQ(sheet->actions()[2].style, AlertActionStyle::cancel);
    // No source has been made available yet, so the sheet closes and no picker takes its place.
    ASSERT_TRUE(ui.tapText("手机相册选择"));
    EXPECT_EQ(screen.presentedViewController(), nullptr);

    ImagePickerController::setSourceTypeAvailable(ImagePickerSourceType::camera, true);
    tapRow("头像");
    ASSERT_TRUE(ui.tapText("相机"));
    auto* picker = dynamic_cast<ImagePickerController*>(screen.presentedViewController().get());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->sourceType(), ImagePickerSourceType::camera);
    EXPECT_TRUE(picker->allowsEditing());
    ASSERT_TRUE(ui.tapText("取消"));
    EXPECT_EQ(screen.presentedViewController(), nullptr);
    // Neither the unavailable source nor the cancelled picker may send a picture.
    EXPECT_EQ(requestsTo("user/head_imag"), 0u);
}

TEST_F(AccountSettingsTest, APickedPictureGoesUpAsAnEightyPixelSquareBeforeThePickerClosesAndTheRecordIsFetchedAgain)
{
    ImagePickerController::setSourceTypeAvailable(ImagePickerSourceType::photoLibrary, true);
    // Set inside the upload's handler, so it records whether the picker was still on screen when
    // the server got the picture. Looking afterwards would be too late, as the picker is gone by
    // then.
    bool pickerShownAtUpload = false;
    env.server().route("user/head_imag", [&](const platform::testing::FakeRequest&) {
        pickerShownAtUpload = settings->presentedViewController() != nullptr;
        return FakeReply::json(reply(200, { { "head_img", "http://127.0.0.1/avatars/new.png" } }, "头像修改成功"));
    });
    env.server().route(RequestHttpEngine::userInfoPath, FakeReply::json(reply(200, settingsUserWith({ { "head_img", "http://127.0.0.1/avatars/new.png" } }))));
    env.server().route("/avatars/new.png", FakeReply::bytes(*Image::filled(8, 8, Color::fromRGB(0x22AA44))->pngData(), "image/png"));
    auto& screen = open();
    tapRow("头像");
    ASSERT_TRUE(ui.tapText("手机相册选择"));
    auto* picker = dynamic_cast<ImagePickerController*>(screen.presentedViewController().get());
    ASSERT_NE(picker, nullptr);
    // The switch turned on above is that of the photo library, yet the picker opened by this
    // choice shows the saved photos album.
    EXPECT_EQ(picker->sourceType(), ImagePickerSourceType::savedPhotosAlbum);
    // The picture is oblong and has a scale of 2, so the 80 by 80 checked below, counted in
    // pixels, cannot come from sending it unchanged.
    picker->finishPicking(Image::filled(300, 200, Color::fromRGB(0xCC3300), 2));
    ui.pump();

    EXPECT_TRUE(pickerShownAtUpload);
    EXPECT_EQ(screen.presentedViewController(), nullptr);
    ASSERT_EQ(requestsTo("user/head_imag"), 1u);
    const auto& file = env.server().lastRequestTo("user/head_imag")->file;
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->fileName, "head_imag.png");
    EXPECT_EQ(file->contentType, "image/png");
    auto sent = Image::fromBytes(file->data);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->pixelWidth(), 80);
    EXPECT_EQ(sent->pixelHeight(), 80);
    // The toast is the screen's own text; the reply's message "头像修改成功" is not shown.
    EXPECT_EQ(toast(), "上传成功");
    EXPECT_EQ(requestsTo(RequestHttpEngine::userInfoPath), 1u);
    // The new picture loads in its own time, so the test waits for it. A width of 8 pixels can be
    // told from the 80 of the upload and shows that the picture came from the address in the
    // record.
    ASSERT_TRUE(env.runUntil([&] {
        const auto& shown = row("头像").headImgView().image();
        return shown && shown->pixelWidth() == 8;
    }));
}

TEST_F(AccountSettingsTest, AFailedUploadShowsTheServersTextOrTheFallback)
{
    ImagePickerController::setSourceTypeAvailable(ImagePickerSourceType::photoLibrary, true);
    auto& screen = open();
    // One answer carries a message to show, the other brings no reply at all and gets the fallback
    // text.
    for (const auto& [answer, shown] : { std::pair { FakeReply::json(reply(1004, {}, "头像图片不能超过 2MB")), "头像图片不能超过 2MB" },
             std::pair { FakeReply::transportFailure(), "盒子开小差啦" } }) {
        SCOPED_TRACE(shown);
        env.server().route("user/head_imag", answer);
        tapRow("头像");
        ASSERT_TRUE(ui.tapText("手机相册选择"));
        auto* picker = dynamic_cast<ImagePickerController*>(screen.presentedViewController().get());
        ASSERT_NE(picker, nullptr);
        picker->finishPicking(Image::filled(100, 100, Color::fromRGB(0x123456)));
        ui.pump();
        EXPECT_EQ(toast(), shown);
        waitOutToast();
    }
    // The count covers both rounds: the 1004 reply settles the matter and asks for nothing, so the
    // single request belongs to the transport failure.
    EXPECT_EQ(requestsTo(RequestHttpEngine::userInfoPath), 1u) << "only a lost answer asks whether the picture was kept";
}

TEST_F(AccountSettingsTest, OpenedForTheIconTheSheetComesOnceTheScreenIsShownAndForQQTheCard)
{
    auto& screen = open(settingsUser, "icon");
    auto* sheet = dynamic_cast<AlertController*>(screen.presentedViewController().get());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->style(), AlertStyle::actionSheet);
    ASSERT_TRUE(ui.tapText("取消"));
    // Shown again later (back from a pushed page) it asks no more.
    tapRow("昵称");
    stack->popViewController(false);
    ui.pump();
    EXPECT_EQ(screen.presentedViewController(), nullptr);

    stack->popToRootViewController(false);
    ui.pump();
    // Built by hand over the same root and pushed with animation. `settings` still points to the
    // first screen, so the checks use `qq` itself.
    auto qq = std::make_shared<JOVAccountSettingVC>();
    qq->setTypeStr("qq");
    stack->pushViewController(qq, true);
    ui.pump();
    EXPECT_NE(ui.find<JOVBindQQView>(), nullptr);
    EXPECT_EQ(qq->presentedViewController(), nullptr);
}

TEST_F(AccountSettingsTest, ClearingTheCacheEmptiesItsFolderAndImagesAreCachedAgainAfterwards)
{
    const auto caches = env.environment().files.caches();
    ASSERT_TRUE(platform::core::FileIO::writeAtomically(caches / "a.bin", std::string(1024 * 1024, 'a')));
    // One file lies at the top and one two folders down, 1 and 2 times 1024 * 1024 bytes. The
    // row's "3.00MB" thus shows that subfolders are counted and that a megabyte is 1024 * 1024.
    ASSERT_TRUE(platform::core::FileIO::writeAtomically(caches / "deep" / "er" / "b.bin", std::string(2 * 1024 * 1024, 'b')));
    open();
    EXPECT_EQ(rightText("清除缓存"), "3.00MB");

    tapRow("清除缓存");
    EXPECT_EQ(toast(), "清除成功");
    EXPECT_EQ(rightText("清除缓存"), "0.00MB");
    EXPECT_FALSE(std::filesystem::exists(caches));

    env.server().route("/images/after.png", FakeReply::bytes(*Image::filled(4, 4, Color::fromRGB(0x336699))->pngData(), "image/png"));
    bool loaded = false;
    // Clearing removed the folder itself and not just its contents, so storing this image works
    // only if the folder is made again.
    platform::graphics::WebImageLoader::shared().load("http://127.0.0.1/images/after.png", [&](auto image, int) { loaded = image != nullptr; });
    ASSERT_TRUE(env.runUntil([&] { return loaded; }));
    EXPECT_TRUE(platform::graphics::WebImageLoader::shared().isDiskCached("http://127.0.0.1/images/after.png"));
    EXPECT_TRUE(std::filesystem::is_directory(caches));
}

TEST_F(AccountSettingsTest, AnEntryThatCannotBeDeletedGivesTheFailureToastAndTheRowShowsWhatIsLeft)
{
    const auto caches = env.environment().files.caches();
    ASSERT_TRUE(platform::core::FileIO::writeAtomically(caches / "gone.bin", std::string(1024 * 1024, 'g')));
    const auto stuck = caches / "locked" / "stuck.bin";
    ASSERT_TRUE(platform::core::FileIO::writeAtomically(stuck, std::string(2 * 1024 * 1024, 's')));
    // Not deletable: a folder without write permission stops anyone but the super-user, who is
    // stopped by the file's immutable mark instead.
    const bool root = ::geteuid() == 0;
    // Mode 0500 still allows listing and entering the folder, so the size of its file can be
    // counted, but deleting an entry needs write permission on the folder. Where neither way of
    // locking works the test is skipped, since the failure it needs cannot be brought about.
    if (root ? !setImmutable(stuck, true) : ::chmod((caches / "locked").c_str(), 0500) != 0)
        GTEST_SKIP() << "this file system cannot keep a file from being deleted";
    // Lifts the lock in its destructor, so a failed ASSERT further down does not leave behind a
    // file that cannot be removed. It is made after the lock has succeeded, and as a local it goes
    // before the fixture does.
    struct Unlock {
        std::function<void()> undo;
        ~Unlock() { undo(); }
    } unlock { [&] { root ? (void)setImmutable(stuck, false) : (void)::chmod((caches / "locked").c_str(), 0700); } };

    open();
    EXPECT_EQ(rightText("清除缓存"), "3.00MB");
    tapRow("清除缓存");
    EXPECT_EQ(toast(), "清除失败，请稍后再试~");
    // Clearing does not stop at the entry it cannot delete: the 1 MB file is gone, the locked 2 MB
    // remain, and the row counts the folder anew.
    EXPECT_EQ(rightText("清除缓存"), "2.00MB");
    EXPECT_FALSE(std::filesystem::exists(caches / "gone.bin"));
}

TEST_F(AccountSettingsTest, TheUpdateCheckSaysUpToDateOrOpensTheLinkAsItCalls)
{
    struct Case {
        const char* name;
        const char* version;
        const char* link;
        const char* toast;
        const char* opened;
    };
    // Against 1.0.0, the versions 1.0.1, 1.1 and 2.0 all count as newer, whether they have two
    // parts or three. A link to a .plist is wrapped in an itms-services address, and any other
    // link is opened unchanged with its query.
    const Case cases[] = {
        { "the same version", "1.0.0", "http://box.example/download", "已是最新版本", nullptr },
        { "a newer one with no link", "1.0.1", "", "更新链接出问题了，请稍后再试~", nullptr },
        { "a manifest", "2.0", "https://box.example/app.plist",
            nullptr, "itms-services://?action=download-manifest&url=https://box.example/app.plist" },
        { "a plain link", "1.1", "https://box.example/download?a=1", nullptr, "https://box.example/download?a=1" },
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JOVLoginInfoTools::saveIndexAppInfo({ { "ios_version", c.version }, { "ios_app_download", c.link } });
        // The list of opened links grows over the cases, so each one compares with the length
        // before its own tap.
        const auto openedBefore = platform::core::Application::current().openedURLs().size();
        tapRow("检查更新");
        ui.pump();
        EXPECT_EQ(toast(), c.toast ? c.toast : "");
        const auto& opened = platform::core::Application::current().openedURLs();
        if (c.opened) {
            ASSERT_EQ(opened.size(), openedBefore + 1);
            EXPECT_EQ(opened.back().url, c.opened);
        } else {
            EXPECT_EQ(opened.size(), openedBefore);
        }
        waitOutToast();
    }
}

// A log-out whose settings write fails: the login goes now, the user is told, and the next launch is
// logged out, whether the store takes the write at its next try or never again in this run. Only when
// the keychain cannot keep the log-out either does the message say that it may not hold.
TEST_F(AccountSettingsTest, ALogOutWhoseSettingsWriteFailsTellsTheUserAndTheNextLaunchIsLoggedOut)
{
    // `told` is the toast expected right after the tap, and `loggedInAtTheNextLaunch` is what the
    // stores yield once the run's own memory is gone.
    struct Case {
        const char* name;
        bool storeRefusesToTheEnd;
        bool keychainFails;
        const char* told;
        bool loggedInAtTheNextLaunch;
    };
    const Case cases[] = {
        { "a store that refuses one write", false, false, JOVAccountSettingVC::logOutUnsavedMessage, false },
        { "a store that refuses every write", true, false, JOVAccountSettingVC::logOutUnsavedMessage, false },
        { "the keychain failing too", true, true, JOVAccountSettingVC::logOutNotKeptMessage, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        auto& defaults = platform::core::UserDefaults::current();
        // The writes start to fail after open(), because logging in has to be stored first.
        defaults.setFailsWrites(true);
        platform::core::Keychain::current().setFailsWrites(c.keychainFails);
        ASSERT_TRUE(ui.tap(row("").exitBtn()));
        // The login is gone for this run in every case, even where neither store could keep the
        // log-out.
        EXPECT_FALSE(JOVLoginInfoTools::isLoggedIn());
        EXPECT_EQ(toast(), c.told);
        EXPECT_NE(dynamic_cast<JOVLoginVC*>(stack->topViewController()), nullptr);
        ui.pump();
        // In the first case the store works again before the launch; in the other two it refuses
        // up to the relaunch.
        if (!c.storeRefusesToTheEnd)
            defaults.setFailsWrites(false);
        // The keychain takes writes again before the launch, yet in the third case it was given no
        // chance to keep the log-out, and so the login comes back.
        platform::core::Keychain::current().setFailsWrites(false);

        // This and the next call stand in for a new launch: the settings are loaded again, and
        // what this run remembers of the ended login is dropped, so the answer below comes from
        // what was stored.
        env.relaunchDefaults();
        JOVLoginInfoTools::forgetLoginEndedEarlier();
        EXPECT_EQ(JOVLoginInfoTools::isLoggedIn(), c.loggedInAtTheNextLaunch);
        ui.advance(1.5);
    }
}

TEST_F(AccountSettingsTest, LoggingOutForgetsTheLoginKeepsTheAccountNameAndPushesTheLoginWithoutAnimation)
{
    open();
    auto& exitButton = row("").exitBtn();
    EXPECT_EQ(exitButton.currentTitle(), "退出登录");
    ASSERT_TRUE(ui.tap(exitButton));
    // The token, the user record and the login record all go, while the account name outlives the
    // log-out.
    EXPECT_TRUE(JOVLoginInfoTools::getUserInfomationToken().isEmpty());
    EXPECT_FALSE(JOVLoginInfoTools::getUserInformation().isPresent());
    EXPECT_FALSE(JOVLoginInfoTools::getUserLoginInfo().isPresent());
    EXPECT_EQ(JOVLoginInfoTools::getUserAccountName(), Text("wanjia2024"));
    auto* login = dynamic_cast<JOVLoginVC*>(stack->topViewController());
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isLoginOut());
    EXPECT_FALSE(stack->lastTransitionAnimated());
    // The login is pushed on top of the settings and does not replace them, so the stack holds the
    // root, the settings and the login.
    ASSERT_EQ(stack->viewControllers().size(), 3u);
    EXPECT_EQ(stack->viewControllers()[1].get(), settings.get());
}
