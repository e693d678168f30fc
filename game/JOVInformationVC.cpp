#include "game/JOVInformationVC.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVBaseBar.h"
#include "foundation/ui/JOVBarTitleButtons.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "game/JOVActivityListsView.h"
#include "game/JOVArticleListsView.h"
#include "home/JOVSearchBaseVC.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <cmath>

using namespace platform::ui;
using namespace design;

void JOVInformationVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    m_searchBtn = View::make<Button>();
    buttonNormalImg(*m_searchBtn, "information_btn_seach", "information_btn_seach");
    m_searchBtn->setImageEdgeInsets({ w(35), w(35), w(35), w(35) });
    m_searchBtn->addAction([this] { clickSearchBtn(); });
    bNaviView->addSubview(m_searchBtn);
    m_searchBtn->anchors().right(parent().right()).centerY(of(bTitleLab).centerY()).width(w(120)).height(w(120));
    setMainView();
}

void JOVInformationVC::setMainView()
{
    const std::vector<std::string> titles { "活动", "公告", "资讯", "攻略" };
    const Rect screen = JOVDeviceFacts::screenBounds();
    // The pages fill the pager, the content area under the bar: on a home-indicator device that ends
    // 30 points above the screen's bottom, and a page as tall as the screen less the bar would hide
    // its last row under the pager's bottom edge.
    const double pageHeight = screen.height() - JOVBaseBar::height() - JOVBaseBar::pageBottomInset();

    scrollView = View::make<ScrollView>();
    scrollView->setBackgroundColor(hex("#ffffff"));
    scrollView->setBounces(false);
    scrollView->setPagingEnabled(true);
    scrollView->setShowsHorizontalScrollIndicator(false);
    scrollView->setShowsVerticalScrollIndicator(false);
    scrollView->onDidEndDecelerating = [this](ScrollView&) { scrollViewDidEndDecelerating(); };
    bContentView->addSubview(scrollView);
    scrollView->anchors().edges(parent());
    scrollView->setContentSize({ screen.width() * static_cast<double>(titles.size()), pageHeight });

    auto strip = JOVBarTitleButtons::make(*bNaviView, bTitleLab, titles, firstTitleTag, 170);
    m_titleButtons = std::move(strip.buttons);
    lineMutArr = std::move(strip.lines);
    for (const auto& button : m_titleButtons) {
        std::weak_ptr<Button> weak = button;
        button->addAction([this, weak] {
            if (auto tapped = weak.lock())
                clickTitleTypeBtn(*tapped);
        });
    }
    selectBtn = m_titleButtons.front();
    JOVBarTitleButtons::showChosen(*selectBtn, *lineMutArr.front());

    // Each page asks for its first articles as it is made: four requests, in tab order.
    for (std::size_t index = 0; index < titles.size(); ++index) {
        const Rect frame { screen.width() * static_cast<double>(index), 0, screen.width(), pageHeight };
        std::shared_ptr<InformationListView> page;
        if (index == 0)
            page = JOVActivityListsView::initWithFrame(frame);
        else
            page = JOVArticleListsView::initWithFrame(frame, std::to_string(index));
        scrollView->addSubview(page);
        m_pages.push_back(page);
    }
}

void JOVInformationVC::clickSearchBtn()
{
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<JOVSearchBaseVC>(), true);
}

void JOVInformationVC::clickTitleTypeBtn(Button& button)
{
    clickTopTitleExchange(button);
}

void JOVInformationVC::clickTopTitleExchange(Button& button)
{
    if (!JOVBarTitleButtons::moveChoice(selectBtn, button, lineMutArr, firstTitleTag))
        return;
    const double width = JOVDeviceFacts::screenBounds().width();
    scrollView->setContentOffset({ width * (button.tag() - firstTitleTag), scrollView->contentOffset().y }, false);
}

void JOVInformationVC::scrollViewDidEndDecelerating()
{
    // The tab is taken from the centre's own list: a search by tag over the whole view tree could
    // meet a list's row that carries the same tag.
    const double width = JOVDeviceFacts::screenBounds().width();
    const auto index = static_cast<long>(std::trunc(scrollView->contentOffset().x / width));
    if (index >= 0 && static_cast<std::size_t>(index) < m_titleButtons.size())
        clickTopTitleExchange(*m_titleButtons[static_cast<std::size_t>(index)]);
}
