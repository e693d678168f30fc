#pragma once

#include <openssl/evp.h>

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

namespace platform::sdk {

// What the slide-captcha service's own servers vouch for a solved challenge with: a validate value
// that only they and the operators registered with them can make (a digest of the challenge under
// the service's key), and the seccode built on it. The stand-in client hands these back as the
// service would, and an operator's server checks a request's values against the challenge they
// answer.
class SlideCaptchaService {
public:
    SlideCaptchaService() = delete;

    // 32 lower-case hex digits.
    static std::string validateFor(std::string_view challenge)
    {
        const std::string keyed = std::string(serviceKey) + std::string(challenge);
        std::array<unsigned char, EVP_MAX_MD_SIZE> digest {};
        unsigned int length = 0;
        EVP_Digest(keyed.data(), keyed.size(), digest.data(), &length, EVP_sha256(), nullptr);
        std::string hex;
        char pair[3];
        for (unsigned int i = 0; i < 16 && i < length; ++i) {
            std::snprintf(pair, sizeof pair, "%02x", digest[i]);
            hex += pair;
        }
        return hex;
    }
    static std::string seccodeFor(std::string_view challenge) { return validateFor(challenge) + "|slide"; }

private:
    static constexpr std::string_view serviceKey = "slide-captcha-demo-key:3f9a61c2";
};

} // namespace platform::sdk
