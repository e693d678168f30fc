#pragma once

namespace platform::sdk {

// What the slide captcha's view tells its owner. Called on the main thread.
class SlideCaptchaViewDelegate {
public:
    virtual ~SlideCaptchaViewDelegate() = default;

    // The person closed the captcha without solving it.
    virtual void captchaUserDidClose() = 0;
};

} // namespace platform::sdk
