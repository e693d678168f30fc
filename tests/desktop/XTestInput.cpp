/*
 * Plays the input and the clipboard of a desktop user over plain Xlib connections, one for the
 * side that sends input and asks for the clipboard, another for the side that owns it. Pointer,
 * wheel and key calls queue XTest requests in Xlib's buffer, so a sequence is built first and then
 * sent with flush(). After a failed constructor m_display is null and the sending calls do not
 * check it, so isOpen() has to be asked first. The clipboard owner answers from a thread, which
 * has its connection to itself until the destructor joins it.
 */
#include "tests/desktop/XTestInput.h"

// GoogleTest before Xlib, whose macros (None, Bool) would change its names.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

#include <chrono>
#include <cmath>

namespace {

// How long the clipboard's owner waits for the display between looks at whether to stop.
constexpr int ownerPollMilliseconds = 50;

} // namespace

XTestInput::XTestInput(const std::string& display)
{
    m_display = XOpenDisplay(display.c_str());
    if (!m_display) {
        ADD_FAILURE() << "cannot open the display " << display;
        return;
    }
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
        ADD_FAILURE() << "the display " << display << " has no XTest";
        // Closing and clearing here makes isOpen() false and leaves the destructor nothing to
        // release.
        XCloseDisplay(m_display);
        m_display = nullptr;
        return;
    }
    // A window of our own, never shown, where the clipboard's answers come.
    m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
    // Keys go to the window under the pointer, as with no window manager they would anyway.
    XSetInputFocus(m_display, PointerRoot, RevertToPointerRoot, CurrentTime);
    // Waits until the server has handled the window and the focus, so that keys sent later find
    // the focus already set.
    XSync(m_display, False);
}

XTestInput::~XTestInput()
{
    if (!m_display)
        return;
    XDestroyWindow(m_display, m_window);
    XCloseDisplay(m_display);
}

void XTestInput::moveTo(platform::graphics::Point desktop, unsigned long delayMilliseconds)
{
    // Screen -1 is the one the pointer is on. Rounding, not truncating, keeps to the nearest
    // pixel: 10.6 becomes 11.
    XTestFakeMotionEvent(m_display, -1, static_cast<int>(std::lround(desktop.x)), static_cast<int>(std::lround(desktop.y)),
        delayMilliseconds);
}

void XTestInput::press(unsigned long delayMilliseconds)
{
    XTestFakeButtonEvent(m_display, 1, True, delayMilliseconds);
}

void XTestInput::release(unsigned long delayMilliseconds)
{
    XTestFakeButtonEvent(m_display, 1, False, delayMilliseconds);
}

void XTestInput::wheel(int notches)
{
    // X reports a wheel as buttons, 4 for up and 5 for down: wheel(3) clicks button 5 three times,
    // and wheel(0) sends nothing.
    const unsigned button = notches > 0 ? 5 : 4;
    for (int i = 0; i < std::abs(notches); ++i) {
        XTestFakeButtonEvent(m_display, button, True, 0);
        XTestFakeButtonEvent(m_display, button, False, 10);
    }
}

void XTestInput::key(unsigned long keySymbol, const std::vector<unsigned long>& modifiers)
{
    // Modifiers go down in the order given and come up in reverse: Control, Shift, key down, key
    // up, Shift, Control.
    for (const auto modifier : modifiers)
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, modifier), True, 0);
    // A key code names the physical key, not its shifted symbol: a capital letter needs Shift
    // among the modifiers.
    const KeyCode code = XKeysymToKeycode(m_display, keySymbol);
    XTestFakeKeyEvent(m_display, code, True, 0);
    XTestFakeKeyEvent(m_display, code, False, 10);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, *it), False, 0);
}

void XTestInput::type(const std::string& text)
{
    // Lower-case letters, digits and the space have key symbols equal to their codes.
    for (const char character : text)
        key(static_cast<unsigned char>(character));
}

void XTestInput::flush()
{
    XFlush(m_display);
}

std::optional<std::string> XTestInput::clipboardText(const std::function<void()>& pump, double seconds)
{
    const Atom clipboard = XInternAtom(m_display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
    const Atom property = XInternAtom(m_display, "GAMEBOX_TEST_CLIPBOARD", False);
    // Asks the owner to write its text into this property of m_window; a SelectionNotify event
    // tells when that is done.
    XConvertSelection(m_display, clipboard, utf8, property, m_window, CurrentTime);
    XFlush(m_display);
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < giveUpAt) {
        // The owner may be a window of this very thread, which can answer only while its loop
        // runs, so nothing here may block: XPending is asked before XNextEvent.
        pump();
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type != SelectionNotify)
                continue;
            // No owner, or one that cannot give UTF-8, ends the wait at once; an empty text comes
            // back as an empty string instead.
            if (event.xselection.property == None)
                return std::nullopt;
            Atom type = None;
            int format = 0;
            unsigned long items = 0;
            unsigned long left = 0;
            unsigned char* data = nullptr;
            // The length counts 32-bit units, so at most 4 MiB are read; True deletes the property
            // once it is read to its end.
            XGetWindowProperty(m_display, m_window, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &items, &left, &data);
            std::string text = data ? std::string(reinterpret_cast<char*>(data), items) : std::string();
            if (data)
                XFree(data);
            return text;
        }
    }
    return std::nullopt;
}

ClipboardOwner::ClipboardOwner(const std::string& display, std::string text)
    : m_text(std::move(text))
{
    m_display = XOpenDisplay(display.c_str());
    if (!m_display) {
        ADD_FAILURE() << "cannot open the display " << display;
        return;
    }
    m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(m_display, "CLIPBOARD", False);
    XSetSelectionOwner(m_display, clipboard, m_window, CurrentTime);
    // Setting the owner brings no reply, so asking back is what proves it took effect.
    m_owns = XGetSelectionOwner(m_display, clipboard) == m_window;
    XFlush(m_display);
    // Started last: from here the connection belongs to the thread.
    m_thread = std::thread([this] { serve(); });
}

ClipboardOwner::~ClipboardOwner()
{
    // The thread sees this within about one poll timeout, and must be joined before the window and
    // connection it uses go away.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (!m_display)
        return;
    XDestroyWindow(m_display, m_window);
    XCloseDisplay(m_display);
}

void ClipboardOwner::serve()
{
    const Atom targets = XInternAtom(m_display, "TARGETS", False);
    const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
    pollfd connection { ConnectionNumber(m_display), POLLIN, 0 };
    while (!m_stop) {
        // Emptied before each poll, since events Xlib has already read into its queue no longer
        // make the socket readable.
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == SelectionClear) {
                // Another program took the clipboard; the thread runs on until it is stopped.
                m_owns = false;
                continue;
            }
            if (event.type != SelectionRequest)
                continue;
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XEvent reply {};
            reply.xselection.type = SelectionNotify;
            reply.xselection.display = m_display;
            reply.xselection.requestor = request.requestor;
            reply.xselection.selection = request.selection;
            reply.xselection.target = request.target;
            reply.xselection.time = request.time;
            // None means refusal, and stays so for a target not offered below.
            reply.xselection.property = None;
            // Older clients may name no property; by convention the target's name then serves.
            const Atom property = request.property != None ? request.property : request.target;
            if (request.target == targets) {
                const Atom offered[] = { targets, utf8, XA_STRING };
                // Format 32 data is passed to Xlib as an array of longs, which is what Atom is,
                // and 3 counts the atoms, not bytes.
                XChangeProperty(m_display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(offered), 3);
                reply.xselection.property = property;
            } else if (request.target == utf8 || request.target == XA_STRING) {
                XChangeProperty(m_display, request.requestor, property, request.target, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(m_text.data()), static_cast<int>(m_text.size()));
                reply.xselection.property = property;
            }
            // Sent after the property is written, so the asker finds the text there, and sent on
            // refusal too, so it need not wait for its own timeout.
            XSendEvent(m_display, request.requestor, False, NoEventMask, &reply);
            XFlush(m_display);
        }
        ::poll(&connection, 1, ownerPollMilliseconds);
    }
}
