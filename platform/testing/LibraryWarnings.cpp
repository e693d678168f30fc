/*
 * Collects what libraries log as warnings, criticals or errors in one list for the whole process,
 * behind a lock. The GLib writer adds to it and then passes every message on to the default
 * writer. The list only grows, so a test takes its length from watch as a mark and later asks
 * since for what came after.
 */
#include "platform/testing/LibraryWarnings.h"

#include <glib.h>

#include <mutex>
#include <string_view>

namespace platform::testing {

namespace {

std::mutex& keptLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<std::string>& kept()
{
    static std::vector<std::string> messages;
    return messages;
}

std::string_view fieldText(const GLogField& field)
{
    if (!field.value)
        return {};
    const auto* text = static_cast<const char*>(field.value);
    // A negative length is GLib's sign for text that ends with a null character; otherwise the
    // length counts the bytes.
    return field.length < 0 ? std::string_view(text) : std::string_view(text, static_cast<std::size_t>(field.length));
}

GLogWriterOutput keepWarnings(GLogLevelFlags level, const GLogField* fields, gsize fieldCount, gpointer data)
{
    // The level is a set of bits that can carry flags such as fatal beside the severity, so it is
    // masked, not compared.
    if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) {
        std::string_view domain = "GLib";
        std::string_view message;
        for (gsize i = 0; i < fieldCount; ++i) {
            const std::string_view key = fields[i].key;
            if (key == "GLIB_DOMAIN")
                domain = fieldText(fields[i]);
            else if (key == "MESSAGE")
                message = fieldText(fields[i]);
        }
        const std::lock_guard hold(keptLock());
        kept().push_back(std::string(domain) + ": " + std::string(message));
    }
    return g_log_writer_default(level, fields, fieldCount, data);
}

} // namespace

std::size_t LibraryWarnings::watch()
{
    // GLib takes one writer for the life of the process; the messages of the old-style logging calls
    // reach it too, through GLib's default handler.
    static std::once_flag installed;
    std::call_once(installed, [] { g_log_set_writer_func(keepWarnings, nullptr, nullptr); });
    const std::lock_guard hold(keptLock());
    return kept().size();
}

std::vector<std::string> LibraryWarnings::since(std::size_t mark)
{
    const std::lock_guard hold(keptLock());
    const auto& all = kept();
    // With five messages kept, a mark of 2 gives the last three, and a mark of 5 or more gives
    // none.
    return mark < all.size() ? std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(mark), all.end()) : std::vector<std::string>();
}

} // namespace platform::testing
