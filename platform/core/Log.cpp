#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace platform::core {

namespace {

std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

void writeToStandardError(Log::Level level, std::string_view message)
{
    static constexpr const char* names[] = { "debug", "info", "warning", "error" };
    std::fprintf(stderr, "[%s] %.*s\n", names[static_cast<int>(level)], static_cast<int>(message.size()), message.data());
}

Log::Sink& sink()
{
    static Log::Sink current = writeToStandardError;
    return current;
}

} // namespace

void Log::write(Level level, std::string_view message)
{
    std::lock_guard lock(sinkMutex());
    if (sink())
        sink()(level, message);
}

Log::Sink Log::setSink(Sink newSink)
{
    std::lock_guard lock(sinkMutex());
    auto previous = std::move(sink());
    sink() = std::move(newSink);
    return previous;
}

} // namespace platform::core
