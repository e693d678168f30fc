#include "home/JOVTabGameRankBaseView.h"

#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "home/JOVTabGameRankListsView.h"
#include "platform/core/Device.h"
#include "platform/ui/Button.h"

using namespace platform::ui;
using namespace design;

JOVTabGameRankBaseView::JOVTabGameRankBaseView(Rect frame)
    : TitlePagerView(frame)
{
    setMainView();
}

void JOVTabGameRankBaseView::setMainView()
{
    const bool h5Switch = JOVLoginInfoTools::getkGameGetModel()->model == Text("2");
    const std::vector<std::string> titles { "热门榜", "新游榜", "推荐榜", h5Switch ? "在玩榜" : "下载榜" };
    const double screenWidth = platform::core::Device::current().profile().screenWidth;
    const auto count = static_cast<double>(titles.size());
    // Equal titles across the whole width, 6 px apart.
    StripGeometry geometry;
    geometry.titleWidth = (screenWidth - w(6) * (count - 1)) / count;
    geometry.underlineWidth = w(180);
    for (std::size_t k = 0; k < titles.size(); ++k)
        geometry.titleX.push_back(static_cast<double>(k) * (geometry.titleWidth + w(6)));
    const Rect page = buildStrip(titles, geometry);
    m_lastBtn = titleButtons().back().get();

    for (std::size_t k = 0; k < titles.size(); ++k) {
        auto list = JOVTabGameRankListsView::initWithFrame(page, std::to_string(k + 1));
        addPage(k, list);
        m_viewMutArr.push_back(list);
    }
}

// Each list reloads itself on the same notice; the page only renames its last title.
void JOVTabGameRankBaseView::statuskCenterModelInfoChange(const platform::core::Notification&)
{
    const Text mode = JOVLoginInfoTools::getAPPBaseModelStatus();
    if (!m_lastBtn)
        return;
    if (mode == Text("1"))
        m_lastBtn->setTitle("下载榜");
    else if (mode == Text("2"))
        m_lastBtn->setTitle("在玩榜");
}
