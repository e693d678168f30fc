/*
 * Builds the gift tab's screen once, at load: a navigation bar in one of two forms, then a single
 * gift list in the content view. After that the screen only reacts. Taps on the bar open the
 * search page or switch the content mode, and the three status notices empty the list and ask for
 * it again. A switch is stored and posted through ContentModeButtons, and the model notice brings
 * the selected button in line with what is stored.
 */
#include "gift/JOVTabPacksVC.h"

#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "gift/GiftPackListView.h"
#include "home/JOVSearchBaseVC.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

using namespace platform::ui;
using namespace design;

void JOVTabPacksVC::viewDidLoad()
{
    JOVTabBaseViewController::viewDidLoad();
    setNavTitle("礼包");
    if (JOVLoginInfoTools::getkGameGetModel()->model == Text("3")) {
        setNavTopMainView();
    } else {
        auto search = View::make<Button>();
        buttonNormalImg(*search, "information_btn_seach", "information_btn_seach");
        // Insets of 30 on both sides of a 120 wide button leave the icon 60 design pixels, while
        // the whole 120 takes the tap.
        search->setImageEdgeInsets({ w(30), w(30), w(30), w(30) });
        search->addAction([this] { clickSearchBtn(); });
        bNaviView->addSubview(search);
        search->anchors().right(parent().right()).centerY(of(bTitleLab).centerY()).width(w(120)).height(h(120));
    }
    setMainView();
}

void JOVTabPacksVC::setNavTopMainView()
{
    bTitleLab->setHidden(true);
    lineView->setHidden(true);
    bNaviView->setBackgroundColor(hex("#ffffff"));
    m_modeButtons.build(*bNaviView, [this](Button& button) { clickTopBtn(button); });

    // The search box hangs from the last mode button, so the buttons must be built before this
    // line; back() needs a list that is not empty.
    const auto& h5 = m_modeButtons.buttons().back();
    auto search = ContentModeButtons::makeSearchBox(w(54), [this] { clickSearchBtn(); });
    bNaviView->addSubview(search);
    search->anchors()
        .left(of(h5).right(), w(35))
        .right(parent().right(), -w(35))
        .centerY(of(h5).centerY())
        .height(0.8 * h(111));
}

void JOVTabPacksVC::setMainView()
{
    std::weak_ptr<ViewController> weak = weak_from_this();
    // Tapped only while the screen shows, yet held weakly: the list may outlive it for a moment.
    GiftPackListView::Host host {
        .navigation = [weak]() -> NavigationController* {
            auto self = weak.lock();
            // The list gets null both when the screen has gone and when it stands on no navigation
            // controller.
            return self ? self->navigationController() : nullptr;
        },
        .addLoginVC = [weak] {
            // The downcast holds because the weak pointer was taken from this very object.
            if (auto self = std::static_pointer_cast<JOVTabPacksVC>(weak.lock()))
                self->addLoginVC();
        },
    };
    m_listView = GiftPackListView::make({ 0, 0, JOVDeviceFacts::screenBounds().width(), GiftPackListView::tableHeightUnderBars() }, host);
    bContentView->addSubview(m_listView);
}

void JOVTabPacksVC::clickTopBtn(Button& button)
{
    if (&button == m_modeButtons.selected())
        return;
    // The button is selected before the mode is posted, so that the notice, when it reaches this
    // screen, finds the stored button already selected and has only the list to reload.
    clickTopH5SyBtn(button);
    ContentModeButtons::storeAndPost(button);
}

void JOVTabPacksVC::clickTopH5SyBtn(Button& button)
{
    m_modeButtons.select(button);
}

void JOVTabPacksVC::clickSearchBtn()
{
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<JOVSearchBaseVC>(), true);
}

void JOVTabPacksVC::statuskCenterUserInfoChange(const platform::core::Notification& notice)
{
    // Runs only when the stored login changed: the rows of a login the user has left go at once, not
    // when the next user record comes.
    JOVTabBaseViewController::statuskCenterUserInfoChange(notice);
    m_listView->reloadFromEmpty();
}

void JOVTabPacksVC::statusCenterUserInfoChange(const platform::core::Notification&)
{
    m_listView->reloadFromEmpty();
}

void JOVTabPacksVC::statuskCenterModelInfoChange(const platform::core::Notification&)
{
    m_listView->reloadFromEmpty();
    auto* button = ContentModeButtons::storedModeButton(*view());
    // This calls clickTopH5SyBtn rather than clickTopBtn, which would store and post the mode
    // again and so answer a notice with another notice.
    if (button && button != m_modeButtons.selected())
        clickTopH5SyBtn(*button);
}
