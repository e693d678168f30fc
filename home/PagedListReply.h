#pragma once

#include "foundation/net/PageCursor.h"

#include <nlohmann/json.hpp>

// How the open-server and ranking lists take a page's reply: a successful reply with a list in "data"
// is a page, shown when the cursor takes it; any other (a failed code, whatever its "data") is a
// failure, which empties the list when it answers the current first page and changes nothing on a
// later page, whose number stays (so the next pull asks for that page again).
namespace PagedListReply {

// The successful reply's list of entries, or null when it failed or has none.
const nlohmann::json* entries(const nlohmann::json& reply);

// Whether the reply to `request` is to be applied: replace the list when `request.replacesList()`,
// then append the entries (if any).
bool take(PageCursor& cursor, const PageCursor::Request& request, const nlohmann::json& reply);

} // namespace PagedListReply
