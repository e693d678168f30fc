#pragma once

#include <map>
#include <string>

namespace demo {

// The server's side of request signing: the values in byte order of their keys, "md5_sign"
// itself left out, then the shared salt, hashed with MD5 as lower-case hex.
class ApiSignature {
public:
    static std::string expected(const std::multimap<std::string, std::string>& fields);
    static bool isValid(const std::multimap<std::string, std::string>& fields);
};

} // namespace demo
