#pragma once

#include <cstdint>
#include <memory>

namespace platform::ui {
class View;
}

// The image captcha of one screen: a picture fetched from the server, whose characters the user
// types and sends with the next code request. The fetch is a plain GET of the base address followed
// by "/app/user/imageVerify" through the environment's transport, whose cookies the code request
// shares, so the server can tell which picture the characters answer. It runs off the main thread;
// the decoded picture becomes the normal-state image of the button with the given tag in the screen's
// view. Only the newest fetch of a screen is shown: an older picture that arrives late is dropped. A
// fetch that yields no picture leaves the button without one.
//
// Owned by its screen; nothing is set once it is gone. Main thread only.
class CaptchaPicture {
public:
    static constexpr char path[] = "/app/user/imageVerify";

    // Finds the buttons in `screenView`, held weakly.
    explicit CaptchaPicture(const std::shared_ptr<platform::ui::View>& screenView);
    ~CaptchaPicture();
    CaptchaPicture(const CaptchaPicture&) = delete;
    CaptchaPicture& operator=(const CaptchaPicture&) = delete;

    // A new picture for the button tagged `buttonTag`.
    void fetch(int buttonTag);

private:
    struct State;
    std::shared_ptr<State> m_state;
};
