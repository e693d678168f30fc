// Any text, read by the platform's JSON reader and by nlohmann's own parser: both refuse it, or both
// build the same value. A difference ends the run.
#include "platform/testing/JsonReaderAgreement.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using platform::testing::jsonReaderDisagreement;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (jsonReaderDisagreement<nlohmann::json>(text) || jsonReaderDisagreement<nlohmann::ordered_json>(text))
        std::abort();
    return 0;
}
