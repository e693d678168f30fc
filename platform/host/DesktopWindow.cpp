#include "platform/host/DesktopWindow.h"

#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/core/Pasteboard.h"
#include "platform/core/RunLoop.h"
#include "platform/graphics/Bitmap.h"
#include "platform/host/WindowDriver.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <utility>

namespace platform::host {

using graphics::Point;
using graphics::Size;

namespace {

// The desktop's clipboard as the app's pasteboard keeps it.
class DesktopClipboard final : public core::Pasteboard::SharedClipboard {
public:
    bool write(const std::string& text) override { return SDL_SetClipboardText(text.c_str()) == 0; }
    std::optional<std::string> read() const override
    {
        if (!SDL_HasClipboardText())
            return std::nullopt;
        char* text = SDL_GetClipboardText();
        if (!text)
            return std::nullopt;
        std::string copied = text;
        SDL_free(text);
        return copied;
    }
};

bool holds(Uint16 modifiers, SDL_Keymod which)
{
    return (modifiers & which) != 0;
}

} // namespace

double DesktopWindow::fittingScale(Size points, double most, Size room)
{
    const double fits = std::min(room.width / points.width, room.height / points.height);
    // A hair under a step, as the division may leave it, still counts as the step.
    const double stepped = std::floor(fits * scaleStepsPerPixel + 1e-6) / scaleStepsPerPixel;
    return std::min(most, stepped > 0 ? stepped : fits);
}

namespace {

std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The display that the environment names, in words: "the X display :0".
std::string displayNamed()
{
    const std::string x = environmentValue("DISPLAY");
    const std::string wayland = environmentValue("WAYLAND_DISPLAY");
    std::string named;
    if (!x.empty())
        named = "the X display " + x;
    if (!wayland.empty())
        named += (named.empty() ? "" : " or ") + std::string("the Wayland display ") + wayland;
    return named.empty() ? std::string("a display (neither DISPLAY nor WAYLAND_DISPLAY names one)") : named;
}

// SDL's drivers for the displays that the environment names, in SDL's own order. Without them SDL
// tries every driver it has: Wayland's complains of a missing XDG_RUNTIME_DIR where none runs, and
// the last resort draws offscreen, a window that nobody sees.
const char* driversForDisplay()
{
    const bool x = !environmentValue("DISPLAY").empty();
    const bool wayland = !environmentValue("WAYLAND_DISPLAY").empty();
    if (x && wayland)
        return "x11,wayland";
    return wayland ? "wayland" : "x11";
}

std::string scaleText(double scale)
{
    char text[16];
    std::snprintf(text, sizeof text, "%g", scale);
    return text;
}

} // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::open(core::RunLoop& runLoop, WindowDriver& driver, const std::string& title,
    std::optional<double> requestedScale, std::string& error)
{
    // A window of an app that waits for a person must not keep the screen saver away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The click that brings the window forward is a touch too, as a finger's would be.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // An input method's composition of any length comes whole.
    SDL_SetHint("SDL_IME_SUPPORT_EXTENDED_TEXT", "1");
    // SDL_VIDEODRIVER in the environment still chooses, when someone set it.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driversForDisplay());
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = "cannot open a window on " + displayNamed() + " (" + SDL_GetError() + ")";
        // The hints set above are SDL's to let go of.
        SDL_Quit();
        return nullptr;
    }

    const auto& device = core::Device::current().profile();
    const Size points { device.screenWidth, device.screenHeight };
    // Without a scale asked for, the device's own where the display has room for it.
    const double wanted = requestedScale.value_or(device.scale);
    std::unique_ptr<DesktopWindow> window(new DesktopWindow(runLoop, driver, title, wanted, requestedScale));
    window->m_points = points;
    // Hidden until it has the app's first frame to show, so the desktop never shows it empty; sized
    // to the display's room before that.
    window->m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        static_cast<int>(std::lround(points.width * wanted)), static_cast<int>(std::lround(points.height * wanted)), SDL_WINDOW_HIDDEN);
    if (window->m_window)
        window->m_renderer = SDL_CreateRenderer(window->m_window, -1, 0);
    if (!window->m_renderer) {
        error = "cannot open a window on " + displayNamed() + " (" + SDL_GetError() + ")";
        return nullptr;
    }
    window->keepInsideDisplay();
    SDL_StartTextInput();
    // The X server's own times of the pointer's events, for the speed of a fling.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    core::Pasteboard::current().setSharedClipboard(std::make_shared<DesktopClipboard>());
    return window;
}

DesktopWindow::DesktopWindow(core::RunLoop& runLoop, WindowDriver& driver, std::string title, double wantedScale, std::optional<double> requestedScale)
    : m_runLoop(runLoop)
    , m_driver(driver)
    , m_input(driver)
    , m_title(std::move(title))
    , m_wantedScale(wantedScale)
    , m_requestedScale(requestedScale)
    , m_scale(wantedScale)
{
}

void DesktopWindow::keepInsideDisplay()
{
    SDL_Rect usable {};
    const int display = SDL_GetWindowDisplayIndex(m_window);
    const bool knowsRoom = SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) == 0;
    // A display that does not tell its size gets the scale asked for, or one pixel a point.
    double scale = m_requestedScale.value_or(1);
    // The desktop's frame (a title bar) is known once the window is shown; none before.
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    const int roomWidth = usable.w - left - right;
    const int roomHeight = usable.h - top - bottom;
    if (knowsRoom && roomWidth > 0 && roomHeight > 0)
        scale = fittingScale(m_points, m_wantedScale, { static_cast<double>(roomWidth), static_cast<double>(roomHeight) });
    if (m_requestedScale && scale < *m_requestedScale && !std::exchange(m_saidScaleDoesNotFit, true)) {
        std::cerr << m_title << ": at --scale " << scaleText(*m_requestedScale) << " the window does not fit the display ("
                  << roomWidth << " x " << roomHeight << " pixels free); it takes " << scaleText(scale) << " pixels a point\n";
    }
    m_scale = scale;
    const int width = static_cast<int>(std::lround(m_points.width * m_scale));
    const int height = static_cast<int>(std::lround(m_points.height * m_scale));
    int shownWidth = 0;
    int shownHeight = 0;
    SDL_GetWindowSize(m_window, &shownWidth, &shownHeight);
    if (width == shownWidth && height == shownHeight)
        return;
    SDL_SetWindowSize(m_window, width, height);
    // Where the window would reach past the room at its place, it moves to the room's middle.
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(m_window, &x, &y);
    const bool inside = x - left >= usable.x && y - top >= usable.y && x + width + right <= usable.x + usable.w
        && y + height + bottom <= usable.y + usable.h;
    if (knowsRoom && !inside)
        SDL_SetWindowPosition(m_window, usable.x + left + (roomWidth - width) / 2, usable.y + top + (roomHeight - height) / 2);
}

DesktopWindow::~DesktopWindow()
{
    if (m_renderer)
        core::Pasteboard::current().setSharedClipboard(nullptr);
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_window)
        SDL_DestroyWindow(m_window);
    SDL_Quit();
}

bool DesktopWindow::runUntilOrEnded(const std::function<bool()>& condition, double seconds)
{
    core::SteadyClock realTime;
    const double giveUpAt = realTime.now() + seconds;
    // The host may have acted on the app since the last call (a tour's tap runs the loop itself).
    bool changed = true;
    for (;;) {
        changed = takeEvents() || changed;
        changed = m_runLoop.pump() > 0 || changed;
        // A moving view moves on every frame, whether or not any work ran.
        if (const auto key = m_driver.window(); key && key->hasAnimationsInTree())
            changed = true;
        if (changed)
            present();
        if (hasEnded())
            return false;
        if (condition())
            return true;
        const double remaining = giveUpAt - realTime.now();
        if (remaining <= 0)
            return false;
        // The run loop wakes for posted work and the events it serves (a web engine's); the
        // desktop's own are taken at least once a frame.
        m_runLoop.waitForWork(std::min({ remaining, m_runLoop.secondsToNextDeadline(), longestWaitSeconds }));
        // The status bar's clock moves on while the app is idle.
        changed = clockMinute() != m_minutePresented;
    }
}

bool DesktopWindow::takeEvents()
{
    bool changed = false;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        changed = handle(event) || changed;
    return changed;
}

Point DesktopWindow::desktopPointOf(Point point) const
{
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(m_window, &x, &y);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    const double across = width > 0 ? width / m_points.width : m_scale;
    const double down = height > 0 ? height / m_points.height : m_scale;
    return { x + point.x * across, y + point.y * down };
}

void DesktopWindow::noteServerTime(const SDL_Event& event)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    const SDL_SysWMmsg* message = event.syswm.msg;
    if (!message || message->subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& x = message->msg.x11.event;
    unsigned long millis = 0;
    switch (x.type) {
    case ButtonPress:
    case ButtonRelease:
        millis = x.xbutton.time;
        break;
    case MotionNotify:
        millis = x.xmotion.time;
        break;
    default:
        return;
    }
    // The server counts milliseconds in 32 bits and goes round; only the steps between count.
    if (m_lastServerMillis)
        m_serverSeconds += static_cast<std::uint32_t>(millis - *m_lastServerMillis) / 1000.0;
    m_lastServerMillis = millis;
#else
    (void)event;
#endif
}

double DesktopWindow::secondsOf(std::uint32_t sdlTimestamp) const
{
    return m_lastServerMillis ? m_serverSeconds : sdlTimestamp / 1000.0;
}

Point DesktopWindow::pointAt(int x, int y) const
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    if (width <= 0 || height <= 0)
        return { x / m_scale, y / m_scale };
    return { x * m_points.width / width, y * m_points.height / height };
}

bool DesktopWindow::handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        end(0);
        return false;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            end(0);
            return false;
        // A minimised window is an app in the background, as a phone's home button leaves it.
        case SDL_WINDOWEVENT_MINIMIZED:
            core::Application::current().enterBackground();
            return false;
        case SDL_WINDOWEVENT_RESTORED:
            core::Application::current().enterForeground();
            return true;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return true;
        default:
            return false;
        }
    case SDL_SYSWMEVENT:
        noteServerTime(event);
        return false;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT)
            m_input.press(pointAt(event.button.x, event.button.y), secondsOf(event.button.timestamp),
                holds(SDL_GetModState(), KMOD_SHIFT));
        return event.button.button == SDL_BUTTON_LEFT;
    case SDL_MOUSEMOTION:
        return (event.motion.state & SDL_BUTTON_LMASK) != 0
            && m_input.move(pointAt(event.motion.x, event.motion.y), secondsOf(event.motion.timestamp));
    case SDL_MOUSEBUTTONUP:
        // The mouse's back button goes back, as a browser's does.
        if (event.button.button == SDL_BUTTON_X1)
            return m_input.goBack();
        return event.button.button == SDL_BUTTON_LEFT
            && m_input.release(pointAt(event.button.x, event.button.y), secondsOf(event.button.timestamp), event.button.clicks);
    case SDL_MOUSEWHEEL: {
        const double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        return m_input.wheel(pointAt(x, y), flip * event.wheel.preciseX, flip * event.wheel.preciseY);
    }
    case SDL_TEXTINPUT:
        return m_input.typeText(event.text.text);
    case SDL_TEXTEDITING:
        return m_input.compose(event.edit.text, static_cast<std::size_t>(std::max(0, event.edit.start)));
#if SDL_VERSION_ATLEAST(2, 0, 22)
    case SDL_TEXTEDITING_EXT: {
        const bool changed = m_input.compose(event.editExt.text ? event.editExt.text : "", static_cast<std::size_t>(std::max(0, event.editExt.start)));
        SDL_free(event.editExt.text);
        return changed;
    }
#endif
    case SDL_KEYDOWN:
        return handleKey(event);
    default:
        return false;
    }
}

bool DesktopWindow::handleKey(const SDL_Event& event)
{
    const Uint16 modifiers = event.key.keysym.mod;
    const bool shift = holds(modifiers, KMOD_SHIFT);
    // The clipboard's keys with Control, or Command where the desktop has it.
    const bool command = holds(modifiers, KMOD_CTRL) || holds(modifiers, KMOD_GUI);
    const bool alt = holds(modifiers, KMOD_ALT);
    using Move = DesktopInput::CaretMove;
    switch (event.key.keysym.sym) {
    case SDLK_BACKSPACE:
        return m_input.deleteBackward();
    case SDLK_DELETE:
        return m_input.deleteForward();
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return m_input.pressReturn();
    case SDLK_ESCAPE:
        return m_input.escape();
    case SDLK_AC_BACK:
        return m_input.goBack();
    case SDLK_TAB:
        return m_input.focusNextField(shift);
    case SDLK_LEFT:
        return alt ? m_input.goBack() : m_input.moveCaret(Move::left, shift);
    case SDLK_RIGHT:
        return m_input.moveCaret(Move::right, shift);
    case SDLK_HOME:
        return m_input.moveCaret(Move::home, shift);
    case SDLK_END:
        return m_input.moveCaret(Move::end, shift);
    case SDLK_UP:
        return m_input.moveCaret(Move::up, shift);
    case SDLK_DOWN:
        return m_input.moveCaret(Move::down, shift);
    case SDLK_a:
        return command && m_input.selectAll();
    case SDLK_c:
        return command && m_input.copy();
    case SDLK_x:
        return command && m_input.cut();
    case SDLK_v:
        return command && m_input.paste();
    default:
        return false;
    }
}

void DesktopWindow::placeInputMethodWindow()
{
    const auto caret = m_input.caretRect();
    if (caret == m_inputMethodRect)
        return;
    m_inputMethodRect = caret;
    if (!caret)
        return;
    SDL_Rect rect { static_cast<int>(std::lround(caret->x() * m_scale)), static_cast<int>(std::lround(caret->y() * m_scale)),
        std::max(1, static_cast<int>(std::lround(caret->width() * m_scale))), static_cast<int>(std::lround(caret->height() * m_scale)) };
    SDL_SetTextInputRect(&rect);
}

void DesktopWindow::present()
{
    // Before the app has a window of its own there is nothing to show, not even black.
    const auto key = m_driver.window();
    if (!key)
        return;
    key->layoutPass();
    // A window that turned (a landscape screen) turns the desktop window with it, inside the display.
    if (key->frame().size != m_points) {
        m_points = key->frame().size;
        keepInsideDisplay();
    }
    const auto& bitmap = m_frames.drawFrame(*key, m_scale);
    if (!bitmap.isValid() || !showBitmap(bitmap))
        return;
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(m_renderer);
    if (SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr) != 0)
        return;
    if (!isShown())
        SDL_ShowWindow(m_window);
    SDL_RenderPresent(m_renderer);
    // Shown, the window has the desktop's frame, which needs room too: the next frame is drawn to fit.
    if (!std::exchange(m_framed, true))
        keepInsideDisplay();
    placeInputMethodWindow();
    ++m_framesPresented;
    m_minutePresented = clockMinute();
}

long long DesktopWindow::clockMinute() const
{
    return static_cast<long long>(std::floor(m_runLoop.clock().secondsSinceEpoch() / 60));
}

bool DesktopWindow::isShown() const
{
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_SHOWN) != 0;
}

bool DesktopWindow::showBitmap(const graphics::Bitmap& bitmap)
{
    const int width = bitmap.pixelWidth();
    const int height = bitmap.pixelHeight();
    if (!m_texture || width != m_textureWidth || height != m_textureHeight) {
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        // Cairo's pixels are native-endian ARGB words, as SDL's packed format is; premultiplied
        // colours copied without blending come out as the screen drawn over black.
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!m_texture)
            return false;
        SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
        m_textureWidth = width;
        m_textureHeight = height;
    }
    cairo_surface_t* surface = bitmap.surface();
    cairo_surface_flush(surface);
    return SDL_UpdateTexture(m_texture, nullptr, cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface)) == 0;
}

} // namespace platform::host
