#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::core {

// The app bundle: a folder with Info.json (the settings, key order kept), images by name and
// sub-folders. Settings are read from disk at each use, so a change to the file is seen at once.
class Bundle {
public:
    explicit Bundle(std::filesystem::path root);

    static Bundle& current();

    const std::filesystem::path& root() const { return m_root; }

    nlohmann::ordered_json infoDictionary() const;
    // A setting given from outside the bundle (the host's command line): it wins over the file's
    // value for the life of this object.
    void overrideInfoDictionaryKey(const std::string& key, nlohmann::ordered_json value);
    // Null when absent.
    nlohmann::ordered_json objectForInfoDictionaryKey(const std::string& key) const;
    // Text settings as text, numbers as their decimal text; nothing otherwise.
    std::optional<std::string> stringForInfoDictionaryKey(const std::string& key) const;

    // The path of `name` (a relative path, extension included) when the file exists.
    std::optional<std::filesystem::path> pathForResource(const std::string& name) const;
    // The entries of a folder of the bundle, in byte order of their names; empty when there is none.
    std::vector<std::string> contentsOfFolder(const std::string& folder) const;

private:
    std::filesystem::path m_root;
    nlohmann::ordered_json m_overrides = nlohmann::ordered_json::object();
};

} // namespace platform::core
