#include "platform/core/UserDefaults.h"

#include "platform/core/Environment.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SafeJson.h"

namespace platform::core {

UserDefaults::UserDefaults(std::filesystem::path file, std::shared_ptr<RunLoop> runLoop)
    : m_file(std::move(file))
    , m_runLoop(std::move(runLoop))
{
    load();
    if (m_runLoop) {
        m_endOfTurnObserver = m_runLoop->addIdleObserver([this] {
            if (!m_retryAtNextChange)
                synchronize();
        });
    }
}

UserDefaults::~UserDefaults()
{
    if (m_runLoop)
        m_runLoop->removeIdleObserver(m_endOfTurnObserver);
    synchronize();
}

UserDefaults& UserDefaults::current()
{
    return *Environment::current().defaults;
}

void UserDefaults::load()
{
    auto contents = FileIO::read(m_file);
    if (!contents)
        return;
    auto parsed = SafeJson::parse(*contents);
    if (!parsed || !parsed->is_object()) {
        // Kept aside rather than written over, and never read again: a file that cannot be read
        // would otherwise stop every launch the same way.
        Log::error("settings file " + m_file.string() + " is damaged; starting with empty settings, the file kept as .damaged");
        FileIO::setAside(m_file);
        return;
    }
    m_values = std::move(*parsed);
}

nlohmann::json UserDefaults::objectForKey(const std::string& key) const
{
    if (auto found = m_values.find(key); found != m_values.end())
        return *found;
    if (auto found = m_registered.find(key); found != m_registered.end())
        return *found;
    return nullptr;
}

bool UserDefaults::hasKey(const std::string& key) const
{
    return !objectForKey(key).is_null();
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const
{
    const auto value = objectForKey(key);
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number())
        return value.dump();
    return std::nullopt;
}

void UserDefaults::setString(const std::string& key, const std::string& value)
{
    setObject(key, value);
}

void UserDefaults::setObject(const std::string& key, nlohmann::json value)
{
    if (value.is_null()) {
        removeObjectForKey(key);
        return;
    }
    // Every value must survive being written and read back; one that could not is not taken.
    if (SafeJson::nesting(value) >= SafeJson::maximumNesting) {
        Log::error("setting " + key + " not stored: its value nests too deep");
        return;
    }
    m_values[key] = std::move(value);
    changed();
}

void UserDefaults::removeObjectForKey(const std::string& key)
{
    if (m_values.erase(key) > 0)
        changed();
}

void UserDefaults::changed()
{
    m_unwritten = true;
    m_retryAtNextChange = false;
    if (!m_runLoop)
        synchronize();
}

void UserDefaults::registerDefaults(const nlohmann::json& values)
{
    if (!values.is_object())
        return;
    for (const auto& [key, value] : values.items())
        m_registered[key] = value;
}

bool UserDefaults::synchronize()
{
    if (!m_unwritten)
        return true;
    const bool written = write();
    m_unwritten = !written;
    m_retryAtNextChange = !written;
    if (!written)
        Log::error("settings file " + m_file.string() + " could not be written; it is tried again with the next change");
    return written;
}

bool UserDefaults::write()
{
    if (m_failsWrites)
        return false;
    // Bytes that are not valid UTF-8 are written as U+FFFD rather than failing the whole write.
    const auto text = SafeJson::write(m_values, 2);
    return text && FileIO::writeAtomically(m_file, *text);
}

} // namespace platform::core
