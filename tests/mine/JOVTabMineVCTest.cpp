/*
 * Builds the mine tab as the root of a navigation stack and checks what it draws and opens for
 * given switches, logins and user records. The path is the same in most tests: boot() stores the
 * switches and builds the tab, logIn() sets the login, saveUser() stores a record that the tab
 * redraws from, and labels and frames are then read back. The order counts, because the switches
 * are read when the tab is built. Entries are tapped by their visible text, and since the tab is
 * the root, a stack of one controller means that nothing was opened. Later tests hold server
 * replies to change the login while a record is under way.
 */
#include "account/JOVLoginVC.h"
#include "account/JOVRegisterVC.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/ui/JOVToolClass.h"
#include "gift/JOVMyGiftVC.h"
#include "mine/JOVAccountSettingVC.h"
#include "mine/JOVMyGameVC.h"
#include "mine/JOVMyMessageVC.h"
#include "mine/JOVTabMineVC.h"
#include "platform/core/Device.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/mine/MineScreenTest.h"
#include "wallet/JOVBalanecVC.h"
#include "wallet/JOVGameBillVC.h"
#include "web/JOVWkWebViewVC.h"

#include <optional>

using namespace platform::ui;
using namespace mine_test;
using platform::core::DeviceProfile;
using platform::core::NotificationCenter;
using platform::graphics::Font;
using platform::testing::FakeReply;

namespace {

// Uses the height scale even for the balance card's side margin. Where a view is placed by the
// width scale, the tests call weightWithPX instead.
double px(int pixels)
{
    return JOVToolClass::heightWithPX(pixels);
}

Color hexColor(const char* text)
{
    return JOVToolClass::getColorWithHexString(text, 1);
}

// Empty both for a view without an image and for an image without a name, such as one decoded from
// downloaded bytes. A test that must tell the two apart checks image() first.
std::string imageName(const ImageView& view)
{
    return view.image() ? view.image()->name() : std::string();
}

class MineTabTest : public MineScreenTest {
protected:
    MineTabTest()
    {
        env.server().route("user/thirdparty", FakeReply::json(reply(200)));
        env.server().route("user/gift", FakeReply::json(reply(200)));
    }

    // The tab built under the switches stored now (none when `switches` is null).
    JOVTabMineVC& boot(const nlohmann::json& switches = { { "vip_status", "1" }, { "mcard_status", "1" } },
        std::optional<DeviceProfile> profile = std::nullopt)
    {
        // The switches have to be stored before the tab is constructed; stored later, they would
        // not add the VIP strip or the card panel.
        if (!switches.is_null())
            JOVLoginInfoTools::savekGameGetModel(switches);
        mine = std::make_shared<JOVTabMineVC>();
        stack = std::make_shared<NavigationController>(mine);
        if (profile)
            ui.boot(stack, *profile);
        else
            ui.boot(stack);
        return *mine;
    }

    // Stores the user record; the tab redraws from it.
    void saveUser(nlohmann::json user)
    {
        JOVLoginInfoTools::saveUserInfo(user);
        ui.pump();
    }

    // A null view counts as not shown, so panels that were never built can be asked about too.
    bool shows(const std::shared_ptr<View>& view) const { return view && view->isEffectivelyVisible(); }

    void backToTheTab()
    {
        stack->popToRootViewController(false);
        ui.pump();
    }

    std::shared_ptr<JOVTabMineVC> mine;
};

// The base record of a logged-in user with a valid member card. Texts and numbers are mixed on
// purpose of the checks: balance arrives as text, while point and tip_count arrive as numbers.
const nlohmann::json wanjia = {
    { "account", "wanjia2024" }, { "nickname", "逍遥玩家" }, { "phone", "13800138000" }, { "tip_count", 2 },
    { "vip_level", "2" }, { "member_status", "1" }, { "mcard_name", "月卡" }, { "member_days", "200" },
    { "end_time", "2027-06-30" }, { "balance", "12800.50" }, { "bind_balance", "36" }, { "point", 2400 },
};

nlohmann::json wanjiaWith(const nlohmann::json& changes)
{
    // Works on a copy, so the shared record stays the same for the other tests.
    auto user = wanjia;
    for (const auto& [key, value] : changes.items()) {
        // A null removes the key instead of storing a null. The cases below that pass nullptr
        // therefore test a missing field.
        if (value.is_null())
            user.erase(key);
        else
            user[key] = value;
    }
    return user;
}

} // namespace

TEST_F(MineTabTest, TheSwitchesAtTheBuildDecideWhichPanelsExistAndWhereTheBalanceCardSits)
{
    struct Case {
        const char* name;
        nlohmann::json switches;
        bool vip;
        bool card;
    };
    // With no switches stored, the tab must look as it does with both switched off.
    const Case cases[] = {
        { "none stored", nullptr, false, false },
        { "both off", { { "vip_status", "0" }, { "mcard_status", "0" } }, false, false },
        { "vip only", { { "vip_status", "1" }, { "mcard_status", "0" } }, true, false },
        { "card only", { { "vip_status", "0" }, { "mcard_status", "1" } }, false, true },
        { "both", { { "vip_status", "1" }, { "mcard_status", "1" } }, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its tab in an environment and driver of its own, so that switches
        // stored for one case do not carry over to the next.
        platform::testing::TestEnvironment fresh(std::filesystem::path(GAMEBOX_SOURCE_DIR) / "resources");
        platform::testing::UiDriver driver(fresh);
        if (!c.switches.is_null())
            JOVLoginInfoTools::savekGameGetModel(c.switches);
        auto tab = std::make_shared<JOVTabMineVC>();
        driver.boot(std::make_shared<NavigationController>(tab));

        EXPECT_EQ(tab->vip_levelImgView != nullptr, c.vip);
        EXPECT_EQ(tab->vip_levelLab != nullptr, c.vip);
        EXPECT_EQ(tab->vipLab != nullptr, c.vip);
        EXPECT_EQ(driver.findText("升级领积分，专享更多福利特权") != nullptr, c.vip);
        EXPECT_EQ(tab->mcardCardImgView != nullptr, c.card);
        EXPECT_EQ(tab->vipCardView() != nullptr, c.card);
        EXPECT_EQ(tab->cardNameLab != nullptr && tab->timeLab != nullptr && tab->payBtn != nullptr, c.card);

        const Rect header = tab->headerImgView()->frame();
        const Rect card = tab->balanceCardView()->frame();
        // The VIP strip accounts for the 90 px between the two heights.
        EXPECT_DOUBLE_EQ(card.height(), px(c.vip ? 300 : 210));
        // With the member card panel, the balance card overlaps the header by 15 px. Without it,
        // the card moves up by the panel's whole height of 172 px and so starts where the panel
        // would have started.
        EXPECT_DOUBLE_EQ(card.y(), header.maxY() - (c.card ? px(15) : px(172)));
        EXPECT_DOUBLE_EQ(card.x(), px(30));
        // The window is 375 points wide here, less the margin on both sides.
        EXPECT_DOUBLE_EQ(card.width(), 375 - 2 * px(30));
        if (c.card) {
            // At the foot of the header and over the card's top.
            const Rect panel = tab->vipCardView()->frame();
            EXPECT_DOUBLE_EQ(panel.maxY(), header.maxY());
            EXPECT_DOUBLE_EQ(panel.height(), px(172));
            EXPECT_GT(panel.maxY(), card.y());
        }
        // The grid follows the card.
        const auto& sections = tab->funSectionViews();
        ASSERT_EQ(sections.size(), 2u);
        EXPECT_DOUBLE_EQ(sections[0]->frame().y(), card.maxY() + px(30));
        // 460 px hold the 90 px above the first cells, two rows of 180 px and 10 px more. The 280
        // px of the second section give the same sum with a single row.
        EXPECT_DOUBLE_EQ(sections[0]->frame().height(), px(460));
        EXPECT_DOUBLE_EQ(sections[1]->frame().y(), sections[0]->frame().maxY() + px(30));
        EXPECT_DOUBLE_EQ(sections[1]->frame().height(), px(280));
        driver.screenshotNamed(std::string("mine-tab-switches-") + (c.vip ? "vip" : "novip") + (c.card ? "-card" : "-nocard"));
    }
}

// The tab is built with both switches off. Turning them on and storing a record with a card must
// not create the panels, and the redraw has to cope with their null views while it still updates
// the nickname.
TEST_F(MineTabTest, ASwitchTurnedOnAfterTheBuildAddsNothingUntilTheNextLaunch)
{
    auto& tab = boot({ { "vip_status", "0" }, { "mcard_status", "0" } });
    JOVLoginInfoTools::savekGameGetModel({ { "vip_status", "1" }, { "mcard_status", "1" } });
    logIn();
    saveUser(wanjia);
    EXPECT_EQ(tab.vip_levelImgView, nullptr);
    EXPECT_EQ(tab.vipCardView(), nullptr);
    EXPECT_EQ(ui.findText("月卡(200天)"), nullptr);
    EXPECT_EQ(tab.nicknameLab->text(), "逍遥玩家");
}

TEST_F(MineTabTest, TheHeaderIsTallerWithABottomInsetAndTheAvatarRowSitsOnItsFoot)
{
    // The two headers differ by 44 px. The avatar's foot stays 210 px above the header's foot in
    // both, so the row moves down with the taller header.
    for (const auto& [profile, headerPx] : { std::pair { DeviceProfile::homeIndicator(), 510 }, std::pair { DeviceProfile::classic(), 466 } }) {
        platform::testing::TestEnvironment fresh(std::filesystem::path(GAMEBOX_SOURCE_DIR) / "resources");
        platform::testing::UiDriver driver(fresh);
        auto tab = std::make_shared<JOVTabMineVC>();
        driver.boot(std::make_shared<NavigationController>(tab), profile);
        const Rect header = tab->headerImgView()->frame();
        EXPECT_EQ(header.origin, Point(0, 0)) << headerPx;
        EXPECT_DOUBLE_EQ(header.height(), JOVToolClass::heightWithPX(headerPx)) << headerPx;
        const Rect avatar = tab->headImgView->frameInWindow();
        EXPECT_DOUBLE_EQ(avatar.maxY(), header.maxY() - JOVToolClass::heightWithPX(210)) << headerPx;
        EXPECT_DOUBLE_EQ(avatar.width(), JOVToolClass::weightWithPX(170)) << headerPx;
    }
}

TEST_F(MineTabTest, LoggedOutTheHeaderOffersLoginAndRegistrationOverDefaultValues)
{
    // boot() turns both switches on by default, so the badge views checked below do exist and are
    // hidden, not merely missing.
    auto& tab = boot();
    for (const auto& shown : std::initializer_list<std::shared_ptr<View>> { tab.loginBtn, tab.registerBtn, tab.lineView })
        EXPECT_TRUE(shows(shown));
    for (const auto& hidden : std::initializer_list<std::shared_ptr<View>> { tab.nicknameLab, tab.accountLab, tab.phoneLab,
             tab.arrowImgView, tab.vip_levelImgView, tab.mcardCardImgView, tab.pointView })
        EXPECT_FALSE(shows(hidden));
    // The default has two decimals, unlike a balance of 0 sent by the server, which shows as "0".
    EXPECT_EQ(tab.ptbLab->text(), "0.00");
    EXPECT_EQ(tab.bindLab->text(), "0.00");
    EXPECT_EQ(tab.pointLab->text(), "0.00");
    EXPECT_EQ(tab.vipLab->text(), "VIP0");
    EXPECT_EQ(tab.cardNameLab->text(), "尊享卡");
    EXPECT_EQ(tab.timeLab->text(), "超值代金券天天领！");
    EXPECT_EQ(tab.payBtn->currentTitle(), "立即开通>>");
    // No address to load: the placeholder on grey.
    EXPECT_EQ(imageName(*tab.headImgView), "my_img_head");
    EXPECT_EQ(tab.headImgView->backgroundColor(), hexColor("#E2E2E2"));
    ui.screenshotNamed("mine-tab-logged-out");

    // The avatar row beside the buttons does nothing.
    const Rect row = tab.headImgView->frameInWindow();
    // The point lies near the right edge, level with the avatar's middle. The tap has to land on
    // some view, so the check is that it is taken and still opens nothing.
    ASSERT_TRUE(ui.tapAt({ 340, row.midY() }));
    ui.advance(1);
    EXPECT_EQ(stack->viewControllers().size(), 1u);
}

TEST_F(MineTabTest, LoggedInTheHeaderShowsTheUserAndTheBalancesAsSentOrScaled)
{
    auto& tab = boot();
    logIn();
    saveUser(wanjia);
    for (const auto& hidden : std::initializer_list<std::shared_ptr<View>> { tab.loginBtn, tab.registerBtn, tab.lineView })
        EXPECT_FALSE(shows(hidden));
    EXPECT_EQ(tab.nicknameLab->text(), "逍遥玩家");
    EXPECT_EQ(tab.accountLab->text(), "账号：wanjia2024");
    EXPECT_EQ(tab.phoneLab->text(), "绑定手机号：13800138000");
    EXPECT_TRUE(shows(tab.arrowImgView));
    EXPECT_TRUE(shows(tab.pointView));
    // The balance is above 10000, so it is divided: 12800.50 / 10000 = 1.28005, shown with two
    // decimals. The bound balance always gets two decimals, so 36 becomes 36.00, and the points
    // stay a whole number.
    EXPECT_EQ(tab.ptbLab->text(), "1.28万");
    EXPECT_EQ(tab.bindLab->text(), "36.00");
    EXPECT_EQ(tab.pointLab->text(), "2400");
    EXPECT_EQ(tab.cardNameLab->text(), "月卡(200天)");
    EXPECT_EQ(tab.timeLab->text(), "有效期至：2027-06-30");
    EXPECT_EQ(tab.payBtn->currentTitle(), "去续费>>");
    EXPECT_TRUE(shows(tab.mcardCardImgView));
    // The nickname is as wide as its text; the card icon and badge follow it.
    const Rect nickname = tab.nicknameLab->frame();
    EXPECT_NEAR(nickname.width(), tab.nicknameLab->sizeThatFits({}).width, 0.01);
    // The icon starts 20 px after the name and the badge 100 px after it, which leaves the icon
    // its place between them. Both positions depend on the nickname's width, so a longer name
    // pushes them to the right.
    EXPECT_DOUBLE_EQ(tab.mcardCardImgView->frame().x(), nickname.maxX() + JOVToolClass::weightWithPX(20));
    EXPECT_DOUBLE_EQ(tab.vip_levelImgView->frame().x(), nickname.maxX() + JOVToolClass::weightWithPX(100));
    ui.screenshotNamed("mine-tab-logged-in");
}

TEST_F(MineTabTest, PlatformCoinsAboveTenThousandShowInWanWithASmallerUnitOtherValuesAsSentOrByLeadingNumber)
{
    auto& tab = boot();
    logIn();
    struct Case {
        nlohmann::json balance;
        const char* shown;
        bool inWan;
    };
    // The limit itself is not scaled: 10000 stays as sent, and 10000.01 becomes 1.00万. At or below
    // it, the value is shown as it came, even a text that is no number. An empty or missing
    // balance falls back to 0.00.
    const Case balances[] = {
        { "10000", "10000", false },
        { "10000.01", "1.00万", true },
        { 25000, "2.50万", true },
        { "12800.50", "1.28万", true },
        { 0, "0", false },
        { "abc", "abc", false },
        { "", "0.00", false },
        { nullptr, "0.00", false },
    };
    for (const auto& c : balances) {
        SCOPED_TRACE(c.balance.dump());
        saveUser(wanjiaWith({ { "balance", c.balance } }));
        EXPECT_EQ(tab.ptbLab->text(), c.shown);
        // The same label serves all cases in turn, so going from 12800.50 to 0 also proves that
        // the styled text is dropped and no small unit font is left behind.
        ASSERT_EQ(tab.ptbLab->attributedText().has_value(), c.inWan);
        if (c.inWan) {
            const auto& styled = *tab.ptbLab->attributedText();
            // The last character is the unit 万 and has its own font. The digits have none and so
            // take the label's.
            EXPECT_EQ(styled.attributesAt(styled.length() - 1).font, Font::system(JOVToolClass::sizeWithPX(36)));
            EXPECT_FALSE(styled.attributesAt(0).font.has_value());
        }
    }

    // Unlike the platform coins, a text without a leading number becomes 0.00 here, and 2.456 is
    // rounded to 2.46.
    const std::pair<nlohmann::json, const char*> bound[] = { { 3, "3.00" }, { "2.456", "2.46" }, { "x", "0.00" }, { "", "0.00" } };
    for (const auto& [value, shown] : bound) {
        saveUser(wanjiaWith({ { "bind_balance", value } }));
        EXPECT_EQ(tab.bindLab->text(), shown) << value;
    }
    // Points are rounded to a whole number, so 12.6 gives 13, but an empty or missing value shows
    // the two-decimal default.
    const std::pair<nlohmann::json, const char*> points[] = { { 12.6, "13" }, { "7", "7" }, { "", "0.00" }, { nullptr, "0.00" } };
    for (const auto& [value, shown] : points) {
        saveUser(wanjiaWith({ { "point", value } }));
        EXPECT_EQ(tab.pointLab->text(), shown) << value;
    }
}

TEST_F(MineTabTest, TheRedDotShowsForOneUnreadMessageOrMore)
{
    auto& tab = boot();
    logIn();
    // The count may come as a number or as text. An empty, missing or unreadable one counts as no
    // unread message.
    const std::pair<nlohmann::json, bool> cases[] = { { 0, false }, { "", false }, { "x", false }, { nullptr, false }, { 2, true }, { "1", true } };
    for (const auto& [count, shown] : cases) {
        saveUser(wanjiaWith({ { "tip_count", count } }));
        EXPECT_EQ(shows(tab.pointView), shown) << count;
    }
    // Over the icon's upper right corner of "消息中心".
    const Rect dot = tab.pointView->frame();
    const auto* icon = ui.findImage("my_enter_ico_xiaoxi");
    ASSERT_NE(icon, nullptr);
    // Both frames are in the coordinates of their own parent, so comparing them directly works
    // only while the dot and the icon are placed in the same view.
    EXPECT_DOUBLE_EQ(dot.y(), icon->frame().y());
    EXPECT_DOUBLE_EQ(dot.maxX(), icon->frame().maxX());
}

TEST_F(MineTabTest, ThePhoneLineNamesTheBoundPhoneOnlyWhenThereIsOne)
{
    auto& tab = boot();
    logIn();
    saveUser(wanjiaWith({ { "phone", "" } }));
    // Without a phone the prefix stays, with nothing after it.
    EXPECT_EQ(tab.phoneLab->text(), "绑定手机号：");
    saveUser(wanjiaWith({ { "phone", "13900139000" } }));
    EXPECT_EQ(tab.phoneLab->text(), "绑定手机号：13900139000");
}

TEST_F(MineTabTest, TheVipBadgeIsGreyAtLevelZeroAndWhiteWithAShadowOtherwise)
{
    auto& tab = boot();
    logIn();
    struct Case {
        nlohmann::json level;
        const char* badgeText;
        const char* badgeImage;
        const char* colour;
        bool shadow;
        const char* strip;
    };
    // A missing level is not taken as level zero: it gives a bare "V" in the white style. Level
    // "0" comes first and again last, so that the redraw has to turn a white badge back to grey
    // and take its shadow away.
    const Case cases[] = {
        { "0", "V0", "icon_vip_0", "#b7b7b7", false, "VIP0" },
        { 5, "V5", "icon_vip_ios", "#ffffff", true, "VIP5" },
        { nullptr, "V", "icon_vip_ios", "#ffffff", true, "VIP" },
        { "0", "V0", "icon_vip_0", "#b7b7b7", false, "VIP0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level.dump());
        saveUser(wanjiaWith({ { "vip_level", c.level } }));
        EXPECT_TRUE(shows(tab.vip_levelImgView));
        EXPECT_EQ(tab.vip_levelLab->text(), c.badgeText);
        EXPECT_EQ(imageName(*tab.vip_levelImgView), c.badgeImage);
        EXPECT_EQ(tab.vip_levelLab->textColor(), hexColor(c.colour));
        const auto& styled = tab.vip_levelLab->attributedText();
        // Plain text without attributes counts as having no shadow, and the check for a value
        // comes first so that an empty optional is never read.
        EXPECT_EQ(styled.has_value() && styled->attributesAt(0).shadow.has_value(), c.shadow);
        EXPECT_EQ(tab.vipLab->text(), c.strip);
        // Lettered over the badge, as tall as its text.
        EXPECT_GT(tab.vip_levelLab->frame().height(), 0);
    }
    // Lettered at a fixed size, whatever the screen.
    EXPECT_EQ(tab.vip_levelLab->font(), Font::named("Helvetica-BoldOblique", 8));
}

TEST_F(MineTabTest, TheMemberCardPanelFollowsTheCardsStateAndTheBadgeMakesRoomForItsIcon)
{
    auto& tab = boot();
    logIn();
    struct Case {
        nlohmann::json status;
        const char* name;
        const char* time;
        const char* button;
        bool icon;
    };
    // "0" means no card, so the offer is shown and the days are left out. "1" is a valid card and
    // the only status here with the icon. "2" adds the expiry note to the date. An unknown or
    // missing status is drawn like a card that is held, but without the icon.
    const Case cases[] = {
        { "0", "月卡", "超值代金券天天领！", "立即开通>>", false },
        { "1", "月卡(200天)", "有效期至：2027-06-30", "去续费>>", true },
        { "2", "月卡(200天)", "有效期至：2027-06-30(已过期)", "去续费>>", false },
        { "3", "月卡(200天)", "有效期至：2027-06-30", "去续费>>", false },
        { nullptr, "月卡(200天)", "有效期至：2027-06-30", "去续费>>", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status.dump());
        saveUser(wanjiaWith({ { "member_status", c.status } }));
        ui.pump();
        EXPECT_EQ(tab.cardNameLab->text(), c.name);
        EXPECT_EQ(tab.timeLab->text(), c.time);
        EXPECT_EQ(tab.payBtn->currentTitle(), c.button);
        EXPECT_EQ(shows(tab.mcardCardImgView), c.icon);
        // Without the icon, the badge closes up from 100 px to 20 px behind the nickname. It has
        // to move back when the status changes, since the same tab runs through the cases.
        const double gap = tab.vip_levelImgView->frame().x() - tab.nicknameLab->frame().maxX();
        EXPECT_DOUBLE_EQ(gap, JOVToolClass::weightWithPX(c.icon ? 100 : 20));
        // The days in their own font, the name in the label's.
        const auto& styled = tab.cardNameLab->attributedText();
        // Only a name with its days is styled, so "月卡" alone must be plain text.
        ASSERT_EQ(styled.has_value(), std::string(c.name).find("天") != std::string::npos);
        if (styled) {
            EXPECT_FALSE(styled->attributesAt(0).font.has_value());
            // "月卡" takes up positions 0 and 1, so position 2 is the bracket that opens the days.
            EXPECT_EQ(styled->attributesAt(2).font, Font::named("Helvetica-Bold", JOVToolClass::sizeWithPX(35)));
        }
    }
}

TEST_F(MineTabTest, ALoginBeforeAnyUserRecordDrawsEmptyValuesUntilTheRecordComes)
{
    auto& tab = boot();
    // Only the login is stored, with no user record, so the labels are drawn from empty fields.
    // The missing member status counts as a held card, which is why the name reads "(天)" and the
    // button offers a renewal.
    logIn();
    EXPECT_EQ(tab.nicknameLab->text(), "");
    EXPECT_TRUE(shows(tab.nicknameLab));
    EXPECT_EQ(tab.accountLab->text(), "账号：");
    EXPECT_EQ(tab.phoneLab->text(), "绑定手机号：");
    EXPECT_EQ(tab.cardNameLab->text(), "(天)");
    EXPECT_EQ(tab.timeLab->text(), "有效期至：");
    EXPECT_EQ(tab.payBtn->currentTitle(), "去续费>>");
    EXPECT_EQ(tab.ptbLab->text(), "0.00");
    EXPECT_FALSE(shows(tab.pointView));

    saveUser(wanjia);
    EXPECT_EQ(tab.nicknameLab->text(), "逍遥玩家");
}

TEST_F(MineTabTest, ALogOutDrawsTheLoggedOutStateWithoutTheLastUsersPicture)
{
    // The picture is made in memory and served as PNG bytes, so the image that comes back has no
    // resource name.
    env.server().route("/avatars/me.png",
        FakeReply::bytes(*platform::graphics::Image::filled(4, 4, Color::fromRGB(0x336699))->pngData(), "image/png"));
    auto& tab = boot();
    logIn();
    saveUser(wanjiaWith({ { "head_img", "http://127.0.0.1/avatars/me.png" } }));
    ui.pump();
    // An image must be present before the empty name below can mean the downloaded picture and not
    // a missing one.
    ASSERT_NE(tab.headImgView->image(), nullptr);
    EXPECT_EQ(imageName(*tab.headImgView), "");
    EXPECT_EQ(tab.headImgView->backgroundColor(), Color::clear());

    // Removing the login must bring back the placeholder and its grey ground, or the last user's
    // face would stay on the logged-out screen.
    JOVLoginInfoTools::removeLoginInfo();
    ui.pump();
    EXPECT_EQ(imageName(*tab.headImgView), "my_img_head");
    EXPECT_EQ(tab.headImgView->backgroundColor(), hexColor("#E2E2E2"));
    EXPECT_TRUE(shows(tab.loginBtn));
    EXPECT_FALSE(shows(tab.nicknameLab));
    EXPECT_FALSE(shows(tab.pointView));
    EXPECT_EQ(tab.ptbLab->text(), "0.00");
    EXPECT_EQ(tab.cardNameLab->text(), "尊享卡");

    // A picture that cannot be had keeps the placeholder on grey too.
    logIn();
    // No reply is routed for this picture, so loading it fails while the user is logged in.
    saveUser(wanjiaWith({ { "head_img", "http://127.0.0.1/avatars/missing.png" } }));
    ui.pump();
    EXPECT_EQ(imageName(*tab.headImgView), "my_img_head");
    EXPECT_EQ(tab.headImgView->backgroundColor(), hexColor("#E2E2E2"));
}

// The record of "user/userinfo" asked for under wanjia2024 and answered after a log-out, and after a
// login of xiaoyu88, is wanjia2024's: nothing of it is stored, and the tab shows whoever is logged in.
TEST_F(MineTabTest, AUserRecordAnsweredAfterTheLoginChangedIsNeverShownNorStored)
{
    const nlohmann::json xiaoyu = { { "account", "xiaoyu88" }, { "nickname", "小雨" }, { "phone", "13900139000" }, { "balance", "66" } };
    // The answer depends on the token the request was sent with, not on who is logged in when it
    // is delivered. That is what makes a late record belong to the earlier user.
    env.server().route(RequestHttpEngine::userInfoPath, [&](const platform::testing::FakeRequest& request) {
        if (!request.hasField("token"))
            return FakeReply::json({ { "code", 1002 }, { "msg", "请先登录" } });
        return FakeReply::json(reply(200, request.field("token") == "tk-A" ? wanjia : xiaoyu));
    });
    // Token, user id and account all change with the login. The two records carry no user_id, so
    // the account is what names their owner.
    const auto logInAs = [this](const char* token, const char* account) {
        JOVLoginInfoTools::saveUserLoginInfo({ { "token", token }, { "user_id", token }, { "account", account } });
        ui.pump();
    };
    // The tab asks for the record each time it comes back on screen.
    const auto showTheTabAgain = [this] {
        stack->pushViewController(std::make_shared<ViewController>(), false);
        ui.pump();
        backToTheTab();
    };
    auto& tab = boot();
    // From here on a record waits until the test releases it, which leaves room to change the
    // login between request and reply.
    env.server().setHoldsReplies(true);

    logInAs("tk-A", "wanjia2024");
    showTheTabAgain();
    // The log-out comes while the record is still on its way.
    JOVLoginInfoTools::removeLoginInfo();
    ui.pump();
    ASSERT_EQ(env.server().heldReplyCount(RequestHttpEngine::userInfoPath), 1u);
    env.server().deliverHeldReply(RequestHttpEngine::userInfoPath, 0);
    ui.pump();
    // Nobody has a record to give: it is not asked again.
    EXPECT_EQ(env.server().heldReplyCount(RequestHttpEngine::userInfoPath), 0u);
    // The one request is the one sent while logged in. Dropping its reply after the log-out must
    // not send a second one.
    EXPECT_EQ(env.server().requestsTo(RequestHttpEngine::userInfoPath).size(), 1u);
    EXPECT_FALSE(JOVLoginInfoTools::getUserInformation().isPresent()) << "no one's phone, e-mail or balance stays on disk";
    EXPECT_TRUE(shows(tab.loginBtn));

    // The second round replaces the user instead of only logging out, so two records wait in the
    // order they were asked for: wanjia2024's at index 0 and xiaoyu88's at index 1.
    logInAs("tk-A", "wanjia2024");
    showTheTabAgain();
    JOVLoginInfoTools::removeLoginInfo();
    logInAs("tk-B", "xiaoyu88");
    showTheTabAgain();
    ASSERT_EQ(env.server().heldReplyCount(RequestHttpEngine::userInfoPath), 2u);
    env.server().deliverHeldReply(RequestHttpEngine::userInfoPath, 0);
    ui.pump();
    // The first record is dropped although somebody is logged in, because it was asked for under
    // the earlier token. The header therefore stays empty and shows neither user's data.
    EXPECT_FALSE(JOVLoginInfoTools::getUserInformation().isPresent());
    EXPECT_EQ(tab.nicknameLab->text(), "");
    EXPECT_EQ(tab.accountLab->text(), "账号：");
    EXPECT_EQ(tab.phoneLab->text(), "绑定手机号：");

    // The dropped reply has left the queue, so index 0 is now xiaoyu88's own record, and that one
    // is stored and drawn.
    env.server().deliverHeldReply(RequestHttpEngine::userInfoPath, 0);
    ui.pump();
    EXPECT_EQ(JOVLoginInfoTools::getUserInformation()->account, Text("xiaoyu88"));
    EXPECT_EQ(tab.nicknameLab->text(), "小雨");
    EXPECT_EQ(tab.accountLab->text(), "账号：xiaoyu88");
    EXPECT_EQ(tab.phoneLab->text(), "绑定手机号：13900139000");
    EXPECT_EQ(tab.ptbLab->text(), "66");
}

// A user record that names another account than the one logged in, by its user id or its account, is
// not taken: the tab keeps showing whoever is logged in, and nothing of the other account is stored.
TEST_F(MineTabTest, AUserRecordNamingAnotherAccountIsNotTaken)
{
    const nlohmann::json xiaoyu = { { "user_id", "10002" }, { "account", "xiaoyu88" }, { "nickname", "小雨" }, { "phone", "13900139000" } };
    auto& tab = boot();
    logIn();
    // The stored record gets a user id here, so that a later one can be compared by id as well as
    // by account.
    saveUser(wanjiaWith({ { "user_id", "10001" } }));
    ASSERT_EQ(tab.accountLab->text(), "账号：wanjia2024");
    // The first record differs in both user_id and account. The second has no user_id, so the
    // account alone has to give it away.
    for (const auto& other : { xiaoyu, nlohmann::json { { "account", "xiaoyu88" }, { "nickname", "小雨" } } }) {
        SCOPED_TRACE(other.dump());
        env.server().route(RequestHttpEngine::userInfoPath, FakeReply::json(reply(200, other)));
        // Asks for the record directly, without leaving the tab and coming back.
        RequestHttpEngine::requestForkUserUserInfo();
        ui.pump();
        EXPECT_EQ(tab.accountLab->text(), "账号：wanjia2024");
        EXPECT_EQ(tab.nicknameLab->text(), "逍遥玩家");
        EXPECT_EQ(JOVLoginInfoTools::getUserInformation()->account, Text("wanjia2024"));
        EXPECT_EQ(ui.findText("小雨"), nullptr);
    }
}

TEST_F(MineTabTest, TheLoginNoticeOnlyRedrawsAndTheUserRecordNoticeRedrawsToo)
{
    auto& tab = boot();
    // Forgets what the boot sent, so the checks for no requests cover the notices alone.
    env.server().clearRequests();
    // A token stored without its notices, then the notice alone.
    JOVLoginInfoTools::saveUserInfomationToken({ { "token", "tk-1" } });
    // The tab must find the login in the stored token by itself: no user record has been stored,
    // and the notice may not make it ask the server for one.
    NotificationCenter::current().post(JOVLoginInfoTools::kJOVCenterUserInfoChange);
    ui.pump();
    EXPECT_FALSE(shows(tab.loginBtn));
    EXPECT_TRUE(shows(tab.nicknameLab));
    EXPECT_TRUE(env.server().requests().empty());

    saveUser(wanjia);
    EXPECT_EQ(tab.nicknameLab->text(), "逍遥玩家");
    EXPECT_TRUE(env.server().requests().empty());
}

TEST_F(MineTabTest, RegistrationOpensOnlyWhenTheServerAllowsIt)
{
    boot();
    struct Case {
        const char* name;
        FakeReply answer;
        const char* toast;
    };
    // A refusal shows the server's message. A null message gives the default text, and a failed
    // connection has a text of its own. In none of these does a screen open.
    const Case refusals[] = {
        { "refused", FakeReply::json(reply(0, {}, "该设备禁止注册")), "该设备禁止注册" },
        { "no message", FakeReply::json({ { "code", 0 }, { "msg", nullptr } }), JOVBaseTipsView::defaultTitle },
        { "transport", FakeReply::transportFailure(), "盒子开小差啦" },
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        env.server().route(JOVTabMineVC::isBanPath, c.answer);
        ASSERT_TRUE(ui.tapText("注册"));
        EXPECT_EQ(toast(), c.toast);
        EXPECT_EQ(stack->viewControllers().size(), 1u);
        // Lets the toast go, so that the next case reads its own.
        ui.advance(1.5);
    }

    // The refusals above asked the same path, so the count of one below needs a fresh start.
    env.server().clearRequests();
    env.server().route(JOVTabMineVC::isBanPath, FakeReply::json(reply(200)));
    ASSERT_TRUE(ui.tapText("注册"));
    ui.advance(1);
    EXPECT_NE(top<JOVRegisterVC>(), nullptr);
    ASSERT_EQ(requestsTo(JOVTabMineVC::isBanPath), 1u);
    // The permission request has to carry its signature field.
    EXPECT_EQ(env.server().lastRequestTo(JOVTabMineVC::isBanPath)->fieldMap().count("md5_sign"), 1u);

    backToTheTab();
    ASSERT_TRUE(ui.tapText("登录"));
    ui.advance(1);
    EXPECT_NE(top<JOVLoginVC>(), nullptr);
}

TEST_F(MineTabTest, TheSettingsRowOpensTheAccountSettingsOnlyWhileLoggedIn)
{
    auto& tab = boot();
    logIn();
    saveUser(wanjia);
    // The labels and pictures of the row let the tap through.
    ASSERT_TRUE(ui.tapText("账号：wanjia2024"));
    ui.advance(1);
    EXPECT_NE(top<JOVAccountSettingVC>(), nullptr);
    EXPECT_NE(ui.findText("账户设置"), nullptr);

    backToTheTab();
    JOVLoginInfoTools::removeLoginInfo();
    ui.pump();
    // Called directly, because the account label tapped above is hidden once the user is logged
    // out. The handler has to check the login by itself.
    tab.clickSetBtn();
    ui.advance(1);
    EXPECT_EQ(stack->viewControllers().size(), 1u);
}

TEST_F(MineTabTest, TheWalletEntriesAskForALoginFirstAndThenOpenTheirTargets)
{
    boot();
    // These are the texts as shown while logged out. The last one is the title of the card button,
    // which changes with the member status.
    const char* entries[] = { "平台币", "绑币", "积分", "升级领积分，专享更多福利特权", "立即开通>>" };
    for (const char* entry : entries) {
        ASSERT_TRUE(ui.tapText(entry)) << entry;
        ui.advance(1);
        EXPECT_NE(top<JOVLoginVC>(), nullptr) << entry;
        // The root and the login screen: the wanted target must not have been pushed beneath the
        // login.
        EXPECT_EQ(stack->viewControllers().size(), 2u) << entry;
        backToTheTab();
    }

    logIn();
    // Status "0" keeps the button's title at "立即开通>>", so the loop below can find it by that text.
    // The base record's status "1" would turn it into "去续费>>".
    saveUser(wanjiaWith({ { "member_status", "0" } }));
    for (const auto& [entry, index] : { std::pair { "平台币", 0 }, std::pair { "绑币", 1 } }) {
        ASSERT_TRUE(ui.tapText(entry)) << entry;
        ui.advance(1);
        auto* balance = top<JOVBalanecVC>();
        ASSERT_NE(balance, nullptr) << entry;
        EXPECT_EQ(balance->index(), index);
        EXPECT_EQ(balance->selectBtn->currentTitle(), entry);
        EXPECT_TRUE(balance->selectBtn->isSelected());
        EXPECT_EQ(balance->lineMutArr.at(static_cast<std::size_t>(index))->backgroundColor(), hexColor("#2089FE"));
        // There are two tabs, so 1 - index is the one not chosen, and its line must be clear.
        EXPECT_EQ(balance->lineMutArr.at(static_cast<std::size_t>(1 - index))->backgroundColor(), Color::clear());
        backToTheTab();
    }
    // The points entry and the VIP strip lead to the same page type; the card button has one of
    // its own.
    for (const auto& [entry, type] : { std::pair { "积分", WkWebViewType::pointTask },
             std::pair { "升级领积分，专享更多福利特权", WkWebViewType::pointTask }, std::pair { "立即开通>>", WkWebViewType::memberCard } }) {
        ASSERT_TRUE(ui.tapText(entry)) << entry;
        ui.advance(1);
        auto* page = top<JOVWkWebViewVC>();
        ASSERT_NE(page, nullptr) << entry;
        EXPECT_EQ(page->wkWebViewType(), type) << entry;
        backToTheTab();
    }
}

TEST_F(MineTabTest, EveryGridEntryButCustomerServiceAsksForALoginAndThenOpensItsOwnTarget)
{
    auto& tab = boot();
    struct Entry {
        const char* title;
        int tag;
        const char* image;
        const char* screen;
        std::optional<WkWebViewType> type;
    };
    // The tags run from 3 to 13 without a gap, and clickFunBtn chooses the target by the button's
    // tag. A new entry therefore needs its tag, its image and its target to agree.
    const Entry entries[] = {
        { "代金券", 3, "my_ico_conpouns", "JOVWkWebViewVC", WkWebViewType::coupon },
        { "邀请奖励", 4, "my_ico_invite", "JOVWkWebViewVC", WkWebViewType::inviteFriends },
        { "试玩有奖", 5, "my_ico_prize", "JOVWkWebViewVC", WkWebViewType::trialPlay },
        { "小号管理", 6, "my_enter_ico_account", "JOVWkWebViewVC", WkWebViewType::subAccount },
        { "我的返利", 7, "my_enter_ico_back", "JOVWkWebViewVC", WkWebViewType::rebate },
        { "消息中心", 8, "my_enter_ico_xiaoxi", "JOVMyMessageVC", std::nullopt },
        { "我的客服", 9, "my_enter_ico_kefu", "JOVWkWebViewVC", WkWebViewType::customerService },
        { "我的游戏", 10, "my_ico_game", "JOVMyGameVC", std::nullopt },
        { "我的礼包", 11, "my_ico_gift", "JOVMyGiftVC", std::nullopt },
        { "游戏账单", 12, "my_ico_bill", "JOVGameBillVC", std::nullopt },
        { "投诉反馈", 13, "my_ico_beedback", "JOVWkWebViewVC", WkWebViewType::feedback },
    };
    for (const auto& entry : entries) {
        auto* button = dynamic_cast<Button*>(ui.findIdentifier(entry.title));
        ASSERT_NE(button, nullptr) << entry.title;
        EXPECT_EQ(button->tag(), entry.tag);
        EXPECT_NE(ui.findImage(entry.image), nullptr) << entry.title;
        ASSERT_TRUE(ui.tapText(entry.title)) << entry.title;
        ui.advance(1);
        ASSERT_EQ(stack->viewControllers().size(), 2u) << entry.title;
        // Customer service is open to a user who is not logged in, so its own page must appear
        // here where the other entries give the login screen.
        if (entry.tag == MineFunTagService) {
            ASSERT_NE(top<JOVWkWebViewVC>(), nullptr);
            EXPECT_EQ(top<JOVWkWebViewVC>()->wkWebViewType(), WkWebViewType::customerService);
        } else {
            EXPECT_NE(top<JOVLoginVC>(), nullptr) << entry.title;
        }
        backToTheTab();
    }

    logIn();
    for (const auto& entry : entries) {
        ASSERT_TRUE(ui.tapText(entry.title)) << entry.title;
        ui.advance(1);
        ASSERT_EQ(stack->viewControllers().size(), 2u) << entry.title;
        // The class name tells the screens apart, and where the target is a web page, the type
        // below tells which one.
        EXPECT_EQ(stack->topViewController()->className(), entry.screen) << entry.title;
        if (entry.type) {
            ASSERT_NE(top<JOVWkWebViewVC>(), nullptr);
            EXPECT_EQ(top<JOVWkWebViewVC>()->wkWebViewType(), *entry.type) << entry.title;
        }
        backToTheTab();
    }

    // Tags outside the grid's do nothing, logged in or not.
    Button stray;
    // 2 and 14 are the nearest tags outside the range of 3 to 13.
    for (int tag : { 0, 2, 14, 99 }) {
        stray.setTag(tag);
        tab.clickFunBtn(stray);
    }
    JOVLoginInfoTools::removeLoginInfo();
    // The button still carries the tag 99. An unknown tag must not even bring up the login screen.
    tab.clickFunBtn(stray);
    ui.advance(1);
    EXPECT_EQ(stack->viewControllers().size(), 1u);
}

TEST_F(MineTabTest, TheGridLaysFourCellsToARowAndLeavesTheLastPlaceOfPlayerServicesEmpty)
{
    auto& tab = boot();
    // Four equal cells share the width of the section, which is the window less its two side
    // margins.
    const double cellWidth = (375 - 2 * JOVToolClass::weightWithPX(30)) / 4;
    const auto cellOf = [&](const char* title) { return ui.findIdentifier(title)->frameInWindow(); };
    const Rect players = tab.funSectionViews()[0]->frameInWindow();
    const Rect first = cellOf("代金券");
    EXPECT_DOUBLE_EQ(first.x(), players.x());
    // The first 90 px of a section lie above its cells.
    EXPECT_DOUBLE_EQ(first.y(), players.y() + px(90));
    EXPECT_DOUBLE_EQ(first.width(), cellWidth);
    EXPECT_DOUBLE_EQ(first.height(), px(180));
    EXPECT_DOUBLE_EQ(cellOf("小号管理").x(), players.x() + 3 * cellWidth);
    // This is the seventh entry of the section. At four to a row, its index 6 gives row 1 and
    // column 2, so it lies two cell widths in and one row of 180 px down. Column 3 of that row
    // stays empty, and 3.5 cell widths is its middle.
    const Rect service = cellOf("我的客服");
    EXPECT_DOUBLE_EQ(service.x(), players.x() + 2 * cellWidth);
    EXPECT_DOUBLE_EQ(service.y(), players.y() + px(90) + px(180));
    // Nothing answers a finger in the fourth place of the second row.
    static_cast<void>(ui.tapAt({ players.x() + 3.5 * cellWidth, service.midY() }));
    ui.advance(1);
    // Nobody is logged in, so hitting a cell would have opened the login or the service page. A
    // stack of one shows that the tap met none.
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_NE(ui.findText("玩家服务"), nullptr);
    EXPECT_NE(ui.findText("更多服务"), nullptr);
}
