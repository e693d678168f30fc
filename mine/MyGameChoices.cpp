#include "mine/MyGameChoices.h"

#include <algorithm>

void MyGameChoices::reset(const std::vector<std::size_t>& groupSizes)
{
    m_entries.clear();
    for (const auto size : groupSizes)
        m_entries.emplace_back(size);
}

void MyGameChoices::fillAll(const std::vector<std::vector<Text>>& recordIds, bool chosen)
{
    m_entries.clear();
    for (const auto& group : recordIds) {
        auto& entries = m_entries.emplace_back();
        for (const auto& recordId : group)
            entries.push_back(chosen ? recordId.str() : std::string());
    }
}

bool MyGameChoices::choose(std::size_t group, std::size_t item, const Text& recordId, bool chosen)
{
    if (group >= m_entries.size() || item >= m_entries[group].size())
        return false;
    m_entries[group][item] = chosen ? recordId.str() : std::string();
    return true;
}

bool MyGameChoices::isChosen(std::size_t group, std::size_t item, const Text& recordId) const
{
    if (group >= m_entries.size() || item >= m_entries[group].size())
        return false;
    const auto& entry = m_entries[group][item];
    return !entry.empty() && entry == recordId.str();
}

bool MyGameChoices::noneUnchosen() const
{
    return std::ranges::all_of(m_entries, [](const auto& group) {
        return std::ranges::none_of(group, [](const std::string& entry) { return entry.empty(); });
    });
}

std::string MyGameChoices::joinedIds() const
{
    std::string joined;
    for (const auto& group : m_entries) {
        for (const auto& entry : group) {
            if (entry.empty())
                continue;
            if (!joined.empty())
                joined += ",";
            joined += entry;
        }
    }
    return joined;
}
