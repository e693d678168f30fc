/*
 * Builds the three-page games screen and keeps one delete button in step with two lists it does
 * not hold. A tap on a deletable tab turns the page, then posts that page's own list path merely
 * to learn whether the list is empty; the reply shows or hides the button. The button's selected
 * state is the delete mode, which clickDeleteBtn sends to both deletable pages, while an empty
 * list or a finished deletion reaches one page through tellPage. Tickets from m_checks let a reply
 * count only if no later check or login change has come since.
 */
#include "mine/JOVMyGameVC.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/KZAverageShowView.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "mine/JOVMyCollectionView.h"
#include "mine/JOVMyDownloadView.h"
#include "mine/YunGameSubView.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

using namespace platform::ui;
using namespace design;
using platform::core::NotificationCenter;

namespace {

// The bar button's two looks: the delete image, or "完成" while in delete mode.
void showDeleteLook(Button& button, bool deleting)
{
    buttonTitle(button, deleting ? "完成" : "", fontPt(44), hex("#222222"));
    buttonNormalImg(button, deleting ? "" : "common_btn_delate", deleting ? "" : "common_btn_delate");
}

} // namespace

void JOVMyGameVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setMainView();
    // The callback captures a bare this, so the observation lives in a member and ends with the
    // screen.
    m_deleteAllObservation = NotificationCenter::current().addObserver(MyGamesDeletablePage::kDELETEALLDATAInfoChange,
        [this](const platform::core::Notification& notice) { statusDeleteDataUserInfoChange(notice); });
    m_login = std::make_unique<LoginChangeFollower>([this] {
        // Makes any check still under way stale; its reply would otherwise show the button again
        // for the old login's games.
        m_checks.issue();
        // clickDeleteBtn flips the mode, so it may run only when the mode is on; otherwise a login
        // change would start delete mode.
        if (deleteBtn->isSelected())
            clickDeleteBtn(*deleteBtn);
        deleteBtn->setHidden(true);
    });
}

void JOVMyGameVC::setMainView()
{
    deleteBtn = View::make<Button>();
    showDeleteLook(*deleteBtn, false);
    deleteBtn->setImageEdgeInsets({ h(10), w(10), h(10), w(10) });
    deleteBtn->addAction([this] { clickDeleteBtn(*deleteBtn); });
    bNaviView->addSubview(deleteBtn);
    deleteBtn->anchors().top(of(bTitleLab).top()).bottom(of(bTitleLab).bottom()).right(parent().right()).width(w(200));

    // The actions hold the screen weakly: the strip must not keep alive the screen that holds it.
    std::weak_ptr<ViewController> weak = weak_from_this();
    const auto onScreen = [weak](auto action) {
        return [weak, action] {
            if (auto screen = std::static_pointer_cast<JOVMyGameVC>(weak.lock()))
                action(*screen);
        };
    };
    std::vector<KZSubControlEntity> items {
        { "云游戏", "", true, onScreen([](JOVMyGameVC& screen) { screen.changeTab(0); }) },
        { "最近在玩", "", false, onScreen([](JOVMyGameVC& screen) {
             screen.changeTab(1);
             screen.requestForkUserMyDownGameWithType(false);
         }) },
        { "我的收藏", "", false, onScreen([](JOVMyGameVC& screen) {
             screen.changeTab(2);
             screen.requestForkUserMyDownGameWithType(true);
         }) },
    };
    otherLoginSubView = View::make<KZAverageShowView>();
    otherLoginSubView->updateControlData(items);
    setTitle(items.front().name);
    bNaviView->addSubview(otherLoginSubView);
    otherLoginSubView->anchors().centerY(of(bTitleLab).centerY()).centerX(parent().centerX()).width(w(700)).height(h(130));

    const Rect screen = JOVDeviceFacts::screenBounds();
    const bool homeIndicator = JOVDeviceFacts::isHomeIndicatorDevice();
    // What is left below the status bar and the 130-pixel bar, less 30 unscaled points on a
    // home-indicator device.
    const double pageHeight = screen.height() - JOVDeviceFacts::statusBarAllowance() - h(130) - (homeIndicator ? 30 : 0);

    scrollView = View::make<ScrollView>();
    scrollView->setBackgroundColor(hex("#ffffff"));
    scrollView->setBounces(false);
    scrollView->setContentOffset({ 0, 0 });
    scrollView->setPagingEnabled(true);
    scrollView->setShowsHorizontalScrollIndicator(false);
    scrollView->setShowsVerticalScrollIndicator(false);
    // Dragging is off, so changeTab alone moves the pages, and strip, title and page stay in step.
    scrollView->setScrollEnabled(false);
    bContentView->addSubview(scrollView);
    scrollView->anchors().edges(parent());
    // Three screen widths hold the pages at offsets of 0, 1 and 2 widths, the order of the tabs;
    // changeTab relies on that order.
    scrollView->setContentSize({ screen.width() * 3, pageHeight });

    scrollView->addSubview(YunGameSubView::initWithFrame({ 0, 0, screen.width(), pageHeight }));
    myDownloadView = JOVMyDownloadView::initWithFrame({ screen.width(), 0, screen.width(), pageHeight });
    scrollView->addSubview(myDownloadView);
    myCollectionView = JOVMyCollectionView::initWithFrame({ screen.width() * 2, 0, screen.width(), pageHeight });
    scrollView->addSubview(myCollectionView);
}

// On a 375-point-wide screen index 2 gives offset 750, where the collection starts. The range
// check protects the read from controlArray.
void JOVMyGameVC::changeTab(int index)
{
    otherLoginSubView->selectTabByIndex(index);
    // The page shown names the screen.
    if (index >= 0 && static_cast<std::size_t>(index) < otherLoginSubView->itemCount())
        setTitle(otherLoginSubView->controlArray[static_cast<std::size_t>(index)].name);
    scrollView->setContentOffset({ JOVDeviceFacts::screenBounds().width() * index, scrollView->contentOffset().y }, false);
}

void JOVMyGameVC::clickDeleteBtn(Button& button)
{
    // Flipped first, because the look and both pages take the new state from the button.
    button.setSelected(!button.isSelected());
    showDeleteLook(button, button.isSelected());
    myDownloadView->reloadViewWithType(button.isSelected());
    myCollectionView->reloadViewWithType(button.isSelected());
}

// Each call makes the earlier ticket stale: going quickly from tab 1 to tab 2 drops a reply for
// tab 1 that is still on its way.
void JOVMyGameVC::requestForkUserMyDownGameWithType(bool isCollection)
{
    const auto ticket = m_checks.issue();
    std::weak_ptr<ViewController> weak = weak_from_this();
    RequestHttpEngine::httpPOSTWithUrl(isCollection ? JOVMyCollectionView::listPath : JOVMyDownloadView::listPath, {},
        [weak, ticket, isCollection](const nlohmann::json& reply) {
            auto screen = std::static_pointer_cast<JOVMyGameVC>(weak.lock());
            if (screen && screen->m_checks.isNewest(ticket))
                screen->setRequestDataWithData(reply, isCollection);
        });
}

void JOVMyGameVC::setRequestDataWithData(const nlohmann::json& reply, bool isCollection)
{
    const auto& data = ResponseEnvelope::successData(reply);
    // A "data" that is no array counts as an empty list.
    const bool empty = !data.is_array() || data.empty();
    deleteBtn->setHidden(empty);
    if (empty)
        tellPage(isCollection, false);
}

void JOVMyGameVC::statusDeleteDataUserInfoChange(const platform::core::Notification& notice)
{
    // Any index text other than "collect" stands for the recently played page.
    const bool isCollection = JsonRecord::textOfEntry(notice.userInfo, "index").str() == "collect";
    requestForkUserMyDownGameWithType(isCollection);
    tellPage(isCollection, false);
}

void JOVMyGameVC::tellPage(bool isCollection, bool isDelete)
{
    if (isCollection)
        myCollectionView->reloadViewWithType(isDelete);
    else
        myDownloadView->reloadViewWithType(isDelete);
}
