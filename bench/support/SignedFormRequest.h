#pragma once

#include "server/ApiSignature.h"
#include "server/DemoReplies.h"

#include <string>

// A whole HTTP request of the API as the app sends it: the fields as a form signed with the shared
// salt, posted to /app/<path>.
inline std::string signedFormRequest(const std::string& path, demo::Fields fields)
{
    fields.emplace("md5_sign", demo::ApiSignature::expected(fields));
    std::string body;
    for (const auto& [name, value] : fields)
        body += (body.empty() ? "" : "&") + name + "=" + value;
    return "POST /app/" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: "
        + std::to_string(body.size()) + "\r\n\r\n" + body;
}
