#pragma once

#include "platform/web/WebView.h"

#include <memory>

namespace platform::ui {
class View;
}

class WebPageFailureView;

// The web view of every screen of the app that shows a page and has no failure state of its own.
// Its engine can end under it (a crash, or a hang that was ended): a page whose load had not finished
// loads again by itself (see WebView); a page that had come and is gone gives way to the failure
// view, whose tap or pull loads it again as the navigation delegate says
// (loadAgainAfterProcessEnded), and which goes as soon as a page loads in its place. While the
// failure view shows, the web view is hidden, so that whatever lies beneath (a bar's back button)
// shows again. Main thread only.
class RecoveringWebView : public platform::web::WebView {
public:
    using WebView::WebView;
    ~RecoveringWebView() override;

    // The failure view, while one shows.
    const std::shared_ptr<WebPageFailureView>& failureView() const { return m_failureView; }
    // The view whose whole area the failure view covers; by default the web view's own place.
    void setFailurePlace(std::weak_ptr<platform::ui::View> place) { m_failurePlace = std::move(place); }

protected:
    void endedPageDidChange() override;

private:
    void showFailure();
    void removeFailure();

    std::shared_ptr<WebPageFailureView> m_failureView;
    std::weak_ptr<platform::ui::View> m_failurePlace;
};
