#include "foundation/net/PageCursor.h"

PageCursor::Request PageCursor::first()
{
    m_generation = m_starts.issue();
    m_shown = 0;
    return { 1, m_generation };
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
