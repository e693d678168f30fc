#include "video/JOVVideoBaseView.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UILabelAttribute.h"
#include "game/JOVGameDetailVC.h"
#include "platform/core/LeadingNumber.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "video/JOVVideoView.h"
#include "web/JOVWkWebViewVC.h"

using namespace platform::ui;
using namespace design;

std::shared_ptr<JOVVideoBaseView> JOVVideoBaseView::init()
{
    auto feed = View::make<JOVVideoBaseView>();
    feed->setMainView();
    return feed;
}

JOVVideoBaseView::JOVVideoBaseView()
    : JOVBaseView(JOVDeviceFacts::screenBounds())
{
}

JOVVideoView& JOVVideoBaseView::videoView()
{
    if (!m_videoView) {
        m_videoView = JOVVideoView::initWithType(false);
        m_videoView->setDelegate(std::static_pointer_cast<JOVVideoBaseView>(shared_from_this()));
    }
    return *m_videoView;
}

void JOVVideoBaseView::setMainView()
{
    addSubview(videoView().shared_from_this());
    m_videoView->anchors().edges(parent());
    // Assigned as a whole string: GCC 12 at -O2 takes the literal assignment for an overlapping copy.
    m_page = std::string("1");
    m_currentPlayIndex = 0;
    m_items.clear();
    requestForkGameVideoList();

    m_emptyView = View::make();
    m_emptyView->setHidden(true);
    // The pager stays under the notice, and a pull on either asks for page 1 again.
    m_emptyView->setUserInteractionEnabled(false);
    addSubview(m_emptyView);
    m_emptyView->anchors().left(parent().left()).right(parent().right()).centerY(parent().centerY()).height(h(380));
    auto picture = View::make<ImageView>();
    picture->setImage(platform::graphics::Image::named("sp_dz_icon_kong"));
    picture->setContentMode(platform::graphics::ContentMode::scaleAspectFit);
    m_emptyView->addSubview(picture);
    picture->anchors().left(parent().left()).right(parent().right()).centerY(parent().centerY(), h(100)).height(h(360));
    auto notice = View::make<Label>();
    labelText(*notice, emptyText, hex("#7E8494"), whole(w(44)));
    notice->setTextAlignment(platform::graphics::TextAlignment::center);
    m_emptyView->addSubview(notice);
    notice->anchors().left(parent().left()).right(parent().right()).top(of(picture).bottom(), h(10)).height(h(46));

    setBackgroundColor(hex("#000000"));
    // Only this feed's own pager: another pager's positions belong to another list.
    m_reloadObservation = platform::core::NotificationCenter::current().addObserver(JOVVideoView::kReloadWithScrollViewDidEnd,
        [this](const platform::core::Notification& reload) { statuskReloadWithScrollViewDidEnd(reload); },
        static_cast<const void*>(m_videoView.get()));
}

void JOVVideoBaseView::requestForkGameVideoList()
{
    const std::string requestedPage = m_page;
    if (requestedPage == "1")
        m_listTicket = m_listStarts.issue();
    const auto sent = m_requests.issue();
    m_pageOnItsWay = requestedPage;
    auto self = std::static_pointer_cast<JOVVideoBaseView>(shared_from_this());
    RequestHttpEngine::httpPOSTWithUrl(listPath, { { "page", requestedPage }, { "limit", "10" } },
        [self, requestedPage, ticket = m_listTicket, sent](const nlohmann::json& reply) {
            self->m_requests.answered(sent);
            // A reply to a list that was started over since is no longer this list's.
            if (!self->m_listStarts.isNewest(ticket))
                return;
            self->setRequestDataWithData(reply, requestedPage);
        });
}

void JOVVideoBaseView::setRequestDataWithData(const nlohmann::json& reply, const std::string& requestedPage)
{
    if (requestedPage == "1")
        m_items.clear();
    const auto& data = ResponseEnvelope::data(reply);
    const bool loaded = RequestHttpEngine::resultIsSuccess(reply) && data.is_array();
    const auto records = JsonRecord::readList<JOVVideoListsModel>(data);
    m_items.insert(m_items.end(), records.begin(), records.end());
    // A next page that did not come is asked for again when the last video starts again.
    if (!loaded && requestedPage != "1") {
        const long long asked = platform::core::LeadingNumber::integerValue(requestedPage);
        if (videoView().page() == asked && asked > 1)
            videoView().setPage(static_cast<int>(asked - 1));
    }
    if (m_items.empty()) {
        m_emptyView->setHidden(false);
        videoView().setHidden(false);
        videoView().clearModels();
        return;
    }
    m_emptyView->setHidden(true);
    videoView().setHidden(false);
    videoView().setModels(m_items, m_currentPlayIndex);
}

void JOVVideoBaseView::statuskReloadWithScrollViewDidEnd(const platform::core::Notification& notice)
{
    const std::string page = JsonRecord::textOfEntry(notice.userInfo, "page").str();
    // The pager asks at every arrival at the last video, so fast swipes there would ask once a swipe:
    // a page on its way is not asked again, nor is a next page while the list is on its way, and the
    // pager counts on from the page on its way. Only page 1 starts the list over meanwhile.
    if (m_requests.isNewestOnItsWay() && (page == m_pageOnItsWay || page != "1")) {
        if (page != "1")
            videoView().setPage(static_cast<int>(platform::core::LeadingNumber::integerValue(m_pageOnItsWay)));
        return;
    }
    m_page = page;
    m_currentPlayIndex = platform::core::LeadingNumber::integerValue(JsonRecord::textOfEntry(notice.userInfo, "index").str());
    requestForkGameVideoList();
}

void JOVVideoBaseView::statuskCenterModelInfoChange(const platform::core::Notification&)
{
    if (JOVLoginInfoTools::getAPPBaseModelStatus().str() == "2")
        requestForkGameVideoList();
}

void JOVVideoBaseView::pause()
{
    videoView().pause();
}

void JOVVideoBaseView::resume()
{
    videoView().resume();
}

void JOVVideoBaseView::destoryPlayer()
{
    videoView().destoryPlayer();
}

void JOVVideoBaseView::videoViewDidClickShare(JOVVideoView&, const JOVVideoListsModel&)
{
    auto invitation = std::make_shared<JOVWkWebViewVC>();
    invitation->setWkWebViewType(WkWebViewType::inviteFriends);
    if (auto* navigation = bNavPushVC())
        navigation->pushViewController(invitation, true);
}

void JOVVideoBaseView::videoViewDidClickDetail(JOVVideoView&, const JOVVideoListsModel& model)
{
    auto detail = std::make_shared<JOVGameDetailVC>();
    detail->setGame_id(model.game_id.str());
    if (auto* navigation = bNavPushVC())
        navigation->pushViewController(detail, true);
}
