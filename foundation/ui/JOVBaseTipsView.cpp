#include "foundation/ui/JOVBaseTipsView.h"

#include "foundation/ui/JOVDeviceFacts.h"
#include "foundation/ui/JOVToolClass.h"
#include "platform/core/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <algorithm>

using namespace platform::ui;
using platform::graphics::Font;

namespace {

constexpr double fontSize = 13;
constexpr double padding = 20;
constexpr double widthShare = 0.7;
constexpr double maximumHeight = 60;

} // namespace

JOVBaseTipsView::JOVBaseTipsView()
    : m_label(View::make<Label>())
{
    setFrame(JOVDeviceFacts::screenBounds());
    setBackgroundColor(Color::clear());
    // While it stands, the screen below does not react.
    setUserInteractionEnabled(true);
    addSubview(m_label);
}

std::shared_ptr<JOVBaseTipsView> JOVBaseTipsView::initWithTitle(const Text& title)
{
    auto toast = View::make<JOVBaseTipsView>();
    toast->setTitle(title);
    std::weak_ptr<JOVBaseTipsView> weak = toast;
    toast->m_closeTimer = platform::core::Timer::scheduled(lifetime, platform::core::Timer::Repeats::no, [weak] {
        if (auto self = weak.lock())
            self->closeTipsView();
    });
    return toast;
}

std::shared_ptr<JOVBaseTipsView> JOVBaseTipsView::showWithTitle(const Text& title)
{
    auto toast = initWithTitle(title);
    if (auto window = platform::core::Application::current().keyWindow())
        window->addSubview(toast);
    return toast;
}

void JOVBaseTipsView::setTitle(const Text& title)
{
    const std::string text = title.isEmpty() ? std::string(defaultTitle) : title.str();
    const Rect screen = frame();
    const Size measured = JOVToolClass::sizeWithString(text, Font::system(fontSize), { 0, 0 });
    const double width = std::min(measured.width + padding, screen.width() * widthShare);
    const double height = std::min(measured.height + padding, maximumHeight);

    m_label->setFrame({ (screen.width() - width) / 2, (screen.height() - height) / 2, width, height });
    m_label->setText(text);
    m_label->setFont(Font::system(fontSize));
    m_label->setTextColor(Color::white());
    m_label->setTextAlignment(platform::graphics::TextAlignment::center);
    m_label->setNumberOfLines(0);
    m_label->setBackgroundColor(Color::black(0.7));
    m_label->layer().cornerRadius = 4;
    m_label->setClipsToBounds(true);
}

void JOVBaseTipsView::closeTipsView()
{
    removeFromSuperview();
}
