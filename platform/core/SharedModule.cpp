#include "platform/core/SharedModule.h"

#include <dlfcn.h>

namespace platform::core {

void* SharedModule::find(const std::filesystem::path& path, const std::string& entry, std::string& error)
{
    // Every symbol is bound now, so that a module missing one fails here rather than in the middle
    // of its work. The handle is never closed.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = ::dlerror();
        error = reason ? reason : "cannot open " + path.string();
        return nullptr;
    }
    void* function = ::dlsym(handle, entry.c_str());
    if (!function)
        error = path.string() + " has no " + entry;
    return function;
}

std::filesystem::path SharedModule::besideProgram(const std::string& fileName)
{
    std::error_code failed;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed)
        return fileName;
    return program.parent_path() / fileName;
}

} // namespace platform::core
