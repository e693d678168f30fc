#pragma once

#include "platform/web/UserContentController.h"

#include <memory>

namespace platform::web {

// Which kinds of media wait for a user's tap before they play.
enum class MediaTypes {
    none = 0,
    audio = 1,
    video = 2,
    all = 3,
};

// How a web view is set up when it is made. Copies share one UserContentController, as the
// controller belongs to every web view made from the configuration.
class WebViewConfiguration {
public:
    bool allowsInlineMediaPlayback() const { return m_allowsInlineMediaPlayback; }
    void setAllowsInlineMediaPlayback(bool allows) { m_allowsInlineMediaPlayback = allows; }

    MediaTypes mediaTypesRequiringUserActionForPlayback() const { return m_mediaTypesRequiringUserAction; }
    void setMediaTypesRequiringUserActionForPlayback(MediaTypes types) { m_mediaTypesRequiringUserAction = types; }

    const std::shared_ptr<UserContentController>& userContentController() const { return m_userContentController; }

private:
    // Off, with every kind of media waiting for the user, as a phone's engine starts.
    bool m_allowsInlineMediaPlayback { false };
    MediaTypes m_mediaTypesRequiringUserAction { MediaTypes::all };
    std::shared_ptr<UserContentController> m_userContentController = std::make_shared<UserContentController>();
};

} // namespace platform::web
