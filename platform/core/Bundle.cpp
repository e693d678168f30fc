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
    if (--m_bundle.m_readings > 0)
        return;
    m_bundle.m_infoLookedAt = false;
    m_bundle.m_foldersLookedAt.clear();
}

Bundle& Bundle::current()
{
    return *Environment::current().bundle;
}

const nlohmann::ordered_json& Bundle::infoDictionary() const
{
    if (m_readings > 0 && m_infoLookedAt)
        return m_settings;
    m_infoLookedAt = m_readings > 0;
    const auto& file = m_infoPath;
    if (!m_infoFile.refresh(file, [&] { return FileIO::read(file); }))
        return m_settings;
    m_settings = nlohmann::ordered_json::object();
    if (const auto& text = m_infoFile.contents()) {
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
    const auto value = objectForInfoDictionaryKey(key);
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number())
        return value.dump();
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
    if (m_readings > 0 && !m_foldersLookedAt.insert(folder).second)
        return kept.contents();
    const auto path = m_root / folder;
    kept.refresh(path, [&] {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(path, error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    });
    return kept.contents();
}

} // namespace platform::core
