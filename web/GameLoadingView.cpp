#include "web/GameLoadingView.h"

#include "platform/graphics/Image.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"

#include <algorithm>

using namespace platform::ui;

namespace {

constexpr double wheelSize = 28;
// A finger's target round the small chevron, clear of the screen's rounded corners.
constexpr double backSize = 44;
constexpr double backMargin = 8;

} // namespace

GameLoadingView::GameLoadingView(std::function<void()> back)
{
    setBackgroundColor(Color::black());
    m_wheel = View::make<ActivityIndicator>(Rect { 0, 0, wheelSize, wheelSize });
    m_wheel->setColor(Color::white());
    m_wheel->startAnimating();
    addSubview(m_wheel);
    m_back = View::make<Button>();
    m_back->setImage(platform::graphics::Image::named(backImageName));
    m_back->setAdjustsImageWhenHighlighted(false);
    m_back->setAccessibilityIdentifier("back");
    m_back->addAction([back = std::move(back)] {
        if (back)
            back();
    });
    addSubview(m_back);
}

void GameLoadingView::layoutSubviews()
{
    View::layoutSubviews();
    const auto area = bounds();
    m_wheel->setFrame({ area.midX() - wheelSize / 2, area.midY() - wheelSize / 2, wheelSize, wheelSize });
    // Inside the safe area where the screen has one (a landscape phone's notch lies at a side).
    const auto safe = safeAreaInsets();
    m_back->setFrame({ std::max(safe.left, 0.0) + backMargin, std::max(safe.top, 0.0) + backMargin, backSize, backSize });
}
