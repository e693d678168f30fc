/*
 * Builds one page of the video pager and refills it for each clip. The constructor makes the views
 * once; setModel copies a record into them and asks for a new layout, and layoutSubviews places
 * them with the tag widths setModel left. Taps on share, detail and the picture leave through the
 * weak delegate, while a like is posted from here and, if made, reaches likeToggled. A reply may
 * find the page refilled, so every like carries the game id it was sent for.
 */
#include "video/JOVVideoControlView.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UIImageViewAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/Utf16Text.h"
#include "game/JOVCusCommentListView.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/LeadingNumber.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/WebImage.h"
#include "platform/ui/Window.h"
#include "video/JOVFollowBaseView.h"
#include "video/JOVVideoItemButton.h"

#include <algorithm>

using namespace platform::ui;
using namespace design;
using platform::graphics::Font;
using platform::graphics::Image;

namespace {

// A line of type and server longer than this many characters loses the excess from its server name.
constexpr std::size_t longestTypeLine = 28;
// setMainView makes one label for each of its three colours, and m_tagWidths is indexed by label,
// so this count and that colour list must stay equal.
constexpr int tagSlots = 3;

// Measures the tags in tagWidthsFor; setMainView gives the labels the same 30 px size, and
// changing only one of them would leave widths that no longer fit the drawn text.
Font tagFont()
{
    return Font::system(whole(w(30)));
}

int wholePx(int px)
{
    return whole(w(px));
}

std::string joined(const std::string& typeName, const std::string& serverText)
{
    return typeName.empty() ? serverText : typeName + " | " + serverText;
}

} // namespace

JOVVideoControlView::TypeLine JOVVideoControlView::typeLineFor(const JOVVideoListsModel& model)
{
    const std::string& typeName = model.game_type_name.str();
    const std::string& serverName = model.server_name.str();
    const std::string& serverTime = model.server_time.str();
    if ((serverName + serverTime).empty())
        return { typeName, {} };
    // A type of 3 characters, a server name of 20 and a time of 11 make 3 + 3 + 31 = 37, so the
    // excess is 9. The name keeps 11 and gains the dots, giving 31: the three dots come on top of
    // the limit of 28.
    const std::size_t fullLength = Utf16Text::length(joined(typeName, serverName + serverTime));
    const std::size_t excess = fullLength > longestTypeLine ? fullLength - longestTypeLine : 0;
    // The server name gives up the excess and says so with "...", even when there is none to give
    // up; a name no longer than the excess stays whole, without "...".
    const std::size_t nameLength = Utf16Text::length(serverName);
    const std::string shownName = nameLength > excess ? Utf16Text::prefix(serverName, nameLength - excess) + "..." : serverName;
    const std::string serverText = shownName + serverTime;
    return { joined(typeName, serverText), serverText };
}

std::vector<double> JOVVideoControlView::tagWidthsFor(const std::vector<Text>& tags)
{
    // The gaps of every tag count, also of those beyond the three slots.
    const double gaps = tags.empty() ? 0 : JOVToolClass::weightWithPX(30) * static_cast<double>(tags.size() - 1);
    // The test for an empty list above matters: size() is unsigned, so size() - 1 would wrap to a
    // huge number there.
    const double available = platform::core::Device::current().profile().screenWidth - JOVToolClass::weightWithPX(460) - gaps;
    const Font font = tagFont();
    const double leastWidth = JOVToolClass::sizeWithString("测试", font, {}).width;
    std::vector<double> widths(tagSlots, 0);
    double used = 0;
    for (std::size_t slot = 0; slot < tags.size() && slot < widths.size(); ++slot) {
        double width = JOVToolClass::sizeWithString(tags[slot], font, {}).width + JOVToolClass::weightWithPX(10);
        // With 200 available, a least width of 60 and tags needing 120, 100 and 50, the first gets
        // 120, the second is cut to the 80 left and the third to 0, which leaves its slot hidden.
        if (used + width > available)
            width = available - used;
        if (width >= leastWidth)
            widths[slot] = width;
        used += width;
    }
    return widths;
}

std::shared_ptr<JOVVideoControlView> JOVVideoControlView::initWithType(bool isPush)
{
    return View::make<JOVVideoControlView>(isPush);
}

// m_downloadLabWH has to be set before setMainView, which takes the download mark's corner radius
// from it. The widths start as three zeros so that a layout before the first setModel can index
// them by label.
JOVVideoControlView::JOVVideoControlView(bool isPush)
    : m_isPush(isPush)
    , m_downloadLabWH(JOVToolClass::weightWithPX(134))
    , m_tagWidths(tagSlots, 0)
{
    setBackgroundColor(hex("#000000"));
    setMainView();
}

// Captures the bare pointer because the buttons and timers that hold the callback belong to the
// page, and a shared_ptr inside it would keep the page alive for ever. shared_from_this is called
// only when the callback runs, since setMainView calls act from the constructor, where no
// shared_ptr owns the page yet.
std::function<void()> JOVVideoControlView::act(void (JOVVideoControlView::*action)())
{
    return [this, action] {
        auto keep = shared_from_this();
        (this->*action)();
    };
}

void JOVVideoControlView::setMainView()
{
    m_coverImgView = View::make<ImageView>();
    m_coverImgView->setContentMode(platform::graphics::ContentMode::scaleAspectFit);
    m_coverImgView->setClipsToBounds(true);
    addSubview(m_coverImgView);

    auto columnButton = [this](const std::string& image, const std::string& selectedImage, bool titled) {
        auto button = View::make<JOVVideoItemButton>();
        buttonNormalImg(*button, image, selectedImage);
        button->setImageContentMode(platform::graphics::ContentMode::scaleAspectFit);
        if (titled)
            buttonTitle(*button, "0", wholePx(36), hex("#ffffff"), "PingFang-SC-Medium");
        addSubview(button);
        return button;
    };
    m_followBtn = columnButton("sp_btn_dzn", "sp_btn_dzs", true);
    m_followBtn->addAction(act(&JOVVideoControlView::clickFollowBtn));
    m_commentBtn = columnButton("sp_btn_comment", "sp_btn_comment", true);
    m_commentBtn->addAction(act(&JOVVideoControlView::clickCommentBtn));
    m_shareBtn = columnButton("sp_btn_share", "sp_btn_share", false);
    m_shareBtn->addAction(act(&JOVVideoControlView::clickShareBtn));

    m_playBtn = View::make<Button>();
    buttonNormalImg(*m_playBtn, "sp_btn_icon_pause", "sp_btn_icon_pause");
    m_playBtn->setHidden(true);
    // The icon takes no touches, so a tap on it still reaches the page and toggles play through
    // handleTap.
    m_playBtn->setUserInteractionEnabled(false);
    addSubview(m_playBtn);

    m_iconImgView = View::make<ImageView>();
    m_iconImgView->setBackgroundColor(hex("#E2E2E2"));
    imageViewRadiusPT(*m_iconImgView, wholePx(20));
    addSubview(m_iconImgView);

    m_nameLab = View::make<Label>();
    labelText(*m_nameLab, "", hex("#ffffff"), wholePx(40), "Helvetica-Bold");
    addSubview(m_nameLab);

    m_typeLab = View::make<Label>();
    labelText(*m_typeLab, "", hex("#ffffff"), wholePx(32), "PingFang-SC-Medium");
    addSubview(m_typeLab);

    for (const char* background : { "#FFAB47", "#21A9FF", "#FF6551" }) {
        auto tag = View::make<Label>();
        labelText(*tag, "", hex("#ffffff"), wholePx(30));
        tag->setTextAlignment(platform::graphics::TextAlignment::center);
        tag->setBackgroundColor(hex(background));
        labelRadiusPT(*tag, wholePx(10));
        tag->setHidden(true);
        addSubview(tag);
        m_tagLabs.push_back(tag);
    }

    m_downloadLab = View::make<Label>();
    labelText(*m_downloadLab, "下载", hex("#ffffff"), wholePx(44), "PingFang-SC-Medium");
    m_downloadLab->setTextAlignment(platform::graphics::TextAlignment::center);
    labelRadiusPT(*m_downloadLab, whole(m_downloadLabWH / 2), hex("#ffffff"), wholePx(3));
    addSubview(m_downloadLab);

    // Over the whole information block, so that a tap anywhere on it opens the game.
    m_detailBtn = View::make<Button>();
    m_detailBtn->setAccessibilityIdentifier("detailBtn");
    m_detailBtn->addAction(act(&JOVVideoControlView::clickDetailBtn));
    addSubview(m_detailBtn);
}

void JOVVideoControlView::layoutSubviews()
{
    const double width = bounds().width();
    const double height = bounds().height();
    const bool homeIndicator = JOVDeviceFacts::isHomeIndicatorDevice();
    // A home indicator decides before m_isPush does: 40 for both kinds of page, otherwise 0 when
    // pushed and 20 in the feed. For the bottom reserve m_isPush decides first.
    const double topInset = homeIndicator ? 40 : (m_isPush ? 0 : 20);
    const double bottomReserve = m_isPush ? 0 : (homeIndicator ? 88 : 49 - h(60));

    // Subtracting topInset keeps the lower edge in place whatever the inset. In a feed page 812
    // high with a home indicator, the cover starts at 40, is 689 high and ends at 729, 5 past the
    // start of the reserve.
    m_coverImgView->setFrame({ 0, topInset, width, height - bottomReserve + 5 - topInset });

    const Size item { w(134), h(120) };
    Rect column { width - w(4) - item.width, height / 2 + 140 - item.height / 2, item.width, item.height };
    for (auto* button : { m_followBtn.get(), m_commentBtn.get(), m_shareBtn.get() }) {
        button->setFrame(column);
        column = column.offsetBy(0, item.height + h(20));
    }

    const Size play = m_playBtn->sizeThatFits({});
    m_playBtn->setFrame({ (width - play.width) / 2, (height - play.height) / 2, play.width, play.height });

    const Rect icon { w(30), height - bottomReserve - h(30) - h(180), w(180), h(180) };
    m_iconImgView->setFrame(icon);
    m_downloadLab->setFrame({ width - w(30) - m_downloadLabWH, icon.midY() - m_downloadLabWH / 2, m_downloadLabWH, m_downloadLabWH });
    const double textLeft = icon.maxX() + w(40);
    const double textWidth = m_downloadLab->frame().x() - w(30) - textLeft;
    m_nameLab->setFrame({ textLeft, icon.y(), textWidth, h(56) });
    m_typeLab->setFrame({ textLeft, icon.midY() - h(40) / 2, textWidth, h(40) });
    double tagLeft = textLeft;
    for (std::size_t slot = 0; slot < m_tagLabs.size(); ++slot) {
        m_tagLabs[slot]->setFrame({ tagLeft, icon.maxY() - h(3) - h(44), std::max(0.0, m_tagWidths[slot]), h(44) });
        tagLeft += m_tagWidths[slot] + w(25);
    }
    // Reaches down to the bottom of the page, so a tap below the icon also opens the game instead
    // of toggling play.
    m_detailBtn->setFrame({ 0, icon.y(), width, height - icon.y() });
}

void JOVVideoControlView::setModel(const JOVVideoListsModel& model)
{
    m_model = model;
    WebImage::setImage(*m_coverImgView, m_model.video_cover.str(), {}, Image::named("img_video_loading"));
    m_nameLab->setText(m_model.game_name.str());
    WebImage::setImage(*m_iconImgView, m_model.icon.str(), {}, Image::named("placeholderimg"));

    const auto line = typeLineFor(m_model);
    if (line.serverText.empty())
        m_typeLab->setText(line.text);
    else
        m_typeLab->setAttributedText(JOVToolClass::mutAttStrWithBaseStr(line.text, line.serverText, hex("#FF7E00")));

    m_tagWidths = tagWidthsFor(m_model.tag_name);
    for (std::size_t slot = 0; slot < m_tagLabs.size(); ++slot) {
        // A width above 0 means the record has a tag for this slot, since tagWidthsFor fills no
        // slot past the end of the list; that makes the index below valid.
        const bool shown = m_tagWidths[slot] > 0;
        m_tagLabs[slot]->setHidden(!shown);
        if (shown)
            m_tagLabs[slot]->setText(m_model.tag_name[slot].str());
    }

    m_downloadLab->setText(m_model.sdk_version.str() == "3" ? "去玩" : "下载");
    m_followBtn->setSelected(m_model.follow_status.str() == "1");
    m_followBtn->setTitle(m_model.follow_num.str());
    m_commentBtn->setTitle(m_model.comment_num.str());
    setNeedsLayout();
}

// Writes the like into the record itself, unlike likeToggled, and puts back the record's count,
// dropping any one added or taken since. With a count of 5, setLiked(true) shows 5 and an unlike
// after it shows 4.
void JOVVideoControlView::setLiked(bool liked)
{
    m_model.follow_status = liked ? "1" : "0";
    m_followBtn->setSelected(liked);
    m_followBtn->setTitle(m_model.follow_num.str());
}

void JOVVideoControlView::showPlayBtn()
{
    m_playBtn->setHidden(false);
}

void JOVVideoControlView::hidePlayBtn()
{
    m_playBtn->setHidden(true);
}

// A single tap sets a timer and a further tap of the same series empties the list, so a quick
// double tap toggles nothing. Timers that have run stay in the list until the next single tap
// clears them out.
bool JOVVideoControlView::handleTap(const Touch& touch)
{
    if (touch.tapCount > 1) {
        m_pendingTaps.clear();
        return true;
    }
    std::erase_if(m_pendingTaps, [](const auto& timer) { return !timer->isValid(); });
    // Owned by the page: a toggle due after the page is gone never comes.
    m_pendingTaps.push_back(platform::core::Timer::scheduled(singleTapDelay, platform::core::Timer::Repeats::no,
        act(&JOVVideoControlView::clickPlayerStatusBtn)));
    return true;
}

// The delegate is held weakly, so once the pager is gone the tap does nothing; lock also keeps it
// alive through the call.
void JOVVideoControlView::clickPlayerStatusBtn()
{
    if (auto delegate = m_delegate.lock())
        delegate->videoControlViewDidClickPlayerStatus(*this);
}

void JOVVideoControlView::clickFollowBtn()
{
    if (JOVLoginInfoTools::getUserInfomationToken().isEmpty()) {
        addLoginVC();
        return;
    }
    requestForkGameGameFollow();
}

void JOVVideoControlView::clickCommentBtn()
{
    if (JOVLoginInfoTools::getUserInfomationToken().isEmpty()) {
        addLoginVC();
        return;
    }
    auto sheet = JOVCusCommentListView::initWithFrame({}, m_model.game_id.str());
    if (auto window = platform::core::Application::current().keyWindow())
        window->addSubview(sheet);
}

void JOVVideoControlView::clickShareBtn()
{
    if (JOVLoginInfoTools::getUserInfomationToken().isEmpty()) {
        addLoginVC();
        return;
    }
    if (auto delegate = m_delegate.lock())
        delegate->videoControlViewDidClickShare(*this);
}

// Like, comment and share ask for a login first; this one does not.
void JOVVideoControlView::clickDetailBtn()
{
    if (auto delegate = m_delegate.lock())
        delegate->videoControlViewDidClickDetail(*this);
}

void JOVVideoControlView::requestForkGameGameFollow()
{
    auto self = std::static_pointer_cast<JOVVideoControlView>(shared_from_this());
    const std::string gameId = m_model.game_id.str();
    // Read from the button, not from follow_status, because likeToggled changes only the button.
    // The request names just the game, so the state wished for is not sent, and the new one is the
    // opposite of this.
    const bool likedAtTap = m_followBtn->isSelected();
    m_followRequests.post(gameId, followPath, { { "game_id", gameId } }, [self, gameId, likedAtTap](const nlohmann::json& reply) {
        // An unknown outcome is not sent again, as a second toggle could undo the first.
        if (ResponseEnvelope::isOutcomeUnknown(reply)) {
            self->requestForkLikeOfGame(gameId, likedAtTap, JsonRecord::textOfEntry(reply, "msg").str());
            return;
        }
        JOVBaseTipsView::showWithTitle(JsonRecord::textOfEntry(reply, "msg").str());
        if (RequestHttpEngine::resultIsSuccess(reply))
            self->likeToggled(gameId, !likedAtTap);
    });
}

// Only the liked list tells whether the toggle was made; until it is in, this game's like sends
// nothing more. A toggle it shows is told by the button alone; none, the lost answer's message.
void JOVVideoControlView::requestForkLikeOfGame(const std::string& gameId, bool likedAtTap, std::string lostMessage)
{
    auto self = std::static_pointer_cast<JOVVideoControlView>(shared_from_this());
    m_followRequests.post(gameId, JOVFollowBaseView::listPath, {}, [self, gameId, likedAtTap, lostMessage](const nlohmann::json& reply) {
        const auto& liked = ResponseEnvelope::data(reply);
        const bool likes = liked.is_array() && std::any_of(liked.begin(), liked.end(), [&](const nlohmann::json& record) {
            return JsonRecord::read<JOVVideoListsModel>(record).game_id == Text(gameId);
        });
        // If the game was not liked at the tap and the list now has it, the toggle was made. If it
        // is still absent, or the list itself failed, the heart stays as it was.
        if (!RequestHttpEngine::resultIsSuccess(reply) || likes == likedAtTap) {
            JOVBaseTipsView::showWithTitle(lostMessage);
            return;
        }
        self->likeToggled(gameId, likes);
    });
}

void JOVVideoControlView::likeToggled(const std::string& gameId, bool liked)
{
    // A page refilled with another video meanwhile shows that video's like, not this one.
    if (m_model.game_id == Text(gameId)) {
        m_followBtn->setSelected(liked);
        // Counted from the record's own state, which stays as the server first sent it.
        const long long count = platform::core::LeadingNumber::integerValue(m_model.follow_num.str());
        const bool likedInRecord = m_model.follow_status.str() == "1";
        // With a record of liked and 5, an unlike shows 4 and a further like shows 5 again, so
        // repeated toggles stay within one of the record's count.
        long long shown = count;
        if (likedInRecord && !liked)
            shown = count - 1;
        else if (!likedInRecord && liked)
            shown = count + 1;
        m_followBtn->setTitle(std::to_string(shown));
    }
    // Posted even when the page has moved on to another game, since the like did change on the
    // server.
    platform::core::NotificationCenter::current().post(kGameGameFollowNotification, this);
}
