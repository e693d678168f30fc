#include "web/RecoveringWebView.h"

#include "platform/ui/Anchors.h"
#include "platform/ui/View.h"
#include "web/WebPageFailureView.h"

#include <utility>

using namespace platform::ui;

RecoveringWebView::~RecoveringWebView()
{
    // The failure view lies beside the web view, not in it: it goes with the page it stood for.
    if (m_failureView)
        m_failureView->removeFromSuperview();
}

void RecoveringWebView::endedPageDidChange()
{
    if (hasEndedPage())
        showFailure();
    else
        removeFailure();
}

void RecoveringWebView::showFailure()
{
    if (m_failureView)
        return;
    std::weak_ptr<RecoveringWebView> weak = std::static_pointer_cast<RecoveringWebView>(shared_from_this());
    auto failure = View::make<WebPageFailureView>([weak] {
        if (auto web = weak.lock())
            web->loadAgainAfterProcessEnded();
    });
    if (auto place = m_failurePlace.lock()) {
        place->addSubview(failure);
        failure->anchors().edges(parent());
        failure->setFrame(place->bounds());
    } else if (View* beside = superview()) {
        beside->addSubview(failure);
        failure->anchors().edges(of(shared_from_this()));
        failure->setFrame(frame());
    } else {
        return;
    }
    m_failureView = std::move(failure);
    // The page shows nothing any more: the failure view is all there is in its place.
    setHidden(true);
}

void RecoveringWebView::removeFailure()
{
    if (!m_failureView)
        return;
    setHidden(false);
    std::exchange(m_failureView, nullptr)->removeFromSuperview();
}
