// Any bytes in the settings and keychain files: the app must start over them, read them and write
// them back.
#include "platform/core/FileIO.h"
#include "platform/core/Keychain.h"
#include "platform/core/UserDefaults.h"
#include "platform/testing/TemporaryFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::filesystem::path& scratchFolder()
{
    // Removed as the process ends.
    static const platform::testing::TemporaryFolder folder("gamebox-fuzz-store");
    return folder.path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform::core;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto defaultsFile = scratchFolder() / "defaults.json";
    const auto keychainFile = scratchFolder() / "keychain.json";
    FileIO::writeAtomically(defaultsFile, bytes);
    FileIO::writeAtomically(keychainFile, bytes);
    {
        UserDefaults defaults(defaultsFile);
        (void)defaults.stringForKey("kRURAVOUserInfomationToken");
        (void)defaults.objectForKey("kRURAVOAccountLoginInfo");
        defaults.setString("written", bytes);
        defaults.synchronize();
    }
    {
        // What was written must read back.
        UserDefaults again(defaultsFile);
        if (!again.hasKey("written"))
            std::abort();
    }
    Keychain keychain(keychainFile);
    (void)keychain.load("service", "account");
    keychain.add("service", bytes, bytes);
    (void)keychain.load("service", bytes);
    keychain.remove("service", bytes);
    return 0;
}
