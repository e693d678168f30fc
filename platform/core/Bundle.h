#pragma once

#include "platform/core/FolderChanges.h"
#include "platform/core/KeptCopy.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::core {

// The app bundle: a folder with Info.json (the settings, key order kept), images by name and
// sub-folders. A bundle does not change while the app runs, so the settings are parsed once and
// folders listed once, and served from memory. Each use still asks the kernel's change notices
// whether anything in the bundle's folders changed, and only then looks at the files' stamps, so a
// bundle that is changed on disk all the same (a test's edit) is read afresh by the next use.
//
// Main thread only.
class Bundle {
public:
    explicit Bundle(std::filesystem::path root);

    static Bundle& current();

    // While one lives, the bundle is looked at for changes once: the first read of the settings, or
    // of a folder's listing, brings it up to date, and later reads serve what it found. One use that
    // reads several settings (a request's parameters) so sees one version of them, at the cost of one
    // look. Nested ones last as long as the outermost.
    class OneReading {
    public:
        explicit OneReading(const Bundle& bundle);
        ~OneReading();
        OneReading(const OneReading&) = delete;
        OneReading& operator=(const OneReading&) = delete;

    private:
        const Bundle& m_bundle;
    };

    const std::filesystem::path& root() const { return m_root; }

    // The settings, with the overrides in. Valid until the next call that reads a setting.
    const nlohmann::ordered_json& infoDictionary() const;
    // A setting given from outside the bundle (the host's command line): it wins over the file's
    // value for the life of this object.
    void overrideInfoDictionaryKey(const std::string& key, nlohmann::ordered_json value);
    // Null when absent.
    nlohmann::ordered_json objectForInfoDictionaryKey(const std::string& key) const;
    // Text settings as text, numbers as their decimal text; nothing otherwise.
    std::optional<std::string> stringForInfoDictionaryKey(const std::string& key) const;

    // The path of `name` (a relative path, extension included) when the file exists.
    std::optional<std::filesystem::path> pathForResource(const std::string& name) const;
    // The XML property list `name` (extension included) as ordered JSON, keys in document order;
    // nothing when the file is missing or no well-formed property list. Read afresh at each call.
    std::optional<nlohmann::ordered_json> propertyListForResource(const std::string& name) const;
    // The entries of a folder of the bundle, in byte order of their names; empty when there is none.
    std::vector<std::string> contentsOfFolder(const std::string& folder) const;

private:
    // What was read of a file or folder, and at which count of changes.
    template<typename Contents>
    struct Kept {
        KeptCopy<Contents> copy;
        std::optional<std::uint64_t> changes;
    };

    // The count of changes noticed so far, looked at once per reading: a copy kept at an older count
    // may be out of date.
    std::uint64_t changesNoticed() const;

    std::filesystem::path m_root;
    std::filesystem::path m_infoPath;
    nlohmann::ordered_json m_overrides = nlohmann::ordered_json::object();
    mutable FolderChanges m_folderChanges;
    mutable std::uint64_t m_changesNoticed { 0 };
    mutable Kept<std::optional<std::string>> m_infoFile;
    mutable nlohmann::ordered_json m_settings = nlohmann::ordered_json::object();
    mutable std::map<std::string, Kept<std::vector<std::string>>> m_folders;
    // The readings under way, and whether they have looked for changes.
    mutable int m_readings { 0 };
    mutable bool m_lookedForChanges { false };
};

} // namespace platform::core
