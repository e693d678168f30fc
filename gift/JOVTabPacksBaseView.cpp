#include "gift/JOVTabPacksBaseView.h"

#include "foundation/ui/DesignUnits.h"
#include "foundation/ui/JOVDeviceFacts.h"
#include "gift/GiftPackListView.h"
#include "platform/ui/Anchors.h"

#include <algorithm>

using namespace platform::ui;
using namespace design;

JOVTabPacksBaseView::JOVTabPacksBaseView(Rect frame)
    : JOVBaseView(frame)
    , m_login([this] { m_listView->reloadFromEmpty(); })
{
    setMainView();
}

void JOVTabPacksBaseView::setMainView()
{
    auto line = View::make();
    line->setBackgroundColor(hex("#EDEEEF"));
    addSubview(line);
    line->anchors().left(parent().left()).right(parent().right()).top(parent().top()).height(h(3));

    // The list's height counts no room for the game tab's title strip: held to the page, so that the
    // last pack does not end up under the tab bar.
    const double height = std::max(0.0, std::min(GiftPackListView::tableHeightUnderBars(), frame().height()) - h(3));
    // Both run only on taps in the list, which lies in this page.
    m_listView = GiftPackListView::make({ 0, h(3), JOVDeviceFacts::screenBounds().width(), height },
        { .navigation = [this] { return bNavPushVC(); }, .addLoginVC = [this] { addLoginVC(); } });
    addSubview(m_listView);
}

void JOVTabPacksBaseView::statusCenterUserInfoChange(const platform::core::Notification&)
{
    m_login.follow();
}
