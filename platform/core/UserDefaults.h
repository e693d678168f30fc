#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform::core {

class RunLoop;

// Key-value settings that outlast the process: one JSON file, rewritten atomically (and flushed to
// disk) so nothing is lost in a crash. The registration domain supplies fallbacks that are never
// written.
//
// With a run loop, the changes of one turn of the loop are written together, once, before the turn
// ends (before the loop would wait): a launch that stores a dozen values pays for one write, and a
// change is on disk by the time anything else can happen. Without one, every change is written at
// once. A write that fails (a full disk, an I/O error) is not forgotten: what it should have written
// goes again with the next change, at the next synchronize and before the store ends, so that what
// the file holds never stays behind what was set. Main thread only.
class UserDefaults {
public:
    explicit UserDefaults(std::filesystem::path file, std::shared_ptr<RunLoop> runLoop = nullptr);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    static UserDefaults& current();

    // The value if it is text, or a number's decimal text; nothing for other kinds or absent keys.
    std::optional<std::string> stringForKey(const std::string& key) const;
    // Null when absent.
    nlohmann::json objectForKey(const std::string& key) const;
    bool hasKey(const std::string& key) const;

    void setString(const std::string& key, const std::string& value);
    void setObject(const std::string& key, nlohmann::json value);
    void removeObjectForKey(const std::string& key);

    void registerDefaults(const nlohmann::json& values);
    // Writes what is not written yet now, whatever the turn; true when the file on disk holds every
    // value.
    bool synchronize();

    // Makes every write fail, as a full disk or a failing one would; for tests.
    void setFailsWrites(bool fails) { m_failsWrites = fails; }

    const std::filesystem::path& file() const { return m_file; }

private:
    void load();
    void changed();
    bool write();

    std::filesystem::path m_file;
    std::shared_ptr<RunLoop> m_runLoop;
    std::uint64_t m_endOfTurnObserver { 0 };
    // Set values the file does not hold yet.
    bool m_unwritten { false };
    // The last write failed, and no change came since: the end of a turn does not try again at once,
    // which would only fail again each turn of the loop.
    bool m_retryAtNextChange { false };
    bool m_failsWrites { false };
    nlohmann::json m_values = nlohmann::json::object();
    nlohmann::json m_registered = nlohmann::json::object();
};

} // namespace platform::core
