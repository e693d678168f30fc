/*
 * Runs a pager over the list and index set beforehand and ties it to the life of the screen: it
 * resumes on appearing, pauses on disappearing and gives up its player on destruction. Liked games
 * reach both the list kept here and the pager through m_likes. Taps on share and detail come back
 * from the pager as delegate calls that carry the video's model.
 */
#include "video/JOVFollowViewController.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "game/JOVGameDetailVC.h"
#include "platform/core/Application.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "video/JOVVideoView.h"
#include "web/JOVShareView.h"

using namespace platform::ui;
using namespace design;

JOVFollowViewController::~JOVFollowViewController()
{
    // Tests the member instead of calling videoView(), which could make a new pager here and call
    // shared_from_this() on an object already being destroyed.
    if (m_videoView)
        m_videoView->destoryPlayer();
}

JOVVideoView& JOVFollowViewController::videoView()
{
    if (!m_videoView) {
        m_videoView = JOVVideoView::initWithType(true);
        // Needs a shared_ptr that already owns this controller, so videoView() must not be called
        // from a constructor.
        m_videoView->setDelegate(std::dynamic_pointer_cast<JOVVideoViewDelegate>(shared_from_this()));
    }
    return *m_videoView;
}

void JOVFollowViewController::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    // The liked videos, one at a time: named as the page of the grid they come from.
    setTitle("点赞");
    bNaviView->setBackgroundColor(hex("#000000"));
    view()->setBackgroundColor(hex("#000000"));
    setMainView();
}

void JOVFollowViewController::setMainView()
{
    auto& pager = videoView();
    view()->addSubview(pager.shared_from_this());
    pager.anchors().left(parent().left()).right(parent().right()).top(parent().top(), JOVDeviceFacts::statusBarAllowance()).bottom(parent().bottom());
    pager.setModels(m_dataArr, m_index);
    // The closure uses this plainly because the controller owns the follower. m_likes is declared
    // after m_videoView and so is destroyed before it.
    m_likes = std::make_unique<LikedGamesFollower>([this](const std::set<std::string>& liked) {
        LikedGamesFollower::mark(m_dataArr, liked);
        videoView().setLikedGames(liked);
    });

    auto back = View::make<Button>(Rect { 0, 0, w(200), h(220) });
    buttonNormalImg(*back, "detalis_bar_btn_back", "detalis_bar_btn_back");
    back->setImageContentMode(platform::graphics::ContentMode::scaleAspectFit);
    back->addAction([this] { clickBackBtn(); });
    // Added after the pager, so that the button lies over it.
    view()->addSubview(back);
}

void JOVFollowViewController::viewDidAppear(bool animated)
{
    JOVBaseViewController::viewDidAppear(animated);
    // The counterpart of the pause in viewWillDisappear, so playing goes on after a return from
    // the detail page.
    videoView().resume();
}

void JOVFollowViewController::viewWillDisappear(bool animated)
{
    JOVBaseViewController::viewWillDisappear(animated);
    videoView().pause();
}

void JOVFollowViewController::videoViewDidClickShare(JOVVideoView&, const JOVVideoListsModel& model)
{
    auto sheet = JOVShareView::initShareViewWithTitle(model.game_name.str(), model.icon.str(), model.features.str(),
        model.game_id.str());
    // Put on the window, not on this screen's view, to lie over the whole screen; without a key
    // window no sheet is shown.
    if (auto window = platform::core::Application::current().keyWindow())
        window->addSubview(sheet);
}

void JOVFollowViewController::videoViewDidClickDetail(JOVVideoView&, const JOVVideoListsModel& model)
{
    auto detail = std::make_shared<JOVGameDetailVC>();
    detail->setGame_id(model.game_id.str());
    if (auto* navigation = navigationController())
        navigation->pushViewController(detail, true);
}
