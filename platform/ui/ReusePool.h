#pragma once

#include "platform/ui/ReusableView.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

// The views a list keeps for reuse, by identifier, and the makers registered for identifiers.
class ReusePool {
public:
    using Factory = std::function<std::shared_ptr<ReusableView>()>;

    void registerFactory(const std::string& identifier, Factory factory);
    // A view that scrolled out (prepared for reuse), else a new one from the registered maker, else null.
    std::shared_ptr<ReusableView> dequeue(const std::string& identifier);
    // Takes a view out of its list and keeps it; a view without an identifier is let go.
    void enqueue(std::shared_ptr<ReusableView> view);

private:
    std::map<std::string, Factory> m_factories;
    std::map<std::string, std::vector<std::shared_ptr<ReusableView>>> m_pooled;
};

} // namespace platform::ui
