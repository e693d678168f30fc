#include "server/ApiSignature.h"

#include "foundation/net/SigningSalt.h"

#include <openssl/evp.h>

#include <array>
#include <cstdio>

namespace demo {

namespace {

std::string md5Hex(const std::string& text)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest {};
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr);
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

} // namespace

std::string ApiSignature::expected(const std::multimap<std::string, std::string>& fields)
{
    std::string joined;
    for (const auto& [key, value] : fields) {
        if (key != "md5_sign")
            joined += value;
    }
    joined += kRequestSigningSalt;
    return md5Hex(joined);
}

bool ApiSignature::isValid(const std::multimap<std::string, std::string>& fields)
{
    const auto sign = fields.find("md5_sign");
    return sign != fields.end() && sign->second == expected(fields);
}

} // namespace demo
