#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace platform::core {

// Shared libraries opened while the program runs, for code whose libraries cost memory and start-up
// time that a run may never need: nothing of a module is mapped before it is first opened.
//
// A module finds the platform's own functions in the program that opens it, so that program exports
// them (one copy of each, and of the installed environment). A module stays loaded until the process
// ends: the libraries behind it (a toolkit, a media framework) register themselves process-wide and
// cannot be unloaded safely.
class SharedModule {
public:
    // Opens the module at `path` and calls `entry`, a function it exports with C linkage that makes a
    // new T for the caller to own; null, with the reason in `error`, when the module cannot be opened
    // or has no such function.
    template<typename T>
    static std::unique_ptr<T> make(const std::filesystem::path& path, const std::string& entry, std::string& error)
    {
        using Entry = T* ();
        auto* function = reinterpret_cast<Entry*>(find(path, entry, error));
        return std::unique_ptr<T>(function ? function() : nullptr);
    }

    // Where a module named `fileName` lies beside the running program.
    static std::filesystem::path besideProgram(const std::string& fileName);

private:
    // The address of `entry` in the module at `path`, which is opened (once) for the process's life.
    static void* find(const std::filesystem::path& path, const std::string& entry, std::string& error);
};

} // namespace platform::core
