#include "foundation/net/OneRequestPerItem.h"

bool OneRequestPerItem::isOut(const std::string& item) const
{
    const auto found = m_items.find(item);
    return found != m_items.end() && found->second.isOut();
}

bool OneRequestPerItem::post(const std::string& item, const std::string& path, const RequestParameters& parameters,
    RequestResultBlock block, RequestDroppedBlock dropped)
{
    return action(item).post(path, parameters, std::move(block), std::move(dropped));
}

std::function<void()> OneRequestPerItem::hold(const std::string& item)
{
    return action(item).hold();
}

OneRequestAtATime& OneRequestPerItem::action(const std::string& item)
{
    // Answered items need no place any more: a long list tapped row by row keeps only what is out.
    std::erase_if(m_items, [&](const auto& entry) { return entry.first != item && !entry.second.isOut(); });
    return m_items[item];
}
