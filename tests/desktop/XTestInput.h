#pragma once

#include "platform/graphics/Geometry.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

typedef struct _XDisplay Display;

// A person at an X display, for tests of a window: the pointer and the keys sent through the XTest
// extension on a connection of its own, as real input arrives. Each event can wait on the server a
// number of milliseconds before it happens, so that the times the window sees are those written here
// however busy the machine is. Also reads the desktop's clipboard as another program would.
class XTestInput {
public:
    // Fails the test when the display cannot be opened or has no XTest.
    explicit XTestInput(const std::string& display);
    ~XTestInput();
    XTestInput(const XTestInput&) = delete;
    XTestInput& operator=(const XTestInput&) = delete;

    bool isOpen() const { return m_display != nullptr; }

    void moveTo(platform::graphics::Point desktop, unsigned long delayMilliseconds = 0);
    void press(unsigned long delayMilliseconds = 0);
    void release(unsigned long delayMilliseconds = 0);
    // Wheel notches: positive turns the wheel towards the person (down the page).
    void wheel(int notches);
    // A key by its X key symbol, with modifiers (key symbols too) held around it.
    void key(unsigned long keySymbol, const std::vector<unsigned long>& modifiers = {});
    // Letters, digits and spaces as keys.
    void type(const std::string& text);
    // Sends what is queued now.
    void flush();

    // The clipboard's text, asked as another program asks; `pump` runs the window's loop (which
    // answers when it owns the clipboard) while it waits, at most `seconds`.
    std::optional<std::string> clipboardText(const std::function<void()>& pump, double seconds);

private:
    Display* m_display { nullptr };
    unsigned long m_window { 0 };
};

// Owns the desktop's clipboard with `text` on a thread of its own, as another program that copied it
// would, answering whoever asks until it is destroyed.
class ClipboardOwner {
public:
    ClipboardOwner(const std::string& display, std::string text);
    ~ClipboardOwner();
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

    // Whether it holds the clipboard now.
    bool owns() const { return m_owns; }

private:
    void serve();

    Display* m_display { nullptr };
    unsigned long m_window { 0 };
    std::string m_text;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_owns { false };
    std::thread m_thread;
};
