#pragma once

#include "platform/web/URLRequest.h"

#include <optional>

namespace platform::web {

enum class NavigationType {
    linkActivated,
    formSubmitted,
    backForward,
    reload,
    formResubmitted,
    other,
};

enum class NavigationActionPolicy {
    cancel,
    allow,
};

// Who asked for a navigation: a page, and which of its frames; both empty when the app asked for it
// on its own (a load, a move through the history). A server's redirect is asked for by whoever asked
// for the navigation it redirects.
struct NavigationSource {
    // The address of the page the navigation leaves from (a link followed, a script's move, a new
    // window), or of the page a load was made on behalf of.
    std::string pageURL;
    // The origin of that page's frame that asked ("scheme://host[:port]", "null" when opaque): the
    // page's own for its main frame, another's for a frame of another site inside it; "" when the
    // engine cannot tell which of the page's frames asked.
    std::string frameOrigin;

    bool operator==(const NavigationSource&) const = default;
};

// A navigation the web view asks about before it loads anything.
struct NavigationAction {
    URLRequest request;
    NavigationType navigationType { NavigationType::other };
    // False when the page asked for a new window (a link with a target of its own): allowing such
    // an action loads nothing here; the UI delegate may offer a web view for it.
    bool hasTargetFrame { true };
    NavigationSource source;
};

// The answer to one navigation action, as far as it has come. Shared with whoever started the
// navigation so a test can read a decision that arrives later.
struct NavigationDecision {
    NavigationAction action;
    std::optional<NavigationActionPolicy> policy;

    bool isPending() const { return !policy; }
    bool isAllowed() const { return policy == NavigationActionPolicy::allow; }
    bool isCancelled() const { return policy == NavigationActionPolicy::cancel; }
};

} // namespace platform::web
