/*
 * Tells a usable page from a failed one before the cursor is asked, so that a failure never goes
 * through cursor.take.
 */
#include "home/PagedListReply.h"

#include "foundation/net/ResponseEnvelope.h"

namespace PagedListReply {

const nlohmann::json* entries(const nlohmann::json& reply)
{
    const auto& data = ResponseEnvelope::successData(reply);
    // An empty array still counts as a page.
    return data.is_array() ? &data : nullptr;
}

bool take(PageCursor& cursor, const PageCursor::Request& request, const nlohmann::json& reply)
{
    if (entries(reply))
        return cursor.take(request);
    return request.replacesList() && cursor.isCurrent(request);
}

} // namespace PagedListReply
