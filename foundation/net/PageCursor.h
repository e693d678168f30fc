#pragma once

#include "foundation/net/NewestRequest.h"

#include <optional>
#include <string>

// Where a list that the server hands out page by page stands: which page to ask for next, and
// whether a reply that comes back is still to be shown. Pages count from 1; the reply to page 1
// replaces the list and every later page is appended, by the page that its request asked for.
//
// - first() starts the list over: replies to anything asked before it are dropped from then on.
// - next() asks for the page after the last one shown, unless that page is on its way (asked, and
//   its reply not in yet): pulls repeated before the reply ask nothing more, one request a page.
// - Every reply is told with answered(), whatever it says; the page is then no longer on its way. A
//   failed reply is not taken, so the next pull asks for the same page again; an empty page is
//   taken and moves the cursor on.
//
// Main thread only.
class PageCursor {
public:
    struct Request {
        int page { 1 };
        NewestRequest::Ticket generation { 0 };

        // The page as the server wants it: decimal text.
        std::string pageText() const { return std::to_string(page); }
        bool replacesList() const { return page == 1; }
    };

    Request first();
    // Nothing while the page after the last one shown is on its way.
    std::optional<Request> next();
    // The reply to `request` is in, whatever it says.
    void answered(const Request& request);

    // Whether the successful reply to `request` is to be shown. Taking it makes its page the last one
    // shown; a reply to a request that first() has since superseded, or to a page already shown, is
    // not taken.
    bool take(const Request& request);

    // Whether first() has not superseded `request` yet.
    bool isCurrent(const Request& request) const { return m_starts.isNewest(request.generation); }
    // The last page shown since the list started over; 0 before its first page came.
    int shownPage() const { return m_shown; }

private:
    NewestRequest m_starts;
    NewestRequest::Ticket m_generation { m_starts.issue() };
    int m_shown { 0 };
    // The page of this generation asked for and not answered yet; 0 when none is.
    int m_onItsWay { 0 };
};
