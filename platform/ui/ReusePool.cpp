#include "platform/ui/ReusePool.h"

namespace platform::ui {

void ReusePool::registerFactory(const std::string& identifier, Factory factory)
{
    m_factories[identifier] = std::move(factory);
}

std::shared_ptr<ReusableView> ReusePool::dequeue(const std::string& identifier)
{
    if (auto pooled = m_pooled.find(identifier); pooled != m_pooled.end() && !pooled->second.empty()) {
        auto view = std::move(pooled->second.back());
        pooled->second.pop_back();
        view->prepareForReuse();
        return view;
    }
    auto factory = m_factories.find(identifier);
    if (factory == m_factories.end() || !factory->second)
        return nullptr;
    auto view = factory->second();
    if (view && view->m_reuseIdentifier.empty())
        view->m_reuseIdentifier = identifier;
    return view;
}

void ReusePool::enqueue(std::shared_ptr<ReusableView> view)
{
    if (!view)
        return;
    view->removeFromSuperview();
    if (!view->reuseIdentifier().empty())
        m_pooled[view->reuseIdentifier()].push_back(std::move(view));
}

} // namespace platform::ui
