// Any text read as an address, as a page's engine reads it: the address written back reads as
// itself, so that what the app checks and what it loads or hands on are one address.
#include "platform/net/Url.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using platform::net::Url;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = Url::parse(text);
    if (!read)
        return 0;
    const auto again = Url::parse(read->href);
    if (!again || again->href != read->href || again->scheme != read->scheme || again->host != read->host
        || again->port != read->port || again->path != read->path || again->query != read->query
        || again->fragment != read->fragment || Url::origin(read->href) != Url::origin(text))
        std::abort();
    return 0;
}
