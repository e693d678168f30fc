/*
 * Puts three server lists under a strip of titles and returns to the first title on a
 * notification. setMainView works out the strip's geometry, and buildStrip hands back the frame
 * that each list is then built with. Titles, pages and m_viewMutArr share one index.
 */
#include "home/JOVTabGameServerBaseView.h"

#include "foundation/ui/DesignUnits.h"
#include "home/JOVTabGameServer1ListView.h"
#include "home/JOVTabGameServer2ListView.h"
#include "home/ServerListType.h"
#include "platform/core/Device.h"
#include "platform/ui/Button.h"

using namespace platform::ui;
using namespace design;

JOVTabGameServerBaseView::JOVTabGameServerBaseView(Rect frame)
    : TitlePagerView(frame)
{
    m_selectedIndexObservation = platform::core::NotificationCenter::current().addObserver(
        selectedIndexNotice, [this](const platform::core::Notification& notice) { statuskTabBarSelectedIndex(notice); });
    setMainView();
}

void JOVTabGameServerBaseView::setMainView()
{
    const std::vector<std::string> titles { "今日开服", "即将开服", "已开服" };
    const double screenWidth = platform::core::Device::current().profile().screenWidth;
    // Three titles 320 px wide and 6 px apart, the row centred.
    StripGeometry geometry;
    geometry.titleWidth = w(320);
    geometry.underlineWidth = w(200);
    // The row measures 3 * 320 + 2 * 6 = 972 px. On a screen w(1080) wide it starts at w(54), and
    // the titles stand at w(54), w(380) and w(706).
    const double start = (screenWidth - w(320) * 3 - w(6) * 2) / 2;
    for (std::size_t k = 0; k < titles.size(); ++k)
        geometry.titleX.push_back(start + (w(320) + w(6)) * static_cast<double>(k));
    const Rect page = buildStrip(titles, geometry);

    for (std::size_t k = 0; k < titles.size(); ++k) {
        std::shared_ptr<View> list;
        // The title's text picks the list, so a changed title must be changed here too; an
        // unmatched one gets the upcoming list.
        if (titles[k] == "今日开服")
            list = View::make<JOVTabGameServer1ListView>(page);
        else if (titles[k] == "已开服")
            list = JOVTabGameServer2ListView::initWithFrame(page, ServerListType::opened);
        else
            list = JOVTabGameServer2ListView::initWithFrame(page, ServerListType::upcoming);
        addPage(k, list);
        m_viewMutArr.push_back(list);
    }
}

void JOVTabGameServerBaseView::statuskTabBarSelectedIndex(const platform::core::Notification&)
{
    if (!titleButtons().empty())
        clickTopTitleExchange(*titleButtons().front());
}
