// Any address handed back to the app by the system or another app: its routing must hold.
#include "app/AppDelegate.h"
#include "fuzz/LastingEnvironment.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static auto* environment = &lastingEnvironment();
    static auto delegate = std::make_shared<AppDelegate>();
    environment->server().clearRequests();
    const std::string url(reinterpret_cast<const char*>(data), size);
    delegate->openURL(url, nlohmann::json::object());
    delegate->continueUserActivity(url);
    environment->pump();
    return 0;
}
