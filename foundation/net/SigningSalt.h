#pragma once

#include <string_view>

// The text that the app and the operator's server both append before hashing a request's values.
// The demo server includes this same header, so the two can never disagree.
inline constexpr std::string_view kRequestSigningSalt = "vqpmtzkrwd";
