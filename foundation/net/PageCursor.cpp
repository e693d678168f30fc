#include "foundation/net/PageCursor.h"

PageCursor::Request PageCursor::first()
{
    m_generation = m_starts.issue();
    m_shown = 0;
    m_onItsWay = 1;
    return { 1, m_generation };
}

std::optional<PageCursor::Request> PageCursor::next()
{
    const int page = m_shown + 1;
    if (m_onItsWay == page)
        return std::nullopt;
    m_onItsWay = page;
    return Request { page, m_generation };
}

void PageCursor::answered(const Request& request)
{
    if (isCurrent(request) && request.page == m_onItsWay)
        m_onItsWay = 0;
}

bool PageCursor::take(const Request& request)
{
    if (!isCurrent(request))
        return false;
    // A first page may come twice (asked again before it came); showing it twice replaces the list
    // twice, which does no harm. A later page is taken once, and only right after the page before it.
    if (!request.replacesList() && request.page != m_shown + 1)
        return false;
    m_shown = request.page;
    return true;
}
