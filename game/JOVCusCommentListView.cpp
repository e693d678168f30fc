/*
 * Runs a game's comment sheet: it loads the comments page by page, shows each as a section with
 * its replies as items, and sends likes, comments and answers. m_items is the one source for the
 * list; setRequestDataWithData fills it from the server's replies, and the list's handlers read it
 * through commentAt. m_cursor decides which page is asked for and whether a reply still counts. A
 * like that went through, or may have, starts the list over from the first page, while a posted
 * comment leaves it alone. Closing sets m_isClosing, which late like replies check.
 */
#include "game/JOVCusCommentListView.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "foundation/ui/UILabelAttribute.h"
#include "game/JOVCommentInputView.h"
#include "game/JOVCusCommentListCell.h"
#include "game/JOVCusCommentReusableFooterView.h"
#include "game/JOVCusCommentReusableHeaderView.h"
#include "platform/core/Application.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/AnimationGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LoadMoreFooter.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/Window.h"

#include <algorithm>

using namespace platform::ui;
using namespace design;

namespace {

constexpr char sheetFontName[] = "PingFang-SC-Medium";
// The gap between a comment's rows and between its lines: none to speak of.
constexpr double commentRowSpacing = 0.0001;

// The height of a comment's text or a reply line as the list sizes it: measured in the sheet's
// font at the exact 38 px, within the reply column and the screen's height.
double commentTextHeight(const std::string& text)
{
    const Rect screen = JOVDeviceFacts::screenBounds();
    const auto font = platform::graphics::Font::named(sheetFontName, w(38));
    // The 180 px are the list's side insets, 150 on the left and 30 on the right. Changing
    // insetForSection means changing this width too, or the measured heights no longer fit the
    // rows.
    return JOVToolClass::sizeWithString(text, font, { screen.width() - w(180), screen.height() }).height;
}

// A reply's row is sized by its longest form, whether or not it names whom it answers.
std::string measuredReplyLine(const CommentModel& reply)
{
    // For a reply shown as "amy：好玩" this still measures "amy回复bob：好玩". The extra characters can
    // make a row taller than its text needs, but not shorter.
    return reply.user_account.str() + "回复" + reply.comment_account.str() + "：" + reply.content.str();
}

std::shared_ptr<Label> makeSheetLabel(const std::string& text, Color color, int px)
{
    auto label = View::make<Label>();
    labelText(*label, text, color, whole(w(px)), sheetFontName);
    return label;
}

} // namespace

JOVCusCommentListView::JOVCusCommentListView()
    : JOVBaseView(JOVDeviceFacts::screenBounds())
{
    setBackgroundColor(hex("#000000").withAlpha(0.2));
}

std::shared_ptr<JOVCusCommentListView> JOVCusCommentListView::initWithFrame(Rect, const std::string& gameId)
{
    // Built in two steps because setMainView sends the first request, which needs the game's id
    // and calls shared_from_this(); that does not work inside a constructor.
    auto sheet = View::make<JOVCusCommentListView>();
    sheet->m_gameId = gameId;
    sheet->setMainView();
    return sheet;
}

void JOVCusCommentListView::setMainView()
{
    // B: the room a home-indicator device keeps free below the bar.
    const double homeIndicator = JOVDeviceFacts::isHomeIndicatorDevice() ? 30 : 0;
    // Counted up from the bottom: 1000 px of list and twice 120 px, plus the home indicator's
    // room. The list starts 100 px below this and not 120, so it covers the last 20 px of the
    // title bar, and about 140 px remain for the bottom bar.
    const double top = bounds().height() - h(1000) - h(120) - h(120) - homeIndicator;
    buildTitleBar(top);
    buildList(top + h(100));
    buildEmptyView();

    m_items.clear();
    // Asked for after the title, the list and the empty view are built, since the reply writes to
    // all three. The bottom bar is not touched by it and can follow.
    requestForkGameGetAllComment(m_cursor.first());

    buildBottomBar();
    auto swipe = std::make_shared<SwipeGestureRecognizer>(SwipeDirection::down,
        [this](GestureRecognizer& recognizer) { handleSwipe(static_cast<SwipeGestureRecognizer&>(recognizer)); });
    addGestureRecognizer(std::move(swipe));
}

void JOVCusCommentListView::buildTitleBar(double top)
{
    titleLab = makeSheetLabel("", hex("#999999"), 36);
    titleLab->setFrame({ 0, top, bounds().width(), h(120) });
    titleLab->setBackgroundColor(hex("#ffffff"));
    titleLab->setTextAlignment(platform::graphics::TextAlignment::center);
    labelRadiusPT(*titleLab, whole(w(30)));
    // So that its close button can be tapped.
    titleLab->setUserInteractionEnabled(true);
    addSubview(titleLab);

    auto close = View::make<Button>();
    buttonNormalImg(*close, "sp_comment_btn_close", "sp_comment_btn_close");
    close->addAction([this] { hideView(); });
    titleLab->addSubview(close);
    close->anchors().top(parent().top()).right(parent().right()).bottom(parent().bottom()).width(w(120));
}

void JOVCusCommentListView::buildList(double top)
{
    CollectionViewFlowLayout layout;
    layout.scrollDirection = ScrollDirection::vertical;
    // Placed by frame: closing moves it while the bar below stays.
    collectionView = View::make<CollectionView>(Rect { 0, top, bounds().width(), h(1000) }, layout);
    collectionView->setBackgroundColor(hex("#ffffff"));
    collectionView->registerCell<JOVCusCommentListCell>(cellIdentifier);
    collectionView->registerSupplementaryView<JOVCusCommentReusableHeaderView>(SupplementaryKind::header, headerIdentifier);
    collectionView->registerSupplementaryView<JOVCusCommentReusableFooterView>(SupplementaryKind::footer, footerIdentifier);
    wireList();
    collectionView->setLoadMoreFooter(LoadMoreFooter::make([this] { loadMore(); }));
    addSubview(collectionView);
}

void JOVCusCommentListView::wireList()
{
    // The handlers look m_items up each time they are called and keep no copy, so a change to
    // m_items has to be followed by reloadData(), or the list goes on with counts that no longer
    // match.
    CollectionView& list = *collectionView;
    list.numberOfSections = [this] { return static_cast<int>(m_items.size()); };
    list.numberOfItems = [this](int section) {
        const auto* comment = commentAt(section);
        return comment ? static_cast<int>(comment->comment.size()) : 0;
    };
    list.cellForItem = [this](CollectionView& view, IndexPath path) { return cellForItem(view, path.section, path.item()); };
    list.viewForHeader = [this](CollectionView& view, int section) { return headerForSection(view, section); };
    list.viewForFooter = [this](CollectionView& view, int section) { return footerForSection(view, section); };

    const double width = JOVDeviceFacts::screenBounds().width();
    list.referenceSizeForHeader = [this, width](int section) {
        // The header holds the comment's own text, so its height grows with it: the measured text
        // plus 130 and 10 px for the rest. A section out of range is measured as an empty text.
        const auto* comment = commentAt(section);
        return Size { width, commentTextHeight(comment ? comment->content.str() : "") + h(130) + h(10) };
    };
    list.referenceSizeForFooter = [width](int) { return Size { width, h(80) }; };
    list.sizeForItem = [this, width](IndexPath path) {
        const auto* comment = commentAt(path.section);
        const auto item = static_cast<std::size_t>(path.item());
        // Sized from the longest form of the line, not from the text the cell shows; an index out
        // of range is measured as an empty line.
        const std::string line = comment && item < comment->comment.size() ? measuredReplyLine(comment->comment[item]) : "";
        return Size { width - w(180), commentTextHeight(line) + h(6) };
    };
    list.minimumLineSpacingForSection = [](int) { return commentRowSpacing; };
    list.minimumInteritemSpacingForSection = [](int) { return commentRowSpacing; };
    // The replies stand under the comment's text column.
    list.insetForSection = [](int) { return EdgeInsets { 0, w(150), 0, w(30) }; };
    list.onDidSelectItem = [this](CollectionView&, IndexPath path) { replyTapped(path.section, path.item()); };
}

void JOVCusCommentListView::buildEmptyView()
{
    emptyView = View::make();
    // Lies exactly over the list, so buildList has to run first. setRequestDataWithData shows one
    // of the two and hides the other.
    emptyView->setFrame(collectionView->frame());
    emptyView->setBackgroundColor(hex("#ffffff"));
    emptyView->setHidden(true);
    addSubview(emptyView);

    auto image = View::make<ImageView>();
    image->setImage(platform::graphics::Image::named("sp_comment_kong"));
    image->setContentMode(platform::graphics::ContentMode::scaleAspectFit);
    emptyView->addSubview(image);
    image->anchors().centerX(parent().centerX()).top(parent().top(), h(300)).width(w(360)).height(h(360));

    auto label = makeSheetLabel("暂无评论，快来抢沙发~", hex("#CCCCCC"), 38);
    label->setTextAlignment(platform::graphics::TextAlignment::center);
    emptyView->addSubview(label);
    label->anchors().left(parent().left()).right(parent().right()).top(of(image).bottom()).height(h(42));
}

void JOVCusCommentListView::buildBottomBar()
{
    // Starts where the list ends and reaches the bottom of the screen, so the home indicator's
    // room is white as well.
    const double top = collectionView->frame().maxY();
    auto bar = View::make();
    bar->setFrame({ 0, top, bounds().width(), bounds().height() - top });
    bar->setBackgroundColor(hex("#ffffff"));
    addSubview(bar);

    auto separator = View::make();
    separator->setBackgroundColor(hex("#F2F2F2"));
    bar->addSubview(separator);
    separator->anchors().left(parent().left()).right(parent().right()).top(parent().top()).height(h(3));

    auto button = View::make<Button>();
    button->setBackgroundColor(hex("#ffffff"));
    button->addAction([this] { clickSendMsgBtn(); });
    bar->addSubview(button);
    button->anchors().left(parent().left()).right(parent().right()).top(of(separator).bottom()).height(h(140));

    // Neither label takes touches: a tap anywhere on the bar reaches the button.
    auto prompt = makeSheetLabel("  亲，点评内容不少于10个字~", hex("#CCCCCC"), 38);
    prompt->setBackgroundColor(hex("#F2F2F2"));
    labelRadiusPT(*prompt, whole(w(16)));
    button->addSubview(prompt);
    prompt->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).centerY(parent().centerY()).height(h(96));

    auto send = makeSheetLabel("发表", hex("#ffffff"), 38);
    send->setTextAlignment(platform::graphics::TextAlignment::center);
    send->setBackgroundColor(hex("#2089FE"));
    // Placed in the prompt's coordinates, and the prompt is 60 px narrower than the screen. On a
    // screen 1242 px wide the prompt has 1182, x is 1242 - 160 - 60 = 1022, and the label ends at
    // 1182, the prompt's right edge. It has a frame and no anchors because the mask set next needs
    // its size at once.
    send->setFrame({ bounds().width() - w(160) - 2 * w(30), 0, w(160), h(96) });
    changeLabelStyle(*send);
    prompt->addSubview(send);
}

void JOVCusCommentListView::changeLabelStyle(Label& label)
{
    // The mask is given the bounds the label has now, so the frame must be set before this call,
    // and a later change of size needs a new mask.
    label.layer().mask = Layer::RoundedMask { label.bounds(), w(16), platform::graphics::CornerMask::right() };
}

// ---- The list ----

const JOVCusCommentListModel* JOVCusCommentListView::commentWithId(const std::string& commentId) const
{
    // Finds a comment by id where its section may have changed, as after a reload. The pointer
    // leads into m_items and ends with the next change to it.
    const auto found = std::find_if(m_items.begin(), m_items.end(), [&](const JOVCusCommentListModel& comment) { return comment.top_id == Text(commentId); });
    return found == m_items.end() ? nullptr : &*found;
}

// Null for a section outside the list, which each caller checks. The pointer leads into m_items,
// so it must not be kept across a request: the reply may clear or extend the vector.
const JOVCusCommentListModel* JOVCusCommentListView::commentAt(int section) const
{
    return section >= 0 && static_cast<std::size_t>(section) < m_items.size() ? &m_items[static_cast<std::size_t>(section)]
                                                                                : nullptr;
}

std::shared_ptr<CollectionViewCell> JOVCusCommentListView::cellForItem(CollectionView& list, int section, int item)
{
    auto cell = list.dequeueReusableCell<JOVCusCommentListCell>(cellIdentifier);
    const auto* comment = commentAt(section);
    if (comment && item >= 0 && static_cast<std::size_t>(item) < comment->comment.size())
        cell->setCusCommentListCellWithModel(comment->comment[static_cast<std::size_t>(item)]);
    return cell;
}

std::shared_ptr<CollectionReusableView> JOVCusCommentListView::headerForSection(CollectionView& list, int section)
{
    auto header = list.dequeueReusableSupplementaryView<JOVCusCommentReusableHeaderView>(SupplementaryKind::header,
        headerIdentifier);
    if (const auto* comment = commentAt(section))
        header->setCusCommentReusableHeaderViewWithData(*comment);
    return header;
}

std::shared_ptr<CollectionReusableView> JOVCusCommentListView::footerForSection(CollectionView& list, int section)
{
    auto footer = list.dequeueReusableSupplementaryView<JOVCusCommentReusableFooterView>(SupplementaryKind::footer,
        footerIdentifier);
    if (const auto* comment = commentAt(section))
        footer->setCusCommentReusableFooterViewWithData(*comment);
    // Set on each dequeue, because a reused footer may come from another section and its old block
    // would act on that one.
    footer->setBlock([this, section](bool isFollow) { footerTapped(section, isFollow); });
    return footer;
}

// The footer's one block serves two buttons: true likes the comment, false opens the input bar to
// answer it.
void JOVCusCommentListView::footerTapped(int section, bool isFollow)
{
    if (isFollow) {
        requestForkGameCommentFollowWithIndex(section);
        return;
    }
    if (const auto* comment = commentAt(section))
        setCommentInputMainViewWithPlaceStr("向Ta请教~", comment->top_id.str(), comment->user_account.str());
}

void JOVCusCommentListView::replyTapped(int section, int item)
{
    const auto* comment = commentAt(section);
    if (!comment || item < 0 || static_cast<std::size_t>(item) >= comment->comment.size())
        return;
    const auto& reply = comment->comment[static_cast<std::size_t>(item)];
    // An answer to a reply goes out under the reply's zi_id, where footerTapped uses the comment's
    // top_id.
    setCommentInputMainViewWithPlaceStr("回复" + reply.user_account.str(), reply.zi_id.str(), reply.user_account.str());
}

// ---- Loading ----

void JOVCusCommentListView::requestForkGameGetAllComment(const PageCursor::Request& request, std::function<void()> answered)
{
    m_page = request.page;
    // Weak, so that a request on its way does not keep a closed sheet alive.
    std::weak_ptr<JOVCusCommentListView> weak = std::static_pointer_cast<JOVCusCommentListView>(shared_from_this());
    // A page refused to nobody ends without a reply: it is no longer on its way, and what waited goes on.
    auto unanswered = [weak, request, answered] {
        if (auto self = weak.lock())
            self->m_cursor.answered(request);
        if (answered)
            answered();
    };
    // The callback goes into both handlers: the one for an unanswered request copied it above, so
    // it can be moved into this one.
    RequestHttpEngine::httpPOSTWithUrl(
        "game/get_all_comment", { { "game_id", m_gameId }, { "page", request.pageText() } },
        [weak, request, answered = std::move(answered)](const nlohmann::json& reply) {
            // A list that fails changes nothing, and nothing shows once the sheet is gone.
            auto self = weak.lock();
            if (!self)
                return;
            // Told on failure as well as success: a page still counted as on its way would keep
            // loadMore from asking for it again.
            self->m_cursor.answered(request);
            if (RequestHttpEngine::resultIsSuccess(reply))
                self->setRequestDataWithData(reply, request);
            // Runs after m_items was updated, so the callback sees the new states. It runs for a
            // failed list too, and then finds the old ones.
            if (answered)
                answered();
        },
        RequestUnansweredBlock { std::move(unanswered) });
}

void JOVCusCommentListView::setRequestDataWithData(const nlohmann::json& reply, const PageCursor::Request& request)
{
    // A reply that a newer first page superseded, or a page already shown, would duplicate rows.
    if (!m_cursor.take(request))
        return;
    // The old rows stay until the new first page is in, so a reload that fails leaves the list as
    // it was. Later pages are appended.
    if (request.replacesList())
        m_items.clear();
    // A successful reply without "data" adds nothing; for a first page that leaves the list empty
    // and brings up the empty view.
    if (const auto data = reply.find("data"); data != reply.end()) {
        for (auto& comment : JsonRecord::readList<JOVCusCommentListModel>(*data))
            m_items.push_back(std::move(comment));
    }
    const bool empty = m_items.empty();
    emptyView->setHidden(!empty);
    collectionView->setHidden(empty);
    // Counts the top-level comments loaded so far, without their replies: after pages of 10 and 10
    // the title reads "20条评论".
    titleLab->setText(empty ? std::string() : std::to_string(m_items.size()) + "条评论");
    collectionView->reloadData();
}

void JOVCusCommentListView::loadMore()
{
    // A pull repeated while the next page is on its way asks nothing more.
    if (const auto next = m_cursor.next())
        requestForkGameGetAllComment(*next);
    // The control closes at once, without waiting for the reply.
    if (const auto& footer = collectionView->loadMoreFooter())
        footer->endRefreshing();
}

// ---- Likes and comments ----

void JOVCusCommentListView::requestForkGameCommentFollowWithIndex(int section)
{
    const auto* comment = commentAt(section);
    if (!comment)
        return;
    std::weak_ptr<JOVCusCommentListView> weak = std::static_pointer_cast<JOVCusCommentListView>(shared_from_this());
    // The id and the state are copied out now, because a list that arrives before the reply to the
    // like would invalidate the pointer.
    const std::string commentId = comment->top_id.str();
    const bool likedAtTap = comment->follow_status == Text("1");
    m_followRequests.post(commentId, "game/comment_follow", { { "comment_id", commentId }, { "comment_user_id", comment->user_id.str() } },
        [weak, commentId, likedAtTap](const nlohmann::json& reply) {
            const bool liked = RequestHttpEngine::resultIsSuccess(reply);
            const bool outcomeUnknown = ResponseEnvelope::isOutcomeUnknown(reply);
            // A plain refusal ends here with the server's message and no reload, as nothing has
            // changed.
            if (!liked && !outcomeUnknown) {
                JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
                return;
            }
            // The new count and state come with the list. Asking for the current page again would
            // append a loaded page twice, so the list starts over.
            auto self = weak.lock();
            // A sheet that is gone or sliding out loads nothing more. With no list left to settle
            // an unknown outcome, the user gets the message at once.
            if (!self || self->m_isClosing) {
                if (outcomeUnknown)
                    JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
                return;
            }
            // Starting over drops the later pages from the sheet; they come back through loadMore.
            if (liked) {
                self->requestForkGameGetAllComment(self->m_cursor.first());
                return;
            }
            // After a lost answer only the list tells whether the like counted: until it is in, the
            // comment likes nothing more, and a like it shows made is told by the list alone.
            self->requestForkGameGetAllComment(self->m_cursor.first(),
                [weak, open = self->m_followRequests.hold(commentId), commentId, likedAtTap, message = ResponseEnvelope::msg(reply)] {
                    // Ends the hold before the outcome is looked at, and after a failed list as
                    // well, so that the comment can be liked again.
                    if (open)
                        open();
                    auto sheet = weak.lock();
                    // The message is shown unless the list proves a change. Not liked at the tap
                    // and "1" now means the like counted, so nothing is said; the same state as
                    // before, or a comment that is not on the reloaded first page, brings the
                    // message.
                    const auto* now = sheet ? sheet->commentWithId(commentId) : nullptr;
                    if (!now || (now->follow_status == Text("1")) == likedAtTap)
                        JOVBaseTipsView::showWithTitle(message);
                });
        });
}

// Each way this can end has to run done: on a reply, on a request dropped with its account, and on
// one that was not sent. The bar ignores its send button until it hears, so a missed call would
// leave it unable to send.
void JOVCusCommentListView::requestForkGameCommentWithData(const RequestParameters& data, JOVCommentInputView::Done done)
{
    using Outcome = JOVCommentInputView::Outcome;
    RequestParameters parameters = data;
    parameters["game_id"] = m_gameId;
    const bool sent = m_commentRequest.post(
        "game/comment", parameters,
        [done](const nlohmann::json& reply) {
            // Comments wait for the operator's review, so the list stays as it is. For the same
            // reason no list can tell whether a post whose answer was lost went in: the user hears
            // that it may have, and the bar asks before the same text goes again.
            const bool accepted = RequestHttpEngine::resultIsSuccess(reply);
            const bool unknown = ResponseEnvelope::isOutcomeUnknown(reply);
            // The tip is chosen in the order accepted, unknown, refused, and the outcome passed to
            // done follows the same order, so that what the user reads and what the bar does
            // agree.
            JOVBaseTipsView::showWithTitle(accepted ? "评论发表成功，请等待平台审核~" : unknown ? maybePosted : ResponseEnvelope::msg(reply));
            if (done)
                done(accepted ? Outcome::accepted : unknown ? Outcome::unknown : Outcome::refused);
        },
        // The account it was written under is gone: the bar keeps the text and says nothing.
        [done] {
            if (done)
                done(Outcome::refused);
        });
    // Nothing went out, so the bar is told "refused": it keeps the text and can send again without
    // the question.
    if (!sent && done)
        done(Outcome::refused);
}

void JOVCusCommentListView::clickSendMsgBtn()
{
    // Empty ids mark a comment on the game itself and not an answer to someone.
    setCommentInputMainViewWithPlaceStr("亲，点评内容不少于10个字~", "", "");
}

void JOVCusCommentListView::setCommentInputMainViewWithPlaceStr(const std::string& placeStr, const std::string& commentId,
    const std::string& commentAccount)
{
    auto bar = JOVCommentInputView::initWithFrame({}, placeStr);
    // The block owns the sheet, so a text can still be posted from an open bar after the sheet was
    // closed. The sheet keeps no reference to the bar, so the two do not hold each other.
    auto self = std::static_pointer_cast<JOVCusCommentListView>(shared_from_this());
    bar->setBlock([self, commentId, commentAccount](const std::string& text, JOVCommentInputView::Done done) {
        self->requestForkGameCommentWithData({ { "content", text }, { "comment_id", commentId }, { "comment_account", commentAccount } },
            std::move(done));
    });
    // The window takes over the bar, and entering it lets the bar take the keyboard. Without a key
    // window the bar ends with this function and nothing is shown.
    if (auto window = platform::core::Application::current().keyWindow())
        window->addSubview(std::move(bar));
}

// ---- Closing ----

void JOVCusCommentListView::handleSwipe(SwipeGestureRecognizer& recognizer)
{
    if (recognizer.direction() == SwipeDirection::down)
        hideView();
}

void JOVCusCommentListView::hideView()
{
    // The close button and the swipe both come here, so a second call during the animation has to
    // do nothing.
    if (m_isClosing)
        return;
    m_isClosing = true;
    titleLab->setHidden(true);
    // Zero height at the bottom edge, so the list and the empty view shrink as they sink. Both get
    // it, as either may be the visible one.
    const Rect sunk { 0, bounds().height(), bounds().width(), 0 };
    // Keeps the sheet alive until the animation's end, where it stops observing and then leaves
    // its superview.
    auto self = std::static_pointer_cast<JOVCusCommentListView>(shared_from_this());
    AnimationGroup::animate(
        hideDuration,
        [&] {
            collectionView->setFrame(sunk);
            emptyView->setFrame(sunk);
        },
        [self](bool) {
            self->stopObserving();
            self->removeFromSuperview();
        });
}
