#include "platform/ui/ViewController.h"

#include "platform/core/Device.h"

namespace platform::ui {

ViewController::ViewController() = default;

ViewController::~ViewController()
{
    if (m_view)
        m_view->setViewController(nullptr);
}

const std::shared_ptr<View>& ViewController::view()
{
    if (!m_view) {
        loadView();
        if (!m_view)
            setView(View::make());
        viewDidLoad();
    }
    return m_view;
}

void ViewController::loadView()
{
    const auto& profile = core::Device::current().profile();
    setView(View::make(Rect { 0, 0, profile.screenWidth, profile.screenHeight }));
}

void ViewController::setView(std::shared_ptr<View> view)
{
    if (m_view)
        m_view->setViewController(nullptr);
    m_view = std::move(view);
    if (m_view)
        m_view->setViewController(this);
}

} // namespace platform::ui
