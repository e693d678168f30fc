#include "platform/core/Bundle.h"

#include "platform/core/Environment.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/core/PropertyList.h"
#include "platform/core/SafeJson.h"

#include <algorithm>

namespace platform::core {

Bundle::Bundle(std::filesystem::path root)
    : m_root(std::move(root))
    , m_infoPath(m_root / "Info.json")
{
}

Bundle::OneReading::OneReading(const Bundle& bundle)
    : m_bundle(bundle)
{
    ++m_bundle.m_readings;
}

Bundle::OneReading::~OneReading()
{
    if (--m_bundle.m_readings == 0)
        m_bundle.m_lookedForChanges = false;
}

Bundle& Bundle::current()
{
    return *Environment::current().bundle;
}

std::uint64_t Bundle::changesNoticed() const
{
    if (m_readings > 0 && m_lookedForChanges)
        return m_changesNoticed;
    m_lookedForChanges = m_readings > 0;
    if (m_folderChanges.changedSinceLastLook())
        ++m_changesNoticed;
    return m_changesNoticed;
}

const nlohmann::ordered_json& Bundle::infoDictionary() const
{
    const auto changes = changesNoticed();
    if (m_infoFile.changes == changes)
        return m_settings;
    m_infoFile.changes = changes;
    // Watched before it is read: a change from then on is noticed by a later look.
    m_folderChanges.watch(m_root);
    const auto& file = m_infoPath;
    if (!m_infoFile.copy.refresh(file, [&] { return FileIO::read(file); }))
        return m_settings;
    m_settings = nlohmann::ordered_json::object();
    if (const auto& text = m_infoFile.copy.contents()) {
        auto parsed = SafeJson::parseOrdered(*text);
        if (parsed && parsed->is_object())
            m_settings = std::move(*parsed);
        else
            Log::error("bundle settings " + file.string() + " are damaged");
    }
    for (const auto& [key, value] : m_overrides.items())
        m_settings[key] = value;
    return m_settings;
}

void Bundle::overrideInfoDictionaryKey(const std::string& key, nlohmann::ordered_json value)
{
    m_settings[key] = value;
    m_overrides[key] = std::move(value);
}

nlohmann::ordered_json Bundle::objectForInfoDictionaryKey(const std::string& key) const
{
    const auto& info = infoDictionary();
    const auto found = info.find(key);
    return found == info.end() ? nlohmann::ordered_json(nullptr) : *found;
}

std::optional<std::string> Bundle::stringForInfoDictionaryKey(const std::string& key) const
{
    const auto& info = infoDictionary();
    const auto found = info.find(key);
    if (found == info.end())
        return std::nullopt;
    if (found->is_string())
        return found->get<std::string>();
    if (found->is_number())
        return found->dump();
    return std::nullopt;
}

std::optional<std::filesystem::path> Bundle::pathForResource(const std::string& name) const
{
    if (name.empty())
        return std::nullopt;
    const auto path = m_root / name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    return path;
}

std::optional<nlohmann::ordered_json> Bundle::propertyListForResource(const std::string& name) const
{
    const auto path = pathForResource(name);
    if (!path)
        return std::nullopt;
    return PropertyList::readFile(*path);
}

std::vector<std::string> Bundle::contentsOfFolder(const std::string& folder) const
{
    auto& kept = m_folders[folder];
    const auto changes = changesNoticed();
    if (kept.changes == changes)
        return kept.copy.contents();
    kept.changes = changes;
    const auto path = m_root / folder;
    m_folderChanges.watch(path);
    kept.copy.refresh(path, [&] {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(path, error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    });
    return kept.copy.contents();
}

} // namespace platform::core
