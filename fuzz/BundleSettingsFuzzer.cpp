// Any bytes as the bundle's settings.
#include "platform/core/Bundle.h"
#include "platform/core/FileIO.h"
#include "platform/testing/TemporaryFolder.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform::core;
    // Removed as the process ends.
    static const platform::testing::TemporaryFolder scratch("gamebox-fuzz-bundle");
    const auto& folder = scratch.path();
    FileIO::writeAtomically(folder / "Info.json", std::string(reinterpret_cast<const char*>(data), size));
    Bundle bundle(folder);
    for (const char* key : { "VAROBASEURL", "CFBundleIdentifier", "CFBundleShortVersionString", "CFBundleVersion", "CFBundleURLTypes" }) {
        (void)bundle.stringForInfoDictionaryKey(key);
        (void)bundle.objectForInfoDictionaryKey(key);
    }
    return 0;
}
