/*
 * Builds the whole viewer in one pass: a picture, a close button and a dot for each address, then
 * a jump to the first page asked for. After that only the marked dot changes: when a swipe comes
 * to rest, the page is worked out from the pager's offset and the mark moves from
 * m_selectedPointView to that page's dot. m_index keeps the opening page and does not follow the
 * swipes.
 */
#include "game/JOVPicScrollView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebImage.h"

#include <cmath>

using namespace platform::ui;
using namespace design;

namespace {

Color unmarkedDotColor()
{
    return hex("#D2D2D2");
}

Color markedDotColor()
{
    return hex("#2089FE");
}

} // namespace

JOVPicScrollView::JOVPicScrollView()
    : JOVBaseView(JOVDeviceFacts::screenBounds())
{
    setBackgroundColor(Color::black());
}

std::shared_ptr<JOVPicScrollView> JOVPicScrollView::initPicViewViewWithPicArr(std::vector<std::string> picArr, int index)
{
    auto viewer = View::make<JOVPicScrollView>();
    // The index and the pictures must be in place before setMainView, which reads them once to lay
    // out the pages.
    viewer->m_index = index;
    viewer->m_dataArr = std::move(picArr);
    viewer->setMainView();
    return viewer;
}

void JOVPicScrollView::setMainView()
{
    const double width = bounds().width();
    const double height = bounds().height();
    const auto count = static_cast<int>(m_dataArr.size());

    m_pager = View::make<ScrollView>(bounds());
    m_pager->setBackgroundColor(Color::black());
    m_pager->setPagingEnabled(true);
    m_pager->setBounces(false);
    m_pager->setShowsHorizontalScrollIndicator(false);
    m_pager->setShowsVerticalScrollIndicator(false);
    m_pager->setContentSize({ width * count, height });
    m_pager->onDidEndDecelerating = [this](ScrollView& pager) { scrollViewDidEndDecelerating(pager); };
    addSubview(m_pager);

    // The step from one dot's left edge to the next; less the dot's 25 it leaves a gap of 30.
    // Three dots start at the middle less 55, the middle, and the middle plus 55.
    const double pitch = w(55);
    const double dot = w(25);
    for (int i = 0; i < count; ++i) {
        const Rect page { width * i, 0, width, height };
        auto picture = View::make<ImageView>(page);
        picture->setContentMode(platform::graphics::ContentMode::scaleAspectFit);
        m_pager->addSubview(picture);
        // The load may end after the viewer has closed; a weak pointer lets the picture go in the
        // meantime, and the callback then does nothing.
        std::weak_ptr<ImageView> weakPicture = picture;
        WebImage::setImage(*picture, m_dataArr[static_cast<std::size_t>(i)],
            [weakPicture](const std::shared_ptr<platform::graphics::Image>&, int errorCode) {
                if (auto shown = weakPicture.lock(); shown && errorCode != 0)
                    shown->setBackgroundColor(hex("#E2E2E2"));
            });

        // A clear button over each picture: a tap anywhere on it, loaded or not, closes the viewer.
        auto close = View::make<Button>(page);
        close->setTag(i);
        close->addAction([this] { clickImgBtn(); });
        m_pager->addSubview(close);

        // The dots' left edges, not their centres, are spread about the middle.
        auto point = View::make(Rect { (width - pitch * (count - 1)) / 2 + pitch * i, height - h(160), dot, dot });
        point->layer().cornerRadius = dot / 2;
        point->setClipsToBounds(true);
        point->setTag(dotTagBase + i);
        point->setBackgroundColor(i == m_index ? markedDotColor() : unmarkedDotColor());
        // An index outside the list marks no dot and leaves m_selectedPointView null.
        if (i == m_index)
            m_selectedPointView = point;
        // Added to the viewer and not to the pager, so the dots stay in place while the pages move
        // beneath them.
        addSubview(point);
        m_points.push_back(point);
    }
    // On a screen 400 wide, index 2 gives an offset of 800. Its dot was already marked in the
    // loop.
    m_pager->setContentOffset({ width * m_index, 0 });
}

void JOVPicScrollView::clickImgBtn()
{
    clickExitBtn();
}

void JOVPicScrollView::clickExitBtn()
{
    // Removal may drop the last reference to the viewer while its own button's action is still
    // running; this one holds it until the method returns.
    auto keep = shared_from_this();
    removeFromSuperview();
}

void JOVPicScrollView::scrollViewDidEndDecelerating(ScrollView& pager)
{
    const double width = pager.bounds().width();
    if (width <= 0)
        return;
    // The dot is taken from the row of dots rather than by its tag from the whole tree, where a close
    // button of a long list could carry the same number.
    const int page = static_cast<int>(std::floor(pager.contentOffset().x / width));
    // An offset of 800 at width 400 is page 2. A page without a dot leaves the mark where it was.
    if (page < 0 || static_cast<std::size_t>(page) >= m_points.size())
        return;
    const auto& dot = m_points[static_cast<std::size_t>(page)];
    if (dot == m_selectedPointView)
        return;
    // Null here when the opening index matched no page; the first swipe then only sets a mark.
    if (m_selectedPointView)
        m_selectedPointView->setBackgroundColor(unmarkedDotColor());
    dot->setBackgroundColor(markedDotColor());
    m_selectedPointView = dot;
}
