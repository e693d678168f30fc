#include "video/QHDanmuManager.h"

#include <algorithm>

std::shared_ptr<QHDanmuManager> QHDanmuManager::initWithFrame(platform::ui::Rect frame, const nlohmann::json& infos,
    platform::ui::View& inView, unsigned durationTime)
{
    auto manager = std::make_shared<QHDanmuManager>();
    manager->m_frame = frame;
    manager->resetDanmuInfos(infos);
    manager->m_superView = inView.weak_from_this();
    manager->m_durationTime = std::max(1u, durationTime);
    return manager;
}

void QHDanmuManager::initStart()
{
    if (m_state == State::ready || m_state == State::stopped)
        rebuild();
}

void QHDanmuManager::resetDanmuInfos(const nlohmann::json& infos)
{
    m_infos = infos.is_array() ? infos : nlohmann::json::array();
}

void QHDanmuManager::restart()
{
    rebuild();
    m_state = State::running;
}

void QHDanmuManager::rollDanmu(double time)
{
    if (m_state == State::stopped)
        return;
    m_state = State::running;
    m_lastRolledTime = time;
}

void QHDanmuManager::rebuild()
{
    // The previous video's comments go with their container.
    if (m_danmuView)
        m_danmuView->removeFromSuperview();
    m_danmuView = platform::ui::View::make(m_frame);
    m_danmuView->setClipsToBounds(true);
    m_danmuView->setUserInteractionEnabled(false);
    if (auto host = m_superView.lock())
        host->addSubview(m_danmuView);
    m_lastRolledTime.reset();
    m_state = State::ready;
}
