#pragma once

#include "foundation/net/PageCursor.h"

#include <nlohmann/json.hpp>

// How the open-server and ranking lists take a page's reply, whatever its code: a reply with a list
// in "data" is a page, shown when the cursor takes it; one without is a failure, which empties the
// list when it answers the current first page and changes nothing on a later page (so the next pull
// asks for that page again).
namespace PagedListReply {

// The reply's list of entries, or null when it has none.
const nlohmann::json* entries(const nlohmann::json& reply);

// Whether the reply to `request` is to be applied: replace the list when `request.replacesList()`,
// then append the entries (if any).
bool take(PageCursor& cursor, const PageCursor::Request& request, const nlohmann::json& reply);

} // namespace PagedListReply
