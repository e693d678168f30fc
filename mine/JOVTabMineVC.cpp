/*
 * Builds the user centre tab from top to bottom, then refills it on each user-info notice.
 * setMainView starts a chain in which each part hangs on one made before: header, balance card,
 * member-card panel, service grids, and at the end setMainViewInfo. That method first puts the
 * page into its logged-out look and then lays the user's data over it. Parts behind the vip_status
 * and mcard_status switches are made only when the switch is on, and their pointers are null
 * otherwise. Taps are told apart by button tag, and targets that need a login go through
 * passesLoginGate.
 */
#include "mine/JOVTabMineVC.h"

#include "account/JOVRegisterVC.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "foundation/ui/Utf16Text.h"
#include "gift/JOVMyGiftVC.h"
#include "mine/JOVAccountSettingVC.h"
#include "mine/JOVMyGameVC.h"
#include "mine/JOVMyMessageVC.h"
#include "platform/core/LeadingNumber.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebImage.h"
#include "wallet/JOVBalanecVC.h"
#include "wallet/JOVGameBillVC.h"
#include "web/JOVWkWebViewVC.h"

#include <cstdio>
#include <map>

using namespace platform::ui;
using namespace design;
using platform::core::LeadingNumber;
using platform::graphics::AttributedString;
using platform::graphics::Font;
using platform::graphics::Image;
using platform::graphics::TextAlignment;
using platform::graphics::TextAttributes;

namespace {

// The grid's two fixed lookup tables, by a cell's title.
const std::map<std::string, std::string>& funImageByTitle()
{
    // The key must be the exact title given in setFunMainViewWithView: setFunViewWithBaseView
    // looks it up with at(), which throws for a title that is missing here.
    static const std::map<std::string, std::string> images {
        { "代金券", "my_ico_conpouns" },
        { "邀请奖励", "my_ico_invite" },
        { "试玩有奖", "my_ico_prize" },
        { "小号管理", "my_enter_ico_account" },
        { "我的返利", "my_enter_ico_back" },
        { "消息中心", "my_enter_ico_xiaoxi" },
        { "我的客服", "my_enter_ico_kefu" },
        { "我的游戏", "my_ico_game" },
        { "我的礼包", "my_ico_gift" },
        { "游戏账单", "my_ico_bill" },
        { "投诉反馈", "my_ico_beedback" },
    };
    return images;
}

// Needs the same titles as funImageByTitle. The tag found here goes onto the cell's button and
// decides in clickFunBtn what a tap opens.
const std::map<std::string, MineFunTag>& funTagByTitle()
{
    static const std::map<std::string, MineFunTag> tags {
        { "代金券", MineFunTagCoupon },
        { "邀请奖励", MineFunTagInvite },
        { "试玩有奖", MineFunTagPrize },
        { "小号管理", MineFunTagAccount },
        { "我的返利", MineFunTagBack },
        { "消息中心", MineFunTagMessage },
        { "我的客服", MineFunTagService },
        { "我的游戏", MineFunTagGame },
        { "我的礼包", MineFunTagGift },
        { "游戏账单", MineFunTagBill },
        { "投诉反馈", MineFunTagFeedback },
    };
    return tags;
}

// The web pages of the grid, by tag; the page host turns the type into the logged-in address.
const std::map<int, WkWebViewType>& funWebPageByTag()
{
    // The five tags left out are handled by clickFunBtn itself: customer service before the login
    // gate, and the message, game, gift and bill screens in its switch.
    static const std::map<int, WkWebViewType> pages {
        { MineFunTagCoupon, WkWebViewType::coupon },
        { MineFunTagInvite, WkWebViewType::inviteFriends },
        { MineFunTagPrize, WkWebViewType::trialPlay },
        { MineFunTagAccount, WkWebViewType::subAccount },
        { MineFunTagBack, WkWebViewType::rebate },
        { MineFunTagFeedback, WkWebViewType::feedback },
    };
    return pages;
}

// Indexed by the MineBalanceTag values, so the order of these three titles must follow those
// values.
const char* const balanceTitles[] = { "平台币", "绑币", "积分" };

int tabFontSize(int px)
{
    return whole(JOVToolClass::sizeWithPX(px));
}

// Any text but "1", an empty one included, counts as off.
bool isSwitchOn(const Text& featureSwitch)
{
    return featureSwitch == Text("1");
}

std::string numberText(const char* format, double value)
{
    // snprintf cuts a longer result to 63 characters and a terminating zero. The format must take
    // exactly one double: "%.2f" with 12.5 gives "12.50".
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Calls `action` with the button while it exists; the button does not keep itself alive.
void onButtonTap(Button& button, std::function<void(const Button&)> action)
{
    button.addAction([weak = std::weak_ptr<View>(button.shared_from_this()), action = std::move(action)] {
        if (auto tapped = std::static_pointer_cast<Button>(weak.lock()))
            action(*tapped);
    });
}

} // namespace

void JOVTabMineVC::viewDidLoad()
{
    JOVTabBaseViewController::viewDidLoad();
    view()->setBackgroundColor(hex("#FAFAFA"));
    // Set before setMainView, because both the balance card and the member-card panel are placed
    // by it.
    vipViewH = h(172);
    setMainView();
}

void JOVTabMineVC::setMainView()
{
    // The switches decide here which optional views are made, so later code has to test those
    // pointers before use.
    const auto switches = JOVLoginInfoTools::getkGameGetModel();
    auto& page = *view();

    // No bar: the header begins under the status bar, and the avatar row sits lower when the header
    // is taller.
    m_headerImgView = View::make<ImageView>();
    m_headerImgView->setImage(Image::named("me_bg"));
    // The header's buttons are its subviews, so the image view has to take touches for them to be
    // tapped.
    m_headerImgView->setUserInteractionEnabled(true);
    page.addSubview(m_headerImgView);
    m_headerImgView->anchors()
        .left(parent().left())
        .right(parent().right())
        .top(parent().top())
        .height(h(JOVDeviceFacts::isHomeIndicatorDevice() ? 510 : 466));
    auto& header = *m_headerImgView;

    headImgView = View::make<ImageView>();
    imageViewRadiusPT(*headImgView, whole(w(170) / 2));
    header.addSubview(headImgView);
    // Measured from the header's bottom: 210 leaves 38 design pixels above the 172-pixel
    // member-card panel, and a taller header moves the whole row down.
    headImgView->anchors().left(parent().left(), w(30)).bottom(parent().bottom(), -h(210)).width(w(170)).height(w(170));

    // The settings row lies under the buttons and labels of the avatar row, which let taps through.
    m_setBtn = View::make<Button>();
    // Spans the full width, but clickSetBtn does nothing without a token, so it matters only when
    // logged in.
    m_setBtn->addAction([this] { clickSetBtn(); });
    header.addSubview(m_setBtn);
    m_setBtn->anchors()
        .left(parent().left())
        .width(parent().width())
        .centerY(of(headImgView).centerY())
        .height(of(headImgView).height());

    // Both buttons share one handler; clickLoginBtn tells them apart by the tag, 0 for login and 1
    // for registration.
    const auto headerButton = [&](const char* title, int tag) {
        auto button = View::make<Button>();
        buttonTitle(*button, title, tabFontSize(60), hex("#ffffff"));
        button->setTag(tag);
        onButtonTap(*button, [this](const Button& tapped) { clickLoginBtn(tapped); });
        header.addSubview(button);
        return button;
    };
    loginBtn = headerButton("登录", 0);
    registerBtn = headerButton("注册", 1);
    loginBtn->anchors()
        .left(of(headImgView).right(), w(30))
        .centerY(of(headImgView).centerY())
        .width(w(180))
        .height(of(headImgView).height());
    registerBtn->anchors()
        .left(of(loginBtn).right(), w(3))
        .centerY(of(headImgView).centerY())
        .width(w(180))
        .height(of(headImgView).height());

    lineView = View::make();
    lineView->setBackgroundColor(hex("#E9E9E9"));
    header.addSubview(lineView);
    // Fills the 3-pixel gap between the login and register buttons.
    lineView->anchors().left(of(loginBtn).right()).centerY(of(headImgView).centerY()).width(w(3)).height(h(60));

    // As wide as its text: the badge and the card icon follow it.
    nicknameLab = View::make<Label>();
    labelText(*nicknameLab, "", hex("#ffffff"), tabFontSize(46), "Helvetica-Bold");
    header.addSubview(nicknameLab);
    nicknameLab->anchors().left(of(headImgView).right(), w(40)).top(of(headImgView).top()).height(h(60));

    if (isSwitchOn(switches->mcard_status)) {
        mcardCardImgView = View::make<ImageView>();
        mcardCardImgView->setImage(Image::named("mcard_top_img"));
        mcardCardImgView->setContentMode(platform::graphics::ContentMode::scaleAspectFit);
        header.addSubview(mcardCardImgView);
        // Ends 90 pixels after the nickname (20 + 70); when this icon shows, setMainViewInfo
        // starts the level badge at 100, 10 pixels further on.
        mcardCardImgView->anchors()
            .left(of(nicknameLab).right(), w(20))
            .centerY(of(nicknameLab).centerY(), h(4))
            .width(w(70))
            .height(w(70));
    }

    if (isSwitchOn(switches->vip_status)) {
        vip_levelImgView = View::make<ImageView>();
        header.addSubview(vip_levelImgView);
        vip_levelImgView->anchors()
            .left(of(nicknameLab).right(), w(20))
            .centerY(of(nicknameLab).centerY(), h(4))
            .width(w(60))
            .height(h(50));

        // A fixed 8 points, not scaled: the badge's own lettering.
        vip_levelLab = View::make<Label>();
        labelText(*vip_levelLab, "", hex("#ffffff"), 8, "Helvetica-BoldOblique");
        vip_levelLab->setTextAlignment(TextAlignment::center);
        vip_levelImgView->addSubview(vip_levelLab);
        vip_levelLab->anchors().centerX(parent().centerX()).top(parent().top(), h(8)).width(w(50));
    }

    accountLab = View::make<Label>();
    labelText(*accountLab, "", hex("#ffffff"), tabFontSize(30));
    header.addSubview(accountLab);
    // Nickname, account and phone share the avatar's height: the first hangs from its top, this
    // one is centred on it and the third stands on its bottom.
    accountLab->anchors().left(of(nicknameLab).left()).centerY(of(headImgView).centerY()).width(w(500)).height(h(46));

    phoneLab = View::make<Label>();
    labelText(*phoneLab, "", hex("#ffffff"), tabFontSize(30));
    header.addSubview(phoneLab);
    phoneLab->anchors()
        .left(of(accountLab).left())
        .right(of(accountLab).right())
        .bottom(of(headImgView).bottom())
        .height(h(46));

    arrowImgView = View::make<ImageView>();
    arrowImgView->setImage(Image::named("my_btn_set"));
    arrowImgView->setHidden(true);
    header.addSubview(arrowImgView);
    arrowImgView->anchors()
        .right(parent().right(), -w(78))
        .centerY(of(headImgView).centerY(), h(10))
        .width(w(30))
        .height(h(50));

    // Comes last: the call builds the rest of the page and ends in setMainViewInfo, which writes
    // into the header's labels made above.
    setPTBMainViewWithImg(m_headerImgView);
}

void JOVTabMineVC::setPTBMainViewWithImg(const std::shared_ptr<ImageView>& headerImage)
{
    const auto switches = JOVLoginInfoTools::getkGameGetModel();
    const bool vipOn = isSwitchOn(switches->vip_status);
    const bool cardOn = isSwitchOn(switches->mcard_status);
    const double cardWidth = JOVDeviceFacts::screenBounds().width() - 2 * w(30);

    // Under the member-card panel's bottom 15 pixels when there is one, else where the panel would be.
    m_balanceCardView = View::make();
    viewRadiusPT(*m_balanceCardView, whole(w(15)), hex("#FAFAFA"), JOVToolClass::getColorWithHexString("#7EA7F9", 0.2));
    view()->addSubview(m_balanceCardView);
    // The titles and values end at 169 (45 + 44 + 20 + 60). A height of 210 leaves 41 below them;
    // with 300 the VIP strip, 70 high and 30 above the bottom, starts at 200.
    m_balanceCardView->anchors()
        .left(parent().left(), w(30))
        .width(cardWidth)
        .top(of(headerImage).bottom(), cardOn ? -h(15) : -vipViewH)
        .height(h(vipOn ? 300 : 210));
    auto& card = *m_balanceCardView;

    const double columnWidth = cardWidth / 3;
    // The tag is array index and column number at once, so the three tags have to be 0, 1 and 2.
    // It also goes onto the button for clickRechargeBtn to read.
    for (int tag : { MineBalanceTagPTB, MineBalanceTagBind, MineBalanceTagPoint }) {
        auto title = View::make<Label>();
        labelText(*title, balanceTitles[tag], hex("#999999"), tabFontSize(40), "PingFang-SC-Medium");
        title->setTextAlignment(TextAlignment::center);
        card.addSubview(title);
        title->anchors().left(parent().left(), columnWidth * tag).top(parent().top(), h(45)).width(columnWidth).height(h(44));

        // Starts as "0.00", the same text setMainViewInfo restores. The assignment below files the
        // label under the member that setBalances later fills.
        auto value = View::make<Label>();
        labelText(*value, "0.00", hex("#75440E"), tabFontSize(60), "Helvetica-Bold");
        value->setTextAlignment(TextAlignment::center);
        card.addSubview(value);
        value->anchors().left(of(title).left()).width(of(title).width()).top(of(title).bottom(), h(20)).height(h(60));
        (tag == MineBalanceTagPTB ? ptbLab : tag == MineBalanceTagBind ? bindLab : pointLab) = value;

        // Added after the two labels, so it lies over them and a tap on either the title or the
        // amount counts.
        auto button = View::make<Button>();
        button->setTag(tag);
        onButtonTap(*button, [this](const Button& tapped) { clickRechargeBtn(tapped); });
        card.addSubview(button);
        button->anchors().left(of(title).left()).width(of(title).width()).top(of(title).top()).bottom(of(value).bottom());
    }

    if (vipOn) {
        auto strip = View::make<ImageView>();
        strip->setImage(Image::named("vip_line_bgImg"));
        strip->setContentMode(platform::graphics::ContentMode::scaleAspectFit);
        strip->setUserInteractionEnabled(true);
        card.addSubview(strip);
        strip->anchors().left(parent().left(), w(110)).right(parent().right(), -w(110)).bottom(parent().bottom(), -h(30)).height(h(70));

        auto left = View::make<ImageView>();
        left->setImage(Image::named("vip_line_left_bgImg"));
        left->setContentMode(platform::graphics::ContentMode::scaleAspectFit);
        strip->addSubview(left);
        left->anchors().left(parent().left()).top(parent().top()).bottom(parent().bottom()).width(w(204));

        auto icon = View::make<ImageView>();
        icon->setImage(Image::named("icon-huiyuan"));
        icon->setContentMode(platform::graphics::ContentMode::scaleAspectFit);
        left->addSubview(icon);
        icon->anchors().left(parent().left(), w(22)).centerY(parent().centerY()).width(w(46)).height(h(40));

        vipLab = View::make<Label>();
        labelText(*vipLab, "VIP0", hex("#75440E"), tabFontSize(40), "PingFang-SC-Bold");
        vipLab->setTextAlignment(TextAlignment::center);
        left->addSubview(vipLab);
        vipLab->anchors().left(of(icon).right()).right(parent().right()).top(parent().top()).bottom(parent().bottom());

        // The arrow stands right of the title, 30 pixels apart: each part moves by the other's width
        // and half the gap.
        auto upgrade = View::make<Button>();
        buttonTitle(*upgrade, "升级领积分，专享更多福利特权", tabFontSize(35), hex("#75440E"), "PingFang-SC-Medium");
        buttonNormalImg(*upgrade, "vip-right", "vip-right");
        const double imageWidth = upgrade->currentImage() ? upgrade->currentImage()->size().width : 0;
        const double titleWidth = upgrade->sizeThatFits({}).width - imageWidth;
        const double halfGap = w(30) / 2;
        // With an image 10 wide, a title 100 wide and a half gap of 5, the title moves left by 15
        // and the image right by 105. The image first stood at 0 to 10 and the title at 10 to 110;
        // now the title ends at 95 and the image starts at 105.
        upgrade->setTitleEdgeInsets({ 0, -imageWidth - halfGap, 0, imageWidth + halfGap });
        upgrade->setImageEdgeInsets({ 0, titleWidth + halfGap, 0, -titleWidth - halfGap });
        upgrade->addAction([this] { clickVIPBtn(); });
        strip->addSubview(upgrade);
        upgrade->anchors().left(of(left).right()).right(parent().right()).top(parent().top()).bottom(parent().bottom());
    }

    if (cardOn)
        setVIPCardViewWithView(headerImage);
    setFunMainViewWithView(m_balanceCardView);
}

void JOVTabMineVC::setVIPCardViewWithView(const std::shared_ptr<ImageView>& headerImage)
{
    // Added after the balance card, so it covers the card's top.
    m_vipCardView = View::make<ImageView>();
    m_vipCardView->setImage(Image::named("my_card_bg"));
    m_vipCardView->setUserInteractionEnabled(true);
    view()->addSubview(m_vipCardView);
    m_vipCardView->anchors()
        .left(parent().left(), w(30))
        .right(parent().right(), -w(30))
        .bottom(of(headerImage).bottom())
        .height(vipViewH);
    auto& panel = *m_vipCardView;

    // The texts set here are the offer for a user without a card; setMemberCard sets all three
    // again according to the user.
    cardNameLab = View::make<Label>();
    labelText(*cardNameLab, "尊享卡", hex("#75440E"), tabFontSize(45), "Helvetica-Bold");
    panel.addSubview(cardNameLab);
    cardNameLab->anchors().left(parent().left(), w(36)).top(parent().top(), h(30)).width(w(500)).height(h(50));

    timeLab = View::make<Label>();
    labelText(*timeLab, "超值代金券天天领！", hex("#75440E"), tabFontSize(35), "PingFang-SC-Regular");
    panel.addSubview(timeLab);
    timeLab->anchors().left(of(cardNameLab).left()).width(of(cardNameLab).width()).top(of(cardNameLab).bottom(), h(20)).height(h(44));

    payBtn = View::make<Button>();
    buttonTitle(*payBtn, "立即开通>>", tabFontSize(40), hex("#7D3E00"));
    buttonRadiusPT(*payBtn, whole(h(40)), hex("#FFF5E1"), hex("#D99827"));
    payBtn->addAction([this] { clickPayBtn(); });
    panel.addSubview(payBtn);
    payBtn->anchors().right(parent().right(), -w(40)).centerY(parent().centerY()).width(w(240)).height(h(80));
}

void JOVTabMineVC::setFunMainViewWithView(const std::shared_ptr<View>& balanceCard)
{
    auto players = View::make();
    view()->addSubview(players);
    // Seven services take two rows: a 90-pixel title, 2 × 180 and 10 spare make 460. A ninth title
    // would need a third row and a greater height.
    players->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).top(of(balanceCard).bottom(), h(30)).height(h(460));
    setFunViewWithBaseView(*players, "玩家服务", { "代金券", "邀请奖励", "试玩有奖", "小号管理", "我的返利", "消息中心", "我的客服" });

    auto more = View::make();
    view()->addSubview(more);
    // Four services take one row: 90 + 180 + 10 = 280. A fifth would need another 180.
    more->anchors().left(of(players).left()).right(of(players).right()).top(of(players).bottom(), h(30)).height(h(280));
    setFunViewWithBaseView(*more, "更多服务", { "我的游戏", "我的礼包", "游戏账单", "投诉反馈" });

    m_funSectionViews = { players, more };
    // The first fill waits until here because it also touches the unread dot, which is made with
    // the first grid.
    setMainViewInfo();
}

void JOVTabMineVC::setFunViewWithBaseView(View& section, const std::string& title, const std::vector<std::string>& titles)
{
    viewRadiusPT(section, whole(w(15)), hex("#FAFAFA"), JOVToolClass::getColorWithHexString("#7EA7F9", 0.2));

    auto titleLab = View::make<Label>();
    labelText(*titleLab, title, hex("#444444"), tabFontSize(44), "Helvetica-Bold");
    section.addSubview(titleLab);
    titleLab->anchors().left(parent().left(), w(30)).top(parent().top()).right(parent().right()).height(h(90));

    // Four to a row, each a quarter of the section.
    const double cellWidth = (JOVDeviceFacts::screenBounds().width() - 2 * w(30)) / 4;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const std::string& name = titles[i];
        auto cell = View::make();
        section.addSubview(cell);
        // Index 5 gives column 5 % 4 = 1 and row 5 / 4 = 1, so the cell stands one cell width in
        // and 90 + 180 = 270 down. The integer division must happen before the cast.
        cell->anchors()
            .left(parent().left(), static_cast<double>(i % 4) * cellWidth)
            .top(parent().top(), h(90) + static_cast<double>(i / 4) * h(180))
            .width(cellWidth)
            .height(h(180));

        auto icon = View::make<ImageView>();
        icon->setImage(Image::named(funImageByTitle().at(name)));
        cell->addSubview(icon);
        icon->anchors().centerX(parent().centerX()).top(parent().top(), h(20)).width(w(110)).height(w(110));

        auto label = View::make<Label>();
        labelText(*label, name, hex("#444444"), tabFontSize(36));
        label->setTextAlignment(TextAlignment::center);
        cell->addSubview(label);
        label->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom()).height(h(50));

        // The unread dot exists in this one cell. If no section listed the message title,
        // pointView would stay null and setMainViewInfo would use it for a user with tips.
        if (funTagByTitle().at(name) == MineFunTagMessage) {
            // Over the icon's upper right corner.
            pointView = View::make();
            viewRadiusPT(*pointView, whole(w(16)), hex("#FF0101"));
            cell->addSubview(pointView);
            pointView->anchors().top(of(icon).top()).right(of(icon).right()).width(w(28)).height(w(28));
        }

        // Added last and as large as the cell, so icon, text and dot are all part of the tap area.
        auto button = View::make<Button>();
        button->setTag(funTagByTitle().at(name));
        button->setAccessibilityIdentifier(name);
        onButtonTap(*button, [this](const Button& tapped) { clickFunBtn(tapped); });
        cell->addSubview(button);
        button->anchors().edges(parent());
    }
}

// May run any number of times: it resets the page first, then fills in the login's data. The login
// is judged by the token, not by the user record.
void JOVTabMineVC::setMainViewInfo()
{
    const auto switches = JOVLoginInfoTools::getkGameGetModel();
    const auto user = JOVLoginInfoTools::getUserInformation();
    const bool loggedIn = !JOVLoginInfoTools::getUserInfomationToken().isEmpty();

    for (View* shown : std::initializer_list<View*> { loginBtn.get(), registerBtn.get(), lineView.get() })
        shown->setHidden(false);
    setAvatar(user->head_img);
    // The badge and the card icon may not have been made, hence the null test inside the loop.
    for (View* hidden : std::initializer_list<View*> { phoneLab.get(), nicknameLab.get(), accountLab.get(), pointView.get(),
             arrowImgView.get(), vip_levelImgView.get(), mcardCardImgView.get() }) {
        if (hidden)
            hidden->setHidden(true);
    }
    // setBalances skips empty fields, so without this reset a value of the earlier user would
    // remain.
    for (auto* value : { bindLab.get(), pointLab.get(), ptbLab.get() })
        value->setText("0.00");
    if (vipLab)
        vipLab->setText("VIP0");

    // Only status "1" shows the icon; an expired card, "2", does not.
    const bool activeCard = isSwitchOn(switches->mcard_status) && user->member_status == Text("1");
    if (activeCard && mcardCardImgView)
        mcardCardImgView->setHidden(false);
    // Sets the place on each run, both ways, since the card may have come or gone: 100 clears the
    // 20 + 70 pixels of the icon, 20 takes its place.
    if (vip_levelImgView)
        vip_levelImgView->anchors().left(of(nicknameLab).right(), w(activeCard ? 100 : 20));
    if (isSwitchOn(switches->mcard_status))
        setMemberCard(*user, loggedIn);

    if (!loggedIn)
        return;

    for (View* hidden : std::initializer_list<View*> { loginBtn.get(), registerBtn.get(), lineView.get() })
        hidden->setHidden(true);
    for (View* shown : std::initializer_list<View*> { nicknameLab.get(), accountLab.get(), arrowImgView.get(), phoneLab.get() })
        shown->setHidden(false);
    nicknameLab->setText(user->nickname.str());
    // The nickname's width places the badge and the card icon.
    m_headerImgView->setNeedsLayout();
    accountLab->setText("账号：" + user->account.str());

    // The count arrives as text; "1" or more shows the dot, "0" leaves it hidden by the reset
    // above.
    if (LeadingNumber::integerValue(user->tip_count.str()) >= 1)
        pointView->setHidden(false);

    phoneLab->setText(user->phone.isEmpty() ? std::string("绑定手机号：") : "绑定手机号：" + user->phone.str());

    if (isSwitchOn(switches->vip_status))
        setVipBadge(user->vip_level);

    setBalances(*user);
}

// The placeholder first, on no background: an address that loads nothing leaves the view as it is,
// and no earlier user's picture may stay.
void JOVTabMineVC::setAvatar(const Text& address)
{
    imageViewWebImage(*headImgView, address, "my_img_head", hex("#E2E2E2"));
}

// Three cases: logged out or status "0" shows the offer, "2" shows the card with an expired mark,
// and any other status shows it as running. The last two share the renewal button.
void JOVTabMineVC::setMemberCard(const BaseUserInfomation& user, bool loggedIn)
{
    // The panel is built only if its switch was on at the time, and the switch is read again at
    // each fill, so the labels may be missing.
    if (!cardNameLab || !timeLab || !payBtn)
        return;
    if (!loggedIn || user.member_status == Text("0")) {
        cardNameLab->setText(loggedIn ? user.mcard_name.str() : "尊享卡");
        timeLab->setText("超值代金券天天领！");
        payBtn->setTitle("立即开通>>");
        return;
    }
    // The days in their own font after the card's name.
    const std::string name = user.mcard_name.str();
    AttributedString styled(name + "(" + user.member_days.str() + "天)");
    TextAttributes days;
    days.font = Font::named("Helvetica-Bold", JOVToolClass::sizeWithPX(35));
    // Attribute ranges count UTF-16 units, not bytes. For "尊享卡" with 30 days the text is
    // "尊享卡(30天)", 8 units long: start is 3 and the range covers the 5 units of "(30天)". The name's
    // 9 UTF-8 bytes would point past the end.
    const std::size_t start = Utf16Text::length(name);
    styled.addAttributes({ start, styled.length() - start }, days);
    cardNameLab->setAttributedText(std::move(styled));
    const bool expired = user.member_status == Text("2");
    timeLab->setText("有效期至：" + user.end_time.str() + (expired ? "(已过期)" : ""));
    payBtn->setTitle("去续费>>");
}

// Writes both places that show the level: the badge beside the nickname and, if made, the strip on
// the balance card.
void JOVTabMineVC::setVipBadge(const Text& level)
{
    if (!vip_levelImgView || !vip_levelLab)
        return;
    vip_levelImgView->setHidden(false);
    vip_levelImgView->setImage(Image::named("icon_vip_0"));
    // The lettering is as tall as its text.
    vip_levelImgView->setNeedsLayout();
    const std::string levelText = "V" + level.str();
    // Compared as text, so only "0" itself gets the grey lettering and the plain badge.
    if (level.str() == "0") {
        vip_levelLab->setTextColor(hex("#b7b7b7"));
        vip_levelLab->setText(levelText);
        if (vipLab)
            vipLab->setText("VIP0");
        return;
    }
    // Any other level, none included: white over a shadow on the coloured badge.
    vip_levelLab->setTextColor(hex("#ffffff"));
    vip_levelImgView->setImage(Image::named("icon_vip_ios"));
    TextAttributes shadowed;
    platform::graphics::Shadow shadow;
    shadow.color = hex("#000000");
    shadowed.shadow = shadow;
    vip_levelLab->setAttributedText(AttributedString(levelText, shadowed));
    if (vipLab)
        vipLab->setText("VIP" + level.str());
}

// Balances are shown as sent, but platform coins above ten thousand in 万 (read in single precision,
// as the server's figures always were) and bound coins and points by their leading number. An empty
// field keeps "0.00".
void JOVTabMineVC::setBalances(const BaseUserInfomation& user)
{
    if (!user.balance.isEmpty()) {
        const double balance = LeadingNumber::doubleValue(user.balance.str());
        // Exactly 10000 is still shown as sent. 12345 becomes 1.2345, is written "1.23" and shown
        // as "1.23万".
        if (balance > 10000) {
            const float tenThousands = static_cast<float>(balance) / 10000;
            AttributedString styled(numberText("%.2f", tenThousands) + "万");
            TextAttributes unit;
            unit.font = Font::system(JOVToolClass::sizeWithPX(36));
            // 万 is one UTF-16 unit, the last of the string: in "1.23万" the range starts at 4 and
            // is 1 long.
            styled.addAttributes({ styled.length() - 1, 1 }, unit);
            ptbLab->setAttributedText(std::move(styled));
        } else {
            ptbLab->setText(user.balance.str());
        }
    }
    // Always two decimals: "12.5" shows as "12.50".
    if (!user.bind_balance.isEmpty())
        bindLab->setText(numberText("%.2f", LeadingNumber::doubleValue(user.bind_balance.str())));
    // No decimals: "88.6" is rounded and shows as "89".
    if (!user.point.isEmpty())
        pointLab->setText(numberText("%.f", LeadingNumber::doubleValue(user.point.str())));
}

// Both notice handlers ignore what the notice carries and refill the page from the stored switches
// and user record.
void JOVTabMineVC::statuskCenterUserInfoChange(const platform::core::Notification&)
{
    setMainViewInfo();
}

void JOVTabMineVC::statusCenterUserInfoChange(const platform::core::Notification&)
{
    setMainViewInfo();
}

void JOVTabMineVC::clickLoginBtn(const Button& button)
{
    // Any tag other than 0 goes to registration, which first asks the server.
    if (button.tag() == 0)
        addLoginVC();
    else
        requestForkUserChecIsBan();
}

void JOVTabMineVC::requestForkUserChecIsBan()
{
    // The tab lives as long as the tab bar; a reply after that has nowhere to go.
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The registration page opens only after a successful reply; a failure shows the server's
    // message, even if the tab is gone by then.
    m_isBanRequest.post(isBanPath, {}, [weak](const nlohmann::json& reply) {
        if (!RequestHttpEngine::resultIsSuccess(reply)) {
            JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
            return;
        }
        if (auto tab = std::static_pointer_cast<JOVTabMineVC>(weak.lock()))
            tab->push(std::make_shared<JOVRegisterVC>());
    });
}

// No login gate here: the row lies under the login and register buttons, and a tap beside them
// while logged out does nothing.
void JOVTabMineVC::clickSetBtn()
{
    if (!JOVLoginInfoTools::getUserInfomationToken().isEmpty())
        push(std::make_shared<JOVAccountSettingVC>());
}

void JOVTabMineVC::clickRechargeBtn(const Button& button)
{
    if (!passesLoginGate())
        return;
    switch (button.tag()) {
    case MineBalanceTagPTB:
    case MineBalanceTagBind: {
        auto balance = std::make_shared<JOVBalanecVC>();
        // The tag goes on as the page's index, so platform coins and bound coins open the same
        // screen at different indexes.
        balance->setIndex(button.tag());
        push(balance);
        break;
    }
    case MineBalanceTagPoint:
        pushWebPage(WkWebViewType::pointTask);
        break;
    default:
        break;
    }
}

void JOVTabMineVC::clickVIPBtn()
{
    if (passesLoginGate())
        pushWebPage(WkWebViewType::pointTask);
}

void JOVTabMineVC::clickPayBtn()
{
    if (passesLoginGate())
        pushWebPage(WkWebViewType::memberCard);
}

void JOVTabMineVC::clickFunBtn(const Button& button)
{
    const int tag = button.tag();
    // The check relies on the coupon tag being the lowest and the feedback tag the highest; a new
    // tag outside that range would be ignored.
    if (tag < MineFunTagCoupon || tag > MineFunTagFeedback)
        return;
    // Ahead of the login gate, so customer service opens without a login.
    if (tag == MineFunTagService) {
        pushWebPage(WkWebViewType::customerService);
        return;
    }
    if (!passesLoginGate())
        return;
    if (const auto page = funWebPageByTag().find(tag); page != funWebPageByTag().end()) {
        pushWebPage(page->second);
        return;
    }
    switch (tag) {
    case MineFunTagMessage:
        push(std::make_shared<JOVMyMessageVC>());
        break;
    case MineFunTagGame:
        push(std::make_shared<JOVMyGameVC>());
        break;
    case MineFunTagGift:
        push(std::make_shared<JOVMyGiftVC>());
        break;
    case MineFunTagBill:
        push(std::make_shared<JOVGameBillVC>());
        break;
    default:
        break;
    }
}

// Returns false after opening the login page, and the caller must then stop. The tap is not
// remembered: after logging in the user taps again.
bool JOVTabMineVC::passesLoginGate()
{
    if (!JOVLoginInfoTools::getUserInfomationToken().isEmpty())
        return true;
    addLoginVC();
    return false;
}

void JOVTabMineVC::push(std::shared_ptr<ViewController> screen)
{
    // Without a navigation controller the new screen is simply dropped.
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::move(screen), true);
}

void JOVTabMineVC::pushWebPage(WkWebViewType type)
{
    auto page = std::make_shared<JOVWkWebViewVC>();
    // Set before the push, so the page has its type by the time it is shown.
    page->setWkWebViewType(type);
    push(page);
}
