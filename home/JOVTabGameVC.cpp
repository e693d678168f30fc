/*
 * Builds the game tab's screen and keeps its title strip, indicators and pager in step.
 * viewDidLoad lets the base create the bar and content area; setMainView then fills the bar, calls
 * setMainTopTypeView for the sub-tabs and starts the timer behind the launch prompts. A title tap,
 * a finished swipe and the tab-bar notification all end in clickTopTitleExchange, which moves the
 * selection. Titles, buttons, indicators and pages sit in parallel vectors, so one position means
 * the same sub-tab in each. Content-mode changes take their own path through clickTopH5SyBtn,
 * which renames the first sub-tab.
 */
#include "home/JOVTabGameVC.h"

#include "account/JOVAgreeTipsView.h"
#include "app/JOVBaseUploadView.h"
#include "foundation/net/LaunchRecords.h"
#include "foundation/net/SharedRecordRequest.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/ContentModeButtons.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseBar.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/JOVToolClass.h"
#include "gift/JOVTabPacksBaseView.h"
#include "home/JOVSearchBaseVC.h"
#include "home/JOVTabGameBaseView.h"
#include "home/JOVTabGameClassifyBaseView.h"
#include "home/JOVTabGameDiscountView.h"
#include "home/JOVTabGameRankBaseView.h"
#include "home/JOVTabGameServerBaseView.h"
#include "home/TitlePagerView.h"
#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <algorithm>

using namespace platform::ui;
using platform::core::NotificationCenter;
using namespace design;

namespace {

// A sub-tab before it is built: its title and a factory for its page. Holding both in one entry
// means a sub-tab that is switched off takes neither, so positions stay aligned.
struct SubTab {
    std::string title;
    std::function<std::shared_ptr<View>(Rect)> makePage;
};

// Lets page classes of different types share one SubTab list; no page is constructed until its
// factory is called with a frame.
template<typename Page>
std::function<std::shared_ptr<View>(Rect)> pageOf()
{
    return [](Rect frame) { return View::make<Page>(frame); };
}

} // namespace

void JOVTabGameVC::viewDidLoad()
{
    JOVTabBaseViewController::viewDidLoad();
    // Any title makes the base build the bar and the content area; this one is never seen.
    setNavTitle("1");
    setMainView();
    // Registered after setMainView, so the titles and buttons the handler looks up are already in
    // place.
    m_selectedIndexObservation = NotificationCenter::current().addObserver(
        "kTabBarControllerSelectedIndex", [this](const platform::core::Notification& notice) { statuskTabBarSelectedIndex(notice); });
}

void JOVTabGameVC::setMainView()
{
    bTitleLab->setHidden(true);
    lineView->setHidden(true);
    bNaviView->setBackgroundColor(hex("#ffffff"));

    const auto switches = JOVLoginInfoTools::getkGameGetModel();
    // With any other value the mode buttons are not built and the search box takes the bar's full
    // width.
    const bool bothModes = switches->model == Text("3");
    if (bothModes)
        m_modeButtons.build(*bNaviView, [this](Button& button) { clickTopBtn(button); });

    auto search = ContentModeButtons::makeSearchBox(w(50), [this] { clickSearchBtn(); });
    bNaviView->addSubview(search);
    // Beside the mode buttons the box starts at 35 + 2 * 208 + 35 = 486 design units, otherwise at
    // 35. It fills 0.8 of a 111-unit band that ends 10 units above the bar's bottom; the extra 0.1
    // in the offset centres it in that band.
    search->anchors()
        .left(parent().left(), bothModes ? w(35 + 2 * 208 + 35) : w(35))
        .right(parent().right(), -w(35))
        .height(0.8 * h(111))
        .bottom(parent().bottom(), -(h(10) + 0.1 * h(111)));

    setMainTopTypeView();

    // The timer must not keep the controller alive, so it holds a weak reference and does nothing
    // once the controller is gone. shared_from_this needs a shared_ptr to own the controller by
    // now.
    std::weak_ptr<JOVTabGameVC> weak = std::static_pointer_cast<JOVTabGameVC>(shared_from_this());
    m_promptTimer = platform::core::Timer::scheduled(1.0, platform::core::Timer::Repeats::no, [weak] {
        if (auto self = weak.lock())
            self->setAgreeTipsView();
    });
}

// The title fonts are made by name at the exact scaled size, not through the whole-point setters.
void JOVTabGameVC::styleTitle(Button& button, bool selected)
{
    if (selected) {
        button.setTitleColor(hex("#333333"));
        button.setTitleFont(platform::graphics::Font::named("Helvetica-Bold", JOVToolClass::sizeWithPX(50)));
    } else {
        button.setTitleColor(hex("#444444"));
        button.setTitleFont(platform::graphics::Font::named("PingFang-SC-Regular", JOVToolClass::sizeWithPX(42)));
    }
}

// Chooses the sub-tabs, lays out the strip and pager, then makes an indicator, title and page for
// each. It appends to the member vectors without clearing them, so it has to run once per
// controller.
void JOVTabGameVC::setMainTopTypeView()
{
    const auto switches = JOVLoginInfoTools::getkGameGetModel();
    auto on = [&](const Text& flag) { return flag == Text("1"); };
    const Text mode = JOVLoginInfoTools::getAPPBaseModelStatus();
    // The first and last entries do not depend on a switch, so there are two to six sub-tabs and
    // index 0 exists. The positions between them vary: with only server_show on, "开服" is at 1;
    // with all on, it is at 3.
    std::vector<SubTab> tabs { { mode == Text("2") ? "H5" : "手游", pageOf<JOVTabGameBaseView>() } };
    if (on(switches->category_show))
        tabs.push_back({ "分类", pageOf<JOVTabGameClassifyBaseView>() });
    if (on(switches->discount_show))
        tabs.push_back({ "折扣", pageOf<JOVTabGameDiscountView>() });
    if (on(switches->server_show))
        tabs.push_back({ "开服", pageOf<JOVTabGameServerBaseView>() });
    if (on(switches->rank_show))
        tabs.push_back({ "排行", pageOf<JOVTabGameRankBaseView>() });
    tabs.push_back({ "礼包", pageOf<JOVTabPacksBaseView>() });
    // Holds the titles as built; a later mode change renames the first button but not this entry.
    for (const auto& tab : tabs)
        topTitleArr.push_back(tab.title);

    auto strip = View::make();
    strip->setBackgroundColor(hex("#ffffff"));
    bContentView->addSubview(strip);
    strip->anchors().left(parent().left()).right(parent().right()).top(parent().top()).height(h(100));

    const auto& profile = platform::core::Device::current().profile();
    const double screenWidth = profile.screenWidth;
    m_scrollView = View::make<ScrollView>();
    m_scrollView->setBackgroundColor(hex("#ffffff"));
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setBounces(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->onDidEndDecelerating = [this](ScrollView&) { scrollViewDidEndDecelerating(); };
    bContentView->addSubview(m_scrollView);
    m_scrollView->anchors().top(of(strip).bottom()).left(parent().left()).right(parent().right()).bottom(parent().bottom());
    m_scrollView->setContentOffset({ 0, 0 });
    // No taller than the pager: it scrolls only sideways.
    m_scrollView->setContentSize({ screenWidth * static_cast<double>(tabs.size()), 0 });

    const double tabBarHeight = JOVDeviceFacts::isHomeIndicatorDevice() ? 88 : 49;
    // Pages are placed by frame, not by anchors, so their height is worked out here: the screen
    // less the tab bar, the base's bar and the 100-unit strip.
    const double pageHeight = profile.screenHeight - tabBarHeight - JOVBaseBar::height() - h(100);

    for (std::size_t index = 0; index < tabs.size(); ++index) {
        const int i = static_cast<int>(index);
        auto indicator = View::make();
        indicator->setTag(i);
        indicator->setBackgroundColor(Color::clear());
        strip->addSubview(indicator);
        // Columns are 180 units apart: 35, 215, 395 and so on. The 160-unit title is centred on
        // its 104-unit indicator, reaching 28 units past it on each side and leaving 20 units
        // between neighbouring titles.
        indicator->anchors().left(parent().left(), w(35 + (160 + 20) * i)).top(parent().top(), h(70)).width(w(104)).height(h(14));
        m_lineMutArr.push_back(indicator);

        auto title = View::make<Button>();
        // Titles are tagged 100 + i and indicators plain i. clickTopTitleExchange relies on that
        // offset to pair them and to find the page: tag 102 is page 2.
        title->setTag(firstTitleTag + i);
        title->setTitle(tabs[index].title);
        styleTitle(*title, index == 0);
        // The button stores this action, so a strong capture would make it own itself and never be
        // freed.
        std::weak_ptr<Button> weak = title;
        title->addAction([this, weak] {
            if (auto self = weak.lock())
                clickTitleTypeBtn(*self);
        });
        strip->addSubview(title);
        title->anchors().centerX(of(indicator).centerX()).bottom(of(indicator).bottom()).width(w(160)).height(h(70));
        m_titleButtons.push_back(title);
        // The first selection is set by hand, as the pager already rests at offset zero. The raw
        // pointers stay valid because m_titleButtons owns the buttons.
        if (index == 0) {
            m_firstSelectedBtn = title.get();
            m_selectBtn = title.get();
            setTitle(title->visibleText());
            indicator->setBackgroundColor(hex("#2089FE"));
        }

        auto page = tabs[index].makePage({ screenWidth * static_cast<double>(index), 0, screenWidth, pageHeight });
        m_scrollView->addSubview(page);
        m_pages.push_back(page);
    }
}

void JOVTabGameVC::clickTitleTypeBtn(Button& button)
{
    clickTopTitleExchange(button);
}

// Restyles the old title before m_selectBtn is overwritten, since that pointer is the record of
// which title was selected.
void JOVTabGameVC::clickTopTitleExchange(Button& button)
{
    // Also covers a swipe that settles back on the page it started from.
    if (&button == m_selectBtn)
        return;
    if (m_selectBtn)
        styleTitle(*m_selectBtn, false);
    m_selectBtn = &button;
    styleTitle(button, true);
    // The page shown names the tab's screen.
    setTitle(button.visibleText());
    // Every indicator is repainted, so the previous one is cleared without having to be
    // remembered.
    for (auto& indicator : m_lineMutArr)
        indicator->setBackgroundColor(indicator->tag() + firstTitleTag == button.tag() ? hex("#2089FE") : Color::clear());
    const double width = platform::core::Device::current().profile().screenWidth;
    // A tap jumps to the page without animation; after a swipe the pager is already there. On a
    // 375-point screen tag 102 gives an offset of 750.
    m_scrollView->setContentOffset({ width * (button.tag() - firstTitleTag), m_scrollView->contentOffset().y }, false);
}

void JOVTabGameVC::scrollViewDidEndDecelerating()
{
    // A bounce can leave the pager resting before the first page or past the last: it counts as
    // the page at that end, never as a negative index.
    if (!m_titleButtons.empty())
        clickTopTitleExchange(*m_titleButtons[TitlePagerView::restingPage(*m_scrollView, m_titleButtons.size())]);
}

// Handles a user's tap. The button is selected before the choice is stored and posted, so if the
// post comes back through statuskCenterModelInfoChange it finds nothing to change.
void JOVTabGameVC::clickTopBtn(Button& button)
{
    if (&button == m_modeButtons.selected())
        return;
    clickTopH5SyBtn(button);
    ContentModeButtons::storeAndPost(button);
}

// Applies a mode to this screen without storing or posting it, so a tap and an incoming
// notification can share it without a loop.
void JOVTabGameVC::clickTopH5SyBtn(Button& button)
{
    m_modeButtons.select(button);
    if (m_firstSelectedBtn)
        m_firstSelectedBtn->setTitle(button.tag() == mobileModeTag ? "手游" : "H5");
    // The screen's title follows the rename only while the first sub-tab is the one shown.
    if (m_selectBtn && m_selectBtn == m_firstSelectedBtn)
        setTitle(m_selectBtn->visibleText());
}

void JOVTabGameVC::statuskCenterModelInfoChange(const platform::core::Notification&)
{
    // The bar may not exist yet when a notification arrives, hence the null check.
    auto* button = bNaviView ? ContentModeButtons::storedModeButton(*bNaviView) : nullptr;
    if (button && button != m_modeButtons.selected())
        clickTopH5SyBtn(*button);
}

// Goes to the "开服" sub-tab without reading the notice. It searches by title because the position
// depends on the switches, and does nothing when that sub-tab is off.
void JOVTabGameVC::statuskTabBarSelectedIndex(const platform::core::Notification&)
{
    const auto found = std::find(topTitleArr.begin(), topTitleArr.end(), "开服");
    if (found != topTitleArr.end())
        clickTopTitleExchange(*m_titleButtons[static_cast<std::size_t>(found - topTitleArr.begin())]);
}

void JOVTabGameVC::clickSearchBtn()
{
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<JOVSearchBaseVC>(), true);
}

void JOVTabGameVC::setAgreeTipsView()
{
    // Asked first, every time: it records this build as seen.
    const bool newBuild = JOVToolClass::canShowNewFeature();
    const bool agreed = JOVLoginInfoTools::getUserAgreeTipsStatus() == Text("1");
    // Consent is skipped only when both hold: a user who has agreed is asked again on a new build.
    // Otherwise the update prompt waits for the consent view's block.
    if (!newBuild && agreed) {
        setUploadView();
        return;
    }
    auto consent = View::make<JOVAgreeTipsView>();
    std::weak_ptr<JOVTabGameVC> weak = std::static_pointer_cast<JOVTabGameVC>(shared_from_this());
    consent->setBlock([weak] {
        if (auto self = weak.lock())
            self->setUploadView();
    });
    if (auto window = platform::core::Application::current().keyWindow())
        window->addSubview(consent);
}

// The server decides it, by its version (the app information) and whether the update is forced (the
// switches): the prompt waits for both while they are on their way. Without the version there is
// nothing to offer; without the switches the update is offered as one the user may put off.
void JOVTabGameVC::setUploadView()
{
    // Captures nothing, so it can run after the controller is gone. It checks again because the
    // switches may arrive well after the version did.
    auto show = [] {
        if (!JOVToolClass::canShowUploadView())
            return;
        if (auto window = platform::core::Application::current().keyWindow())
            window->addSubview(View::make<JOVBaseUploadView>());
    };
    LaunchRecords::appInformation().whenArrived(
        [show] {
            // show is passed twice, for arrival and for failure, so the update is offered even
            // when the switches cannot be loaded.
            if (JOVToolClass::canShowUploadView())
                LaunchRecords::switches().whenArrived(show, SharedRecordRequest::Failure::quiet, show);
        },
        SharedRecordRequest::Failure::quiet);
}
