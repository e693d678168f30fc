#include "home/JOVTabGameRecH5ReusableView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "foundation/ui/UIViewAttribute.h"
#include "home/GameNameStrip.h"
#include "platform/core/Device.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

JOVTabGameRecH5ReusableView::JOVTabGameRecH5ReusableView()
{
    auto card = View::make();
    viewRadiusPT(*card, whole(w(30)), hex("#ffffff"), hex("#E8E8E8"));
    contentView().addSubview(card);
    card->anchors().left(parent().left(), w(30)).right(parent().right(), -w(30)).top(parent().top(), h(10)).bottom(parent().bottom(), -h(44));

    auto title = View::make<Label>();
    labelText(*title, "精品游戏推荐", hex("#222222"), whole(JOVToolClass::sizeWithPX(50)), "PingFang-SC-Bold");
    card->addSubview(title);
    title->anchors().left(parent().left(), w(30)).top(parent().top(), h(30)).width(w(500)).height(h(70));

    const double screenWidth = platform::core::Device::current().profile().screenWidth;
    const Rect listFrame { w(10), h(100), screenWidth - 3 * w(30) - w(10), h(400) };
    m_list = View::make<GameNameStrip>();
    m_list->setFrame(listFrame);
    m_list->onTapIndex = [this](int index) {
        if (m_block)
            m_block(index);
    };
    card->addSubview(m_list);

    m_emptyLab = View::make<Label>(listFrame);
    labelText(*m_emptyLab, emptyText, hex("#D2D2D2"), whole(JOVToolClass::sizeWithPX(42)));
    m_emptyLab->setTextAlignment(platform::graphics::TextAlignment::center);
    m_emptyLab->setHidden(true);
    card->addSubview(m_emptyLab);
}

void JOVTabGameRecH5ReusableView::setTabJOVTabGameRecH5ReusableViewWithArr(const std::vector<JOVRecGameListsModel>& games)
{
    m_emptyLab->setHidden(!games.empty());
    m_list->setHidden(games.empty());
    if (!games.empty())
        m_list->setGames(games, w(300));
}
