#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/host/DesktopInput.h"
#include "platform/host/HostLoop.h"
#include "platform/ui/Renderer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace platform::core {
class RunLoop;
}

namespace platform::graphics {
class Bitmap;
}

namespace platform::host {

class WindowDriver;

// The app's key window on a desktop: drawn into a window of its own at the scale asked for, or the
// largest that fits the display, and kept inside the display, its frame included, however it turns
// (a scale asked for that does not fit is said on standard error and made to fit), with the mouse
// as a finger and the keyboard as the phone's keyboard
// (see DesktopInput), and the app's pasteboard shared with the desktop's clipboard while it is open. The window comes on
// the desktop with the app's first frame (the launch image), never empty or black before it. The app's run loop
// and the desktop's events share the main thread; a frame is drawn only after something may have
// changed what the window shows. Closing the window ends the app. Main thread only; one at a time.
class DesktopWindow final : public HostLoop {
public:
    // The longest the loop sleeps, so that the desktop's events are seen within a frame.
    static constexpr double longestWaitSeconds = 1.0 / 60;

    // Opens a window for the device's screen titled `title` on the display that the environment
    // names (DISPLAY, WAYLAND_DISPLAY), at `scale` pixels per point or else the largest that fits;
    // null, with the reason naming the display in `error`, when that display cannot give one. Never a
    // window that nobody sees: SDL's offscreen stand-in for a display is taken only when SDL_VIDEODRIVER
    // asks for it.
    static std::unique_ptr<DesktopWindow> open(core::RunLoop& runLoop, WindowDriver& driver, const std::string& title,
        std::optional<double> scale, std::string& error);
    ~DesktopWindow() override;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Pixels per point for a screen of `points` in `room` pixels of the display: the largest step
    // (a twentieth of a pixel a point) up to `most` whose window fits, less than one pixel a point
    // when even that does not, so that the whole screen can always be seen.
    static double fittingScale(graphics::Size points, double most, graphics::Size room);
    static constexpr int scaleStepsPerPixel = 20;

    double scale() const { return m_scale; }
    // Where a point of the app's window lies on the desktop, in the desktop's pixels: for whoever
    // drives the window from outside, as a test does.
    graphics::Point desktopPointOf(graphics::Point point) const;
    DesktopInput& input() { return m_input; }
    // Whether the desktop shows the window: from the app's first frame on.
    bool isShown() const;
    // Frames that showed the app; nothing else is ever presented.
    int framesPresented() const override { return m_framesPresented; }

protected:
    bool runUntilOrEnded(const std::function<bool()>& condition, double seconds) override;

private:
    DesktopWindow(core::RunLoop& runLoop, WindowDriver& driver, std::string title, double wantedScale, std::optional<double> requestedScale);

    // Shrinks the window to the room the display has for it, frame included, when it takes more:
    // at the start, once the desktop has framed it, and when it turns.
    void keepInsideDisplay();

    // Handles what the desktop has sent; answers whether any of it may have changed the picture.
    bool takeEvents();
    bool handle(const SDL_Event& event);
    bool handleKey(const SDL_Event& event);
    graphics::Point pointAt(int x, int y) const;
    // When an input event happened, in seconds: by the X server's clock when the desktop says (each
    // event as it was made, however late it is taken), else by SDL's.
    double secondsOf(std::uint32_t sdlTimestamp) const;
    void noteServerTime(const SDL_Event& event);
    // Tells the input method where the caret stands, so its window opens beside it.
    void placeInputMethodWindow();
    void present();
    // The minute that the status bar's clock shows, counted from the epoch.
    long long clockMinute() const;
    bool showBitmap(const graphics::Bitmap& bitmap);

    core::RunLoop& m_runLoop;
    WindowDriver& m_driver;
    DesktopInput m_input;
    std::string m_title;
    // The most pixels a point the window takes: the scale asked for, else the device's own; the
    // display's room may give it less.
    double m_wantedScale;
    std::optional<double> m_requestedScale;
    double m_scale;
    bool m_saidScaleDoesNotFit { false };
    bool m_framed { false };
    // The size of the key window last drawn, which the desktop window shows whole.
    graphics::Size m_points;
    SDL_Window* m_window { nullptr };
    SDL_Renderer* m_renderer { nullptr };
    SDL_Texture* m_texture { nullptr };
    // Frames are drawn into one kept buffer.
    ui::Renderer m_frames;
    int m_textureWidth { 0 };
    int m_textureHeight { 0 };
    int m_framesPresented { 0 };
    long long m_minutePresented { 0 };
    // The X server's time of the last input event, unwrapped, and whether the next SDL event has one.
    std::optional<unsigned long> m_lastServerMillis;
    double m_serverSeconds { 0 };
    std::optional<graphics::Rect> m_inputMethodRect;
};

} // namespace platform::host
