#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace platform::core {

// Key-value settings that outlast the process: one JSON file, rewritten atomically on every change so
// nothing is lost in a crash. The registration domain supplies fallbacks that are never written.
// Main thread only.
class UserDefaults {
public:
    explicit UserDefaults(std::filesystem::path file);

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
    // Writes now; true when the file on disk holds every value.
    bool synchronize();

    const std::filesystem::path& file() const { return m_file; }

private:
    void load();

    std::filesystem::path m_file;
    nlohmann::json m_values = nlohmann::json::object();
    nlohmann::json m_registered = nlohmann::json::object();
};

} // namespace platform::core
