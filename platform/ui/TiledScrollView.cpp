#include "platform/ui/TiledScrollView.h"

namespace platform::ui {

void TiledScrollView::reloadData()
{
    if (m_tiling) {
        m_loaded = false;
        setNeedsLayout();
        return;
    }
    auto keep = weak_from_this().lock();
    loadAfresh();
    tile();
}

void TiledScrollView::loadAfresh()
{
    giveBackEverything();
    load();
    m_loaded = true;
}

void TiledScrollView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    if (!m_loaded)
        loadAfresh();
    else if (needsPlacing())
        placeContent();
    tile();
}

void TiledScrollView::tile()
{
    if (m_tiling || !m_loaded)
        return;
    m_tiling = true;
    auto keep = weak_from_this().lock();
    tileVisible(bounds());
    m_tiling = false;
}

} // namespace platform::ui
