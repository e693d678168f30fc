#pragma once

#include "platform/graphics/Geometry.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

// The views a list shows now, by their place in the list (an index path, a section, a page slot).
// A list computes which places meet its visible rectangle and hands them to update(): views of places
// no longer wanted are given back (for reuse), places newly wanted get a view from the maker, and
// every shown view is moved to its place's rectangle. A maker may answer null; the place then shows
// nothing until it leaves and comes back.
template<typename Key, typename V>
class ShownViews {
public:
    using Make = std::function<std::shared_ptr<V>(const Key&)>;
    using GiveBack = std::function<void(std::shared_ptr<V>)>;

    void update(const std::map<Key, graphics::Rect>& wanted, const GiveBack& giveBack, const Make& make)
    {
        std::erase_if(m_views, [&](auto& entry) {
            if (wanted.contains(entry.first))
                return false;
            if (entry.second)
                giveBack(std::move(entry.second));
            return true;
        });
        for (const auto& [key, rect] : wanted) {
            auto found = m_views.find(key);
            if (found == m_views.end())
                found = m_views.emplace(key, make(key)).first;
            if (found->second)
                found->second->setFrame(rect);
        }
    }

    void clear(const GiveBack& giveBack)
    {
        for (auto& [key, view] : m_views) {
            if (view)
                giveBack(std::move(view));
        }
        m_views.clear();
    }

    V* at(const Key& key) const
    {
        auto found = m_views.find(key);
        return found == m_views.end() ? nullptr : found->second.get();
    }

    // In the order of their places.
    std::vector<V*> views() const
    {
        std::vector<V*> views;
        for (const auto& [key, view] : m_views) {
            if (view)
                views.push_back(view.get());
        }
        return views;
    }

    std::vector<Key> keys() const
    {
        std::vector<Key> keys;
        for (const auto& [key, view] : m_views) {
            if (view)
                keys.push_back(key);
        }
        return keys;
    }

    std::optional<Key> keyOf(const V& view) const
    {
        for (const auto& [key, shown] : m_views) {
            if (shown.get() == &view)
                return key;
        }
        return std::nullopt;
    }

private:
    std::map<Key, std::shared_ptr<V>> m_views;
};

} // namespace platform::ui
