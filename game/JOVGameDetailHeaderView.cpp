/*
 * Builds the fixed subviews once in the constructor and fills them later from a record, so the
 * view can be laid out before a reply arrives. A fill stores the record first, because the tag,
 * screenshot and entrance steps, and later the taps, read m_model. Screenshot slots and entrances
 * are removed and made again on each fill, while the other views stay and get new content or
 * anchors. Button tags carry a tap's meaning: a slot's tag is its screenshot index, an entrance's
 * tag tells discount from coupon.
 */
#include "game/JOVGameDetailHeaderView.h"

#include "foundation/net/LaunchRecords.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/JOVToolClass.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "game/JOVGameRebateVC.h"
#include "game/JOVPicScrollView.h"
#include "platform/core/Application.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebImage.h"
#include "platform/ui/Window.h"
#include "wallet/JOVGameCouponVC.h"
#include "wallet/JOVVIPVC.h"

#include <algorithm>

using namespace platform::ui;
using namespace design;

namespace {

// The same size, whole(w(30)), that setTagLabel gives the tags. Widths measured with this font
// decide how wide the slots become, so the two sizes have to change together.
platform::graphics::Font tagFont()
{
    return platform::graphics::Font::system(whole(w(30)));
}

double singleLineWidth(const std::string& text)
{
    return JOVToolClass::sizeWithString(text, tagFont(), {}).width;
}

// Type, then players of an H5 game or downloads of a native one, then a native game's size.
std::string typeLineOf(const JOVGameDetailModel& model)
{
    // Parts are collected first and joined afterwards, so a missing one leaves no stray bar. With
    // type "角色", dow_num "500" and game_size "80M", sdk_version "2" gives "角色 | 500人下载 | 80M" and
    // "3" gives "角色 | 500人在玩". Under another sdk_version only the type remains.
    std::vector<std::string> parts;
    if (!model.game_type_name.isEmpty())
        parts.push_back(model.game_type_name.str());
    if (!model.dow_num.isEmpty()) {
        if (model.sdk_version == Text("3"))
            parts.push_back(model.dow_num.str() + "人在玩");
        else if (model.sdk_version == Text("2"))
            parts.push_back(model.dow_num.str() + "人下载");
    }
    if (!model.game_size.isEmpty() && model.sdk_version == Text("2"))
        parts.push_back(model.game_size.str());
    std::string line;
    for (const auto& part : parts)
        line += (line.empty() ? "" : " | ") + part;
    return line;
}

} // namespace

// The children are made while no shared pointer owns this object yet, so nothing under setMainView
// may call shared_from_this.
JOVGameDetailHeaderView::JOVGameDetailHeaderView(Rect frame)
    : JOVBaseView(frame)
{
    setBackgroundColor(Color::clear());
    setMainView();
}

// Anchors name views made earlier, so the order matters: the icon before the name, the name before
// tags, type line and score. Tops and bottoms that depend on the record are only first values
// here; each fill sets them again.
void JOVGameDetailHeaderView::setMainView()
{
    // The card's shadow needs a holder that does not clip; the card itself clips its rounded corners.
    // The holder takes the card's radius so that the shadow follows the card's shape.
    m_shadowView = View::make();
    m_shadowView->layer().cornerRadius = w(15);
    m_shadowView->layer().shadowColor = hex("#7EA7F9");
    m_shadowView->layer().shadowOpacity = 0.6;
    m_shadowView->layer().shadowRadius = 8;
    m_shadowView->layer().shadowOffset = { 0, 0 };
    addSubview(m_shadowView);
    m_shadowView->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).top(parent().top()).height(h(274));

    m_baseView = View::make();
    m_baseView->setBackgroundColor(hex("#ffffff"));
    m_baseView->layer().cornerRadius = w(15);
    m_baseView->setClipsToBounds(true);
    m_shadowView->addSubview(m_baseView);
    m_baseView->anchors().edges(parent());

    iconImgView = View::make<ImageView>();
    iconImgView->setBackgroundColor(hex("#E2E2E2"));
    imageViewRadiusPT(*iconImgView, whole(w(20)));
    m_baseView->addSubview(iconImgView);
    iconImgView->anchors().left(parent().left(), w(44)).centerY(parent().centerY()).width(w(148)).height(h(148));

    game_nameLab = View::make<Label>();
    labelText(*game_nameLab, "", hex("#333333"));
    game_nameLab->setFont(platform::graphics::Font::named("Helvetica-Bold", w(50)));
    m_baseView->addSubview(game_nameLab);
    // The right edge stays w(178) short of the card's and so leaves the score its column: caption
    // and score both start at this label's right edge.
    game_nameLab->anchors()
        .top(parent().top(), h(45))
        .left(of(iconImgView).right(), w(32))
        .right(parent().right(), -w(178))
        .height(h(52));

    const Color tagColors[] = { hex("#FFAB47"), hex("#2089FE"), hex("#FF6551") };
    for (int slot = 0; slot < tagSlotCount; ++slot) {
        auto tag = View::make<Label>();
        setTagLabel(*tag, tagColors[slot]);
        tag->setHidden(true);
        m_baseView->addSubview(tag);
        tag->anchors().left(of(game_nameLab).left()).top(of(game_nameLab).bottom(), h(30)).width(0).height(h(44));
        (slot == 0 ? tag_name1Lab : slot == 1 ? tag_name2Lab : tag_name3Lab) = tag;
    }

    game_type_nameLab = View::make<Label>();
    labelText(*game_type_nameLab, "", hex("#999999"), whole(w(34)));
    m_baseView->addSubview(game_type_nameLab);
    game_type_nameLab->anchors()
        .left(of(game_nameLab).left())
        .right(of(game_nameLab).right())
        .bottom(of(iconImgView).bottom(), h(20))
        .height(h(36));

    m_scoreCaptionLab = View::make<Label>();
    labelText(*m_scoreCaptionLab, "评分", hex("#999999"), whole(w(32)));
    m_scoreCaptionLab->setTextAlignment(platform::graphics::TextAlignment::center);
    m_baseView->addSubview(m_scoreCaptionLab);
    m_scoreCaptionLab->anchors().left(of(game_nameLab).right()).right(parent().right()).top(parent().top(), h(86)).height(h(34));

    game_scoreLab = View::make<Label>();
    labelText(*game_scoreLab, "", hex("#FF2222"), whole(w(84)));
    game_scoreLab->setTextAlignment(platform::graphics::TextAlignment::center);
    m_baseView->addSubview(game_scoreLab);
    game_scoreLab->anchors()
        .left(of(m_scoreCaptionLab).left())
        .right(of(m_scoreCaptionLab).right())
        .top(of(iconImgView).centerY())
        .height(h(70));

    screenScrollView = View::make<ScrollView>();
    screenScrollView->setBackgroundColor(hex("#ffffff"));
    screenScrollView->setShowsHorizontalScrollIndicator(false);
    screenScrollView->setShowsVerticalScrollIndicator(false);
    addSubview(screenScrollView);
    screenScrollView->anchors().left(parent().left()).right(parent().right()).top(of(m_shadowView).bottom(), h(188)).height(h(520));

    vipBaseView = View::make();
    vipBaseView->setBackgroundColor(hex("#EDEEEF"));
    addSubview(vipBaseView);
    // The VIP entry has no height of its own. It takes what the frame leaves below the strip, so
    // moving the strip changes it too.
    vipBaseView->anchors().left(parent().left()).right(parent().right()).top(of(screenScrollView).bottom()).bottom(parent().bottom());

    auto vipSign = View::make<ImageView>();
    vipSign->setImage(platform::graphics::Image::named("vip_sign"));
    vipBaseView->addSubview(vipSign);
    vipSign->anchors().left(parent().left(), w(40)).centerY(parent().centerY()).width(w(120)).height(h(38));

    vipBtn = View::make<Button>();
    vipBtn->setTitleColor(hex("#333333"));
    vipBtn->setContentHorizontalAlignment(ContentHorizontalAlignment::left);
    // A plain pointer, because this view owns the button: a shared pointer kept in the action
    // would close a cycle and keep both alive.
    vipBtn->addAction([this] { clickVIPBtn(); });
    vipBaseView->addSubview(vipBtn);
    vipBtn->anchors().left(of(vipSign).right()).right(parent().right()).top(parent().top()).bottom(parent().bottom());
}

void JOVGameDetailHeaderView::setTagLabel(Label& label, platform::graphics::Color color)
{
    labelText(label, "", hex("#ffffff"), whole(w(30)));
    label.setBackgroundColor(color);
    labelRadiusPT(label, whole(w(10)));
    label.setTextAlignment(platform::graphics::TextAlignment::center);
}

void JOVGameDetailHeaderView::setGameDetailHeadViewWithData(const JOVGameDetailModel& model)
{
    m_model = model;
    // Any value but "1", an empty field included, leaves the entrance out.
    m_isShowDiscBotton = m_model.discount_show_status == Text("1");
    m_isShowCouponBotton = m_model.coupon_show_status == Text("1");
    game_nameLab->setText(m_model.game_name.str());
    WebImage::setImage(*iconImgView, m_model.icon.str());
    setTagLabels();
    game_type_nameLab->setText(typeLineOf(m_model));
    game_scoreLab->setText(m_model.game_score.str());

    // Without tags, name and type line share the card's height between them. Each fill places them by
    // its own tags, so a refill that brings tags never lays them over the type line.
    const bool hasTags = !m_model.tag_name.empty();
    game_nameLab->anchors().top(parent().top(), hasTags ? h(45) : h(80));
    game_type_nameLab->anchors().bottom(of(iconImgView).bottom(), hasTags ? h(20) : 0);

    setScreenScrollView();
    // Hidden rather than removed, so a refill that brings a table address can show the entry
    // again.
    vipBaseView->setHidden(m_model.vip_table_pic.isEmpty());
    if (!m_model.vip_table_pic.isEmpty())
        vipBtn->setTitle("《" + m_model.game_name.str() + "》VIP表");
    addDiscAndCouponView();
    m_baseView->setNeedsLayout();
    setNeedsLayout();
}

void JOVGameDetailHeaderView::setTagLabels()
{
    Label* const slots[] = { tag_name1Lab.get(), tag_name2Lab.get(), tag_name3Lab.get() };
    for (auto* slot : slots)
        slot->setHidden(true);

    // Only three slots exist: tags past the third are dropped before the rule, as if never sent.
    const auto count = static_cast<int>(std::min<std::size_t>(m_model.tag_name.size(), tagSlotCount));
    if (count == 0)
        return;
    // The budget counts 24 px per gap, while the slots lie 14 px apart.
    const double budget = JOVDeviceFacts::screenBounds().width() - w(260) - w(178) - w(24) * (count - 1);
    // The width of two characters is the least a tag is shown at. An empty tag wants only w(10)
    // and drops out by the same test.
    const double smallest = singleLineWidth("测试");
    double used = 0;
    double left = 0;
    for (int i = 0; i < count; ++i) {
        const std::string& text = m_model.tag_name[static_cast<std::size_t>(i)].str();
        const double wanted = singleLineWidth(text) + w(10);
        // With a budget of 500, a smallest width of 60 and tags wanting 200, 250 and 150, the
        // first two fit and use 450. The third would reach 600, so it gets the remaining 50 and,
        // being under 60, is left out. Had the first wanted 180, the third would get 70 and be
        // shown cut.
        const double width = used + wanted > budget ? std::max(0.0, budget - used) : wanted;
        // Counted even for a tag that is then skipped: after an overflow nothing of the budget is
        // left, so later tags get a width of 0 and a short one cannot slip in behind.
        used += width;
        if (width == 0 || width < smallest)
            continue;
        // The slot goes by the tag's index in the record, so a tag keeps its colour when one
        // before it is left out.
        auto& slot = *slots[i];
        slot.setHidden(false);
        slot.setText(text);
        // Shown slots follow one another, whatever was left out before them.
        slot.anchors().left(of(game_nameLab).left(), left).width(width);
        left += width + w(14);
    }
}

void JOVGameDetailHeaderView::setScreenScrollView()
{
    // The scroll view holds the slots as well, so clearing the list alone would leave the old ones
    // on screen.
    for (const auto& slot : m_imgViewMutArr)
        slot->removeFromSuperview();
    m_imgViewMutArr.clear();

    const auto& screenshots = m_model.screenshot;
    // Without screenshots one plain grey slot fills the strip. Its tap does nothing, since
    // clickImgBtn then finds no addresses.
    const std::size_t count = screenshots.empty() ? 1 : screenshots.size();
    // Two screenshots of type "1" start at 34 and 34 + 292 + 36 = 362 design units; x ends at 690
    // and the content is 726 wide.
    double x = w(34);
    for (std::size_t i = 0; i < count; ++i) {
        double width = w(924);
        auto slot = View::make<Button>();
        slot->setBackgroundColor(hex("#F3F3F3"));
        slot->setBackgroundImageContentMode(platform::graphics::ContentMode::scaleAspectFill);
        slot->layer().cornerRadius = w(16);
        slot->setClipsToBounds(true);
        if (screenshots.empty()) {
            width = w(292);
        } else {
            // Type "1" gets the narrow slot, any other value keeps the wide one. The height is the
            // same for both, and the image is cropped to fill the slot.
            if (screenshots[i].type == Text("1"))
                width = w(292);
            WebImage::setBackgroundImage(*slot, RequestHttpEngine::checkURL(screenshots[i].url.str()), ControlState::normal);
        }
        slot->setTag(static_cast<int>(i));
        Button* tapped = slot.get();
        slot->addAction([this, tapped] { clickImgBtn(*tapped); });
        screenScrollView->addSubview(slot);
        slot->anchors().left(parent().left(), x).centerY(parent().centerY()).width(width).height(h(520));
        m_imgViewMutArr.push_back(slot);
        x += width + w(36);
    }
    screenScrollView->setContentSize({ x + w(36), h(520) });
    // The new strip may be shorter than the old one, so an offset kept from before could point
    // past its end.
    screenScrollView->setContentOffset({ 0, 0 });
    screenScrollView->setNeedsLayout();
}

// Sets up what both entrances share. The horizontal anchor is left to the caller, which knows
// whether they stand as a pair, and the caller keeps the pointer so that the next fill can remove
// the button.
std::shared_ptr<Button> JOVGameDetailHeaderView::makeEntrance(EntranceTag tag, const std::string& imageName)
{
    auto entrance = View::make<Button>();
    buttonNormalImg(*entrance, imageName, imageName);
    entrance->setTag(tag);
    Button* tapped = entrance.get();
    entrance->addAction([this, tapped] { clickFunBtn(*tapped); });
    addSubview(entrance);
    entrance->anchors().top(of(m_shadowView).bottom(), h(30)).width(w(460)).height(h(122));
    return entrance;
}

// Entrances are made anew rather than moved: one that stood at the card's edge in a pair may now
// stand alone in the middle, and a new button brings no old edge anchor along. The pointers are
// reset first, so an entrance that is not shown reads as null.
void JOVGameDetailHeaderView::addDiscAndCouponView()
{
    for (auto* entrance : { &m_discBtn, &m_couponBtn }) {
        if (*entrance)
            (*entrance)->removeFromSuperview();
        entrance->reset();
    }
    // Side by side under the card's edges, or one alone in the middle.
    const bool both = m_isShowDiscBotton && m_isShowCouponBotton;
    if (m_isShowDiscBotton) {
        m_discBtn = makeEntrance(discountTag, "detalis_entrance_discount");
        both ? m_discBtn->anchors().left(of(m_shadowView).left()) : m_discBtn->anchors().centerX(parent().centerX());
    }
    if (m_isShowCouponBotton) {
        m_couponBtn = makeEntrance(couponTag, "detalis_entrance_coupons");
        both ? m_couponBtn->anchors().right(of(m_shadowView).right()) : m_couponBtn->anchors().centerX(parent().centerX());
    }
    // Without entrances the screenshots move up into their place; with one they stay below it.
    const bool anyEntrance = m_isShowDiscBotton || m_isShowCouponBotton;
    // An entrance starts h(30) below the card and is h(122) high, so it ends at 152 units; the
    // strip at 188 leaves a gap of 36.
    screenScrollView->anchors().top(of(m_shadowView).bottom(), anyEntrance ? h(188) : h(100));
}

void JOVGameDetailHeaderView::clickFunBtn(Button& sender)
{
    // The coupon entrance does not depend on the switches, so it opens without waiting for them.
    if (sender.tag() != discountTag) {
        openEntrance(false);
        return;
    }
    // What the discount entrance opens is the server's switch: before it has come, the tap waits.
    std::weak_ptr<JOVGameDetailHeaderView> weak = std::static_pointer_cast<JOVGameDetailHeaderView>(shared_from_this());
    m_switchesWait.run(LaunchRecords::switches(), [weak] {
        // Read when the wait ends, not at the tap. Any value but "1" leads to the coupon page and
        // its login check.
        if (auto self = weak.lock(); self && self->window())
            self->openEntrance(JOVLoginInfoTools::getkGameGetModel()->discount_entry == Text("1"));
    });
}

void JOVGameDetailHeaderView::openEntrance(bool rebatePage)
{
    std::shared_ptr<platform::ui::ViewController> page;
    if (rebatePage) {
        auto rebate = std::make_shared<JOVGameRebateVC>();
        rebate->setGame_id(m_model.game_id.str());
        page = rebate;
    } else {
        // Checked before the page is made. The tap ends at the login, and this method keeps
        // nothing to carry it on afterwards.
        if (!JOVLoginInfoTools::isLoggedIn()) {
            addLoginVC();
            return;
        }
        auto coupons = std::make_shared<JOVGameCouponVC>();
        coupons->setGame_id(m_model.game_id.str());
        page = coupons;
    }
    if (auto* navigation = bNavPushVC())
        navigation->pushViewController(page, true);
}

void JOVGameDetailHeaderView::clickVIPBtn()
{
    auto vip = std::make_shared<JOVVIPVC>();
    vip->setVip_table_pic(m_model.vip_table_pic.str());
    if (auto* navigation = bNavPushVC())
        navigation->pushViewController(vip, true);
}

void JOVGameDetailHeaderView::clickImgBtn(Button& sender)
{
    // The viewer gets the addresses as sent, unchecked; a screenshot without one keeps its place.
    std::vector<std::string> addresses;
    // One address for each screenshot, in slot order, so the sender's tag is also the index the
    // viewer opens at. Skipping an empty address would shift the ones after it.
    for (const auto& screenshot : m_model.screenshot)
        addresses.push_back(screenshot.url.str());
    if (addresses.empty())
        return;
    auto viewer = JOVPicScrollView::initPicViewViewWithPicArr(std::move(addresses), sender.tag());
    // The viewer goes on the window, not into this view, so it is not bound to the header's area.
    if (auto window = platform::core::Application::current().keyWindow())
        window->addSubview(viewer);
}
