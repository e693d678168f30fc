#pragma once

#include <map>
#include <string>

namespace platform::web {

// What a web view is asked to load: an address and the header fields to send with it.
struct URLRequest {
    std::string url;
    std::map<std::string, std::string> headers;

    // The scheme in lower case ("https", "tel"), or "" when the text has none.
    std::string scheme() const;
    // A web view loads only an address with a scheme and no blanks or control characters, as an
    // engine refuses text that does not make an address.
    bool hasLoadableURL() const;
    // Whether an engine shows what the address leads to (http, https, about): an allowed navigation
    // to any other scheme loads nothing and leaves the page as it was.
    bool opensInWebEngine() const;

    bool operator==(const URLRequest&) const = default;
};

} // namespace platform::web
