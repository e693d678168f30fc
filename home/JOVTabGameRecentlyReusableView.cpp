#include "home/JOVTabGameRecentlyReusableView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/UILabelAttribute.h"
#include "home/GameNameStrip.h"
#include "platform/core/Device.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/Label.h"

using namespace platform::ui;
using namespace design;

JOVTabGameRecentlyReusableView::JOVTabGameRecentlyReusableView()
{
    setBackgroundColor(Color::clear());
    auto title = View::make<Label>();
    labelText(*title, "最近在玩", hex("#333333"), whole(JOVToolClass::sizeWithPX(50)));
    contentView().addSubview(title);
    title->anchors().left(parent().left(), w(70)).right(parent().right(), -w(70)).top(parent().top()).height(h(44));

    const double screenWidth = platform::core::Device::current().profile().screenWidth;
    m_list = View::make<GameNameStrip>();
    m_list->setFrame({ w(48), h(50), screenWidth - 2 * w(48), h(220) });
    m_list->onTapIndex = [this](int index) {
        if (m_block)
            m_block(index);
    };
    contentView().addSubview(m_list);
}

void JOVTabGameRecentlyReusableView::setTabGameRecentlyReusableViewWithArr(const std::vector<JOVRecGameListsModel>& games)
{
    m_list->setGames(games, w(234));
}
