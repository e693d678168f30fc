/*
 * Builds the share sheet and carries a tap on one of its targets to the QQ or WeChat bridge. A
 * factory call makes the dimmed view, stores what is to be shared and then lays out the card; the
 * stored texts are not read again until a target is tapped. The tapped button's tag is the one
 * value that picks the target's name and the bridge, so the look table, the tags and the branches
 * must agree on their order.
 */
#include "web/JOVShareView.h"

#include "foundation/net/BaseNetManager.h"
#include "foundation/net/SYGetBaseSettingTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "web/ZHQQManager.h"
#include "web/ZHWechatManager.h"

using namespace platform::ui;
using namespace design;

namespace {

struct ShareTargetLook {
    const char* label;
    const char* image;
};

// The position here becomes the button's tag: 0 and 1 go to QQ, 2 and 3 to WeChat. Moving a row
// without changing clickButton would show one target and share to another.
constexpr ShareTargetLook shareTargetLooks[] = {
    { "QQ好友", "game_share_qq" },
    { "QQ空间", "game_share_qqkongjian" },
    { "微信好友", "game_share_weixin" },
    { "朋友圈", "game_share_pengyouquan" },
};

// Sizes of the card, in design pixels unless named points.
constexpr int sheetMargin = 30;
constexpr int gameCardHeight = 600;
constexpr int pageCardHeight = 500;
constexpr int itemInset = 24;
constexpr int lineBottomGap = 146;
constexpr int labelBottomGap = 32;
// Used as points as it stands, while the sizes around it go through w() or h().
constexpr double labelHeightPoints = 54;
// Scaled by w() for both sides, so the picture's frame stays square even where w() and h() scale
// differently.
constexpr int imageSide = 144;
constexpr int gameButtonTop = 170;
constexpr int pageButtonTop = 60;

} // namespace

JOVShareView::JOVShareView()
    : JOVBaseView(JOVDeviceFacts::screenBounds())
{
    // The alpha belongs to the background colour and not to the view, so the card on top stays
    // opaque.
    setBackgroundColor(hex("#000000").withAlpha(0.6));
}

std::shared_ptr<JOVShareView> JOVShareView::initShareViewWithTitle(const std::string& title, const std::string& icon,
    const std::string& content, const std::string& gameId)
{
    auto sheet = View::make<JOVShareView>();
    sheet->m_titleStr = title;
    sheet->m_iconStr = icon;
    sheet->m_contentStr = content;
    sheet->m_gameId = gameId;
    sheet->setMainView(false);
    return sheet;
}

std::shared_ptr<JOVShareView> JOVShareView::initShareViewWithTitle(const std::string& title, const std::string& icon,
    const std::string& content, const WithURL& url)
{
    auto sheet = View::make<JOVShareView>();
    sheet->m_titleStr = title;
    sheet->m_iconStr = icon;
    sheet->m_contentStr = content;
    // The id only marks the form; the link set next is what shareLink() returns.
    sheet->m_gameId = pageFormGameId;
    sheet->m_urlStr = url.url;
    sheet->setMainView(true);
    return sheet;
}

std::string JOVShareView::GameShareLink(const std::string& gameId)
{
    return SYGetBaseSettingTools::getAPPBaseURLStr() + "/mobile/game/detail/game_id/" + gameId + "/pid/"
        + BaseNetManager::getChannelInfo();
}

std::string JOVShareView::shareLink() const
{
    // The link alone decides, not the form: the game factory leaves it empty, so a game sheet
    // falls through to the game's page.
    return m_urlStr.empty() ? GameShareLink(m_gameId) : m_urlStr;
}

void JOVShareView::setMainView(bool pageForm)
{
    auto card = View::make();
    viewRadiusPT(*card, whole(w(30)), hex("#ffffff"));
    addSubview(card);
    // Fixed at the bottom with a height, so the page form loses its 100 design pixels at the top,
    // where the title would be.
    card->anchors()
        .left(parent().left(), w(sheetMargin))
        .right(parent().right(), -w(sheetMargin))
        .bottom(parent().bottom(), -h(sheetMargin))
        .height(h(pageForm ? pageCardHeight : gameCardHeight));
    // A tap on the card is the card's: it does not reach the dimmed background.
    card->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([](GestureRecognizer&) { }));

    if (!pageForm) {
        auto title = View::make<Label>();
        labelText(*title, "游戏分享", hex("#222222"), whole(w(50)), "PingFang-SC-Bold");
        title->setTextAlignment(platform::graphics::TextAlignment::center);
        card->addSubview(title);
        title->anchors().left(parent().left()).right(parent().right()).top(parent().top(), h(60)).height(h(60));
    }

    auto line = View::make();
    line->setBackgroundColor(hex("#D5D3D4"));
    card->addSubview(line);
    // The targets are stacked upward from this line and the cancel button fills the strip below
    // it, so moving it moves them all.
    line->anchors().left(parent().left()).right(parent().right()).bottom(parent().bottom(), -h(lineBottomGap)).height(h(3));

    auto cancel = View::make<Button>();
    buttonTitle(*cancel, "取消", whole(w(46)), hex("#666666"), "PingFang-SC-Medium");
    cancel->addAction([this] { clickExitBtn(); });
    card->addSubview(cancel);
    cancel->anchors().left(parent().left()).right(parent().right()).top(of(line).bottom()).bottom(parent().bottom());

    const double cardWidth = JOVDeviceFacts::screenBounds().width() - 2 * w(sheetMargin);
    // Four equal columns between the insets: with a card of 348 points and an inset of 8, each is
    // (348 - 16) / 4 = 83 wide, and they start at 8, 91, 174 and 257.
    const double itemWidth = (cardWidth - 2 * w(itemInset)) / 4;
    for (int index = 0; index < 4; ++index) {
        const double left = w(itemInset) + itemWidth * index;
        auto label = View::make<Label>();
        labelText(*label, shareTargetLooks[index].label, hex("#666666"), whole(w(36)), "PingFang-SC-Medium");
        label->setTextAlignment(platform::graphics::TextAlignment::center);
        card->addSubview(label);
        label->anchors()
            .left(parent().left(), left)
            .width(itemWidth)
            .height(labelHeightPoints)
            .bottom(of(line).top(), -h(labelBottomGap));

        auto image = View::make<ImageView>();
        image->setImage(platform::graphics::Image::named(shareTargetLooks[index].image));
        image->setContentMode(platform::graphics::ContentMode::scaleAspectFit);
        card->addSubview(image);
        image->anchors().centerX(of(label).centerX()).bottom(of(label).top()).width(w(imageSide)).height(w(imageSide));

        // Clear over the picture and its label, so the whole target takes the finger.
        auto button = View::make<Button>();
        buttonTitle(*button, shareTargetLooks[index].label, 30, platform::graphics::Color::clear());
        button->setTag(index);
        // A raw pointer, because a shared one held by the button's own action would keep the
        // button alive for good.
        Button* target = button.get();
        button->addAction([this, target] { clickButton(*target); });
        card->addSubview(button);
        button->anchors()
            .left(parent().left(), left)
            .width(itemWidth)
            .bottom(of(label).bottom())
            .top(parent().top(), h(pageForm ? pageButtonTop : gameButtonTop));
    }

    addGestureRecognizer(std::make_shared<TapGestureRecognizer>([this](GestureRecognizer&) { clickExitBtn(); }));
}

void JOVShareView::clickButton(Button& sender)
{
    // The block may drop the last outside reference to the sheet; this one keeps it alive until
    // the method returns.
    auto keep = shared_from_this();
    const int index = sender.tag();
    const std::string link = shareLink();
    if (m_block)
        m_block(index);
    auto self = std::dynamic_pointer_cast<JOVShareView>(shared_from_this());
    if (index == 0 || index == 1) {
        auto qq = ZHQQManager::shareInstance();
        qq->setDelegate(self);
        // The link comes second here but after the content in the WeChat call. All of these are
        // strings, so the compiler would not notice a swap.
        qq->shareGameInfo(shareTargetName(index), link, m_titleStr, m_contentStr, m_iconStr);
    } else if (index == 2 || index == 3) {
        auto wechat = ZHWechatManager::shareInstance();
        wechat->setDelegate(self);
        wechat->shareGameInfo(shareTargetName(index), m_titleStr, m_contentStr, link, m_iconStr);
    }
    // Closes without waiting for the share's outcome, and also when the tag matches no target.
    clickExitBtn();
}

void JOVShareView::clickExitBtn()
{
    // Leaving the superview can release the last owner, so the sheet holds itself until the
    // removal is done.
    auto keep = shared_from_this();
    removeFromSuperview();
}
