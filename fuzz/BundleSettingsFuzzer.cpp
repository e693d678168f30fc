// Any bytes as the bundle's settings.
#include "platform/core/Bundle.h"
#include "platform/core/FileIO.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform::core;
    static const std::filesystem::path folder = [] {
        auto pattern = (std::filesystem::temp_directory_path() / "gamebox-fuzz-bundle-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return std::filesystem::path(pattern);
    }();
    FileIO::writeAtomically(folder / "Info.json", std::string(reinterpret_cast<const char*>(data), size));
    Bundle bundle(folder);
    for (const char* key : { "VAROBASEURL", "CFBundleIdentifier", "CFBundleShortVersionString", "CFBundleVersion", "CFBundleURLTypes" }) {
        (void)bundle.stringForInfoDictionaryKey(key);
        (void)bundle.objectForInfoDictionaryKey(key);
    }
    return 0;
}
