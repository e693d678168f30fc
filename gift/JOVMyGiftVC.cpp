#include "gift/JOVMyGiftVC.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/UIButtonAttribute.h"
#include "gift/JOVMyGiftListsView.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

using namespace platform::ui;
using platform::graphics::Font;
using namespace design;

void JOVMyGiftVC::viewDidLoad()
{
    JOVBaseViewController::viewDidLoad();
    setMainView();
}

void JOVMyGiftVC::setMainView()
{
    const char* titles[] = { "已领取", "已过期" };
    constexpr int pageCount = 2;
    const Rect screen = JOVDeviceFacts::screenBounds();
    const bool homeIndicator = JOVDeviceFacts::isHomeIndicatorDevice();
    const double pageHeight = screen.height() - JOVDeviceFacts::statusBarAllowance() - h(130) - (homeIndicator ? 30 : 0);

    scrollView = View::make<ScrollView>();
    scrollView->setBackgroundColor(hex("#ffffff"));
    scrollView->setBounces(false);
    scrollView->setPagingEnabled(true);
    scrollView->setShowsHorizontalScrollIndicator(false);
    scrollView->setShowsVerticalScrollIndicator(false);
    scrollView->setScrollEnabled(false);
    scrollView->onDidEndDecelerating = [this](ScrollView&) { scrollViewDidEndDecelerating(); };
    bContentView->addSubview(scrollView);
    scrollView->anchors().edges(parent());
    scrollView->setContentSize({ screen.width() * pageCount, pageHeight });

    // Side by side, 80 design pixels apart, centred in the bar.
    const double titleWidth = (screen.width() - 2 * w(300) - w(80) * (pageCount - 1)) / pageCount;
    for (int i = 0; i < pageCount; ++i) {
        auto button = View::make<Button>();
        buttonTitle(*button, titles[i], whole(JOVToolClass::sizeWithPX(48)), hex("#999999"), hex("#2089FE"));
        button->setTag(firstTitleTag + i);
        std::weak_ptr<Button> weak = button;
        button->addAction([this, weak] {
            if (auto tapped = weak.lock())
                clickTitleTypeBtn(*tapped);
        });
        bNaviView->addSubview(button);
        button->anchors()
            .left(parent().left(), w(300) + (w(80) + titleWidth) * i)
            .top(of(bTitleLab).top())
            .bottom(of(bTitleLab).bottom())
            .width(titleWidth);
        m_titleButtons.push_back(button);

        auto line = View::make();
        line->setTag(i);
        line->setBackgroundColor(Color::clear());
        bNaviView->addSubview(line);
        line->anchors()
            .centerX(of(button).centerX())
            .bottom(of(button).bottom())
            .width(button->sizeThatFits({}).width + w(30))
            .height(h(6));
        lineMutArr.push_back(line);
    }

    selectBtn = m_titleButtons.front();
    selectBtn->setSelected(true);
    selectBtn->setTitleFont(Font::named("Helvetica-Bold", JOVToolClass::sizeWithPX(48)));
    lineMutArr.front()->setBackgroundColor(hex("#2089FE"));

    for (int i = 0; i < pageCount; ++i) {
        auto page = JOVMyGiftListsView::initWithFrame({ screen.width() * i, 0, screen.width(), pageHeight }, i == 0);
        scrollView->addSubview(page);
        m_pages.push_back(page);
    }
}

void JOVMyGiftVC::clickTitleTypeBtn(Button& button)
{
    clickTopTitleExchange(button);
}

void JOVMyGiftVC::clickTopTitleExchange(Button& button)
{
    if (&button == selectBtn.get())
        return;
    if (selectBtn) {
        selectBtn->setSelected(false);
        selectBtn->setTitleFont(Font::named("PingFang-SC-Regular", JOVToolClass::sizeWithPX(48)));
    }
    selectBtn = std::static_pointer_cast<Button>(button.shared_from_this());
    button.setSelected(true);
    button.setTitleFont(Font::named("Helvetica-Bold", JOVToolClass::sizeWithPX(48)));
    for (auto& line : lineMutArr)
        line->setBackgroundColor(line->tag() + firstTitleTag == button.tag() ? hex("#2089FE") : Color::clear());
    const double width = JOVDeviceFacts::screenBounds().width();
    scrollView->setContentOffset({ width * (button.tag() - firstTitleTag), scrollView->contentOffset().y }, false);
}

void JOVMyGiftVC::scrollViewDidEndDecelerating()
{
    const double width = JOVDeviceFacts::screenBounds().width();
    const int tag = static_cast<int>(scrollView->contentOffset().x / width) + firstTitleTag;
    if (auto* button = dynamic_cast<Button*>(view()->viewWithTag(tag)))
        clickTopTitleExchange(*button);
}
