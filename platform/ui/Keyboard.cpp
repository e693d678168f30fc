#include "platform/ui/Keyboard.h"

#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

// The height of the letter keys; a home-indicator device adds its own bottom inset.
constexpr double keysHeight = 216;

nlohmann::json userInfo(graphics::Rect frame)
{
    return { { "frameEnd", { { "x", frame.x() }, { "y", frame.y() }, { "width", frame.width() }, { "height", frame.height() } } },
        { "duration", Keyboard::animationDuration } };
}

} // namespace

graphics::Rect Keyboard::frameIn(const Window& window)
{
    const double height = keysHeight + window.windowSafeAreaInsets().bottom;
    const auto bounds = window.bounds();
    return { 0, bounds.height() - height, bounds.width(), height };
}

void Keyboard::postWillShow(const Window& window, const View& input)
{
    core::NotificationCenter::current().post(willShowNotification, &input, userInfo(frameIn(window)));
}

void Keyboard::postWillHide(const Window& window, const View& input)
{
    auto frame = frameIn(window);
    frame.origin.y = window.bounds().height();
    core::NotificationCenter::current().post(willHideNotification, &input, userInfo(frame));
}

graphics::Rect Keyboard::endFrame(const core::Notification& notice)
{
    const auto& frame = notice.userInfo.value("frameEnd", nlohmann::json::object());
    if (!frame.is_object())
        return {};
    auto number = [&](const char* key) {
        const auto found = frame.find(key);
        return found != frame.end() && found->is_number() ? found->get<double>() : 0.0;
    };
    return { number("x"), number("y"), number("width"), number("height") };
}

double Keyboard::duration(const core::Notification& notice)
{
    const auto found = notice.userInfo.find("duration");
    return found != notice.userInfo.end() && found->is_number() ? found->get<double>() : 0.0;
}

} // namespace platform::ui
