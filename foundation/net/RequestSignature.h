#pragma once

#include "foundation/net/RequestTypes.h"

#include <string>

// The "md5_sign" of a request: every value (never a key) joined in byte order of the keys, so "A"
// sorts before "_" before "a", then the salt that the server shares, hashed with MD5 as 32
// lower-case hexadecimal digits. An empty map signs the salt alone.
class RequestSignature {
public:
    RequestSignature() = delete;

    static constexpr char parameterName[] = "md5_sign";

    static std::string of(const RequestParameters& parameters);
    // The parameters with their signature added under "md5_sign". A "md5_sign" already there is no
    // value of the request: it is left out of the signature and replaced, as the server leaves it out
    // of its own check.
    static RequestParameters signedCopy(RequestParameters parameters);
};
