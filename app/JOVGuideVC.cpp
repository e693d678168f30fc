#include "app/JOVGuideVC.h"

#include "foundation/store/CoreArchive.h"
#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVToolClass.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "platform/core/Bundle.h"
#include "platform/core/Device.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/WebImageLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

using namespace platform::ui;
using namespace design;

bool JOVGuideVC::canShowNewFeature()
{
    const std::string build = platform::core::Bundle::current().stringForInfoDictionaryKey("CFBundleVersion").value_or("");
    const Text stored = CoreArchive::strForKey(versionKey);
    if (stored.isPresent() && stored.str() == build)
        return false;
    CoreArchive::setStr(build, versionKey);
    return true;
}

void JOVGuideVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    // It shows pictures alone: a name for whoever names the screen on top.
    setTitle("引导页");
    // The pages lie over the base's bar; until their pictures arrive it would show through them, a
    // back arrow and a hairline on a guide that has no way back.
    bNaviView->setHidden(true);
    setMainView();
}

void JOVGuideVC::setMainView()
{
    const auto& profile = platform::core::Device::current().profile();
    const double width = profile.screenWidth;
    const double height = profile.screenHeight;
    const auto count = static_cast<double>(m_pages.size());

    scrollView = View::make<ScrollView>(Rect { 0, 0, width, height });
    scrollView->setContentSize({ width * count, height });
    scrollView->setPagingEnabled(true);
    scrollView->setShowsHorizontalScrollIndicator(false);
    scrollView->setShowsVerticalScrollIndicator(false);
    scrollView->setBounces(false);
    view()->addSubview(scrollView);

    // The dots: 25 design pixels round, 30 apart; the page's own dot 60 wide and blue.
    const double dot = JOVToolClass::weightWithPX(25);
    const double ownDot = JOVToolClass::weightWithPX(60);
    const double gap = JOVToolClass::weightWithPX(30);
    const double dotHeight = JOVToolClass::heightWithPX(25);
    const double rowTop = height - JOVToolClass::heightWithPX(200);
    const double rowLeft = (width - ownDot - (dot + gap) * (count - 1)) / 2;

    for (std::size_t index = 0; index < m_pages.size(); ++index) {
        const double pageX = width * static_cast<double>(index);
        auto page = View::make<ImageView>(Rect { pageX, 0, width, height });
        page->setUserInteractionEnabled(true);
        scrollView->addSubview(page);
        m_pageViews.push_back(page);
        m_picturesAsked.push_back(false);

        double x = rowLeft;
        for (std::size_t each = 0; each < m_pages.size(); ++each) {
            const bool own = each == index;
            auto mark = View::make(Rect { pageX + x, rowTop, own ? ownDot : dot, dotHeight });
            mark->setBackgroundColor(own ? hex("#2089FE") : hex("#D2D2D2"));
            mark->layer().cornerRadius = dotHeight / 2;
            scrollView->addSubview(mark);
            x += (own ? ownDot : dot) + gap;
        }

        if (index + 1 == m_pages.size()) {
            const double buttonWidth = JOVToolClass::weightWithPX(400);
            auto enter = View::make<Button>(
                Rect { pageX + (width - buttonWidth) / 2, rowTop, buttonWidth, JOVToolClass::heightWithPX(110) });
            enter->setBackgroundColor(hex("#2089FE"));
            buttonRadiusPT(*enter, static_cast<int>(JOVToolClass::heightWithPX(55)));
            buttonTitle(*enter, "立即体验", static_cast<int>(JOVToolClass::sizeWithPX(50)), hex("#ffffff"));
            enter->addAction([this] { clickEmterBtn(); });
            scrollView->addSubview(enter);
        }
    }

    scrollView->onDidScroll = [this](ScrollView&) { keepPicturesNearSight(); };
    scrollView->onDidEndDecelerating = [this](ScrollView&) { keepPicturesNearSight(); };
    keepPicturesNearSight();
}

void JOVGuideVC::keepPicturesNearSight()
{
    // Each page is a full-screen picture of many megabytes, and a guide of three held them all: the
    // pages in sight hold theirs, and once the pages rest the one after them too, so that a swipe on
    // finds its picture ready. The rest are let go as the pages come to rest, and load again should a
    // swipe back bring them into sight.
    // Handed over, the guide keeps the page it shows and asks for no other.
    if (!scrollView->isScrollEnabled())
        return;
    const Rect shown = scrollView->bounds();
    const bool resting = !scrollView->isDragging() && !scrollView->isDecelerating() && !scrollView->isScrollingAnimated();
    std::optional<std::size_t> lastInSight;
    for (std::size_t index = 0; index < m_pageViews.size(); ++index) {
        if (m_pageViews[index]->frame().intersects(shown))
            lastInSight = index;
    }
    for (std::size_t index = 0; index < m_pageViews.size(); ++index) {
        const bool inSight = m_pageViews[index]->frame().intersects(shown);
        const bool next = lastInSight && index == *lastInSight + 1;
        if (inSight || (resting && next))
            askForPicture(index);
        else if (resting)
            letGoOfPicture(index);
    }
}

void JOVGuideVC::askForPicture(std::size_t index)
{
    if (m_picturesAsked[index])
        return;
    m_picturesAsked[index] = true;
    const auto& page = m_pageViews[index];
    const std::string& entry = m_pages[index];
    if (auto named = platform::graphics::Image::named(entry))
        page->setImage(named);
    std::weak_ptr<ImageView> weakPage = page;
    platform::graphics::WebImageLoader::shared().load(entry, { page.get(), 0 },
        [weakPage](std::shared_ptr<platform::graphics::Image> image, int errorCode) {
            auto shown = weakPage.lock();
            if (!shown)
                return;
            if (errorCode != 0 || !image) {
                // An app image already shown stays.
                shown->setBackgroundColor(hex("#E2E2E2"));
                return;
            }
            shown->setImage(std::move(image));
        });
}

void JOVGuideVC::letGoOfPicture(std::size_t index)
{
    if (!m_picturesAsked[index])
        return;
    m_picturesAsked[index] = false;
    // The image loader's memory lets go of a page from the server too: it would otherwise keep the
    // picture as long as the view did.
    auto& loader = platform::graphics::WebImageLoader::shared();
    const auto& page = m_pageViews[index];
    loader.cancel(platform::graphics::WebImageLoader::Target { page.get(), 0 });
    loader.removeFromMemory(m_pages[index]);
    page->setImage(nullptr);
}

void JOVGuideVC::clickEmterBtn()
{
    if (auto block = m_block) {
        letGoOfPagesOffScreen();
        block();
    }
}

void JOVGuideVC::viewDidDisappear(bool animated)
{
    JOVBaseViewController::viewDidDisappear(animated);
    // Once the guide has gone its pages are not seen again (it shows once per build).
    letGoOfPages(PagesToLetGo::all);
}

void JOVGuideVC::letGoOfPagesOffScreen()
{
    // The guide has handed over for good: the next screen comes over it or in its place. The pages
    // out of sight go now, and no swipe brings one back; the guide stays on the one shown.
    scrollView->setScrollEnabled(false);
    letGoOfPages(PagesToLetGo::outOfSight);
}

void JOVGuideVC::letGoOfPages(PagesToLetGo which)
{
    const Rect shown = scrollView ? scrollView->bounds() : Rect {};
    for (std::size_t index = 0; index < m_pageViews.size(); ++index) {
        if (which == PagesToLetGo::outOfSight && m_pageViews[index]->frame().intersects(shown))
            continue;
        letGoOfPicture(index);
    }
}
