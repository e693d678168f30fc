/*
 * Converts the values that the app's process and the engine's process exchange to JSON objects and
 * back. nlohmann::json picks each pair of functions by argument type, so nested values, such as
 * the request inside a navigation action, go through their own pair. Readers overwrite the whole
 * target, and a malformed field yields a fallback instead of an exception. Only the key strings
 * tie a writer to its reader, so change both together.
 */
#include "platform/web/WebEngineMessages.h"

namespace platform::web {

// The first pair doubles as the default: an unlisted string, or a value that is no string, reads
// as other without an exception, so it must stay first.
NLOHMANN_JSON_SERIALIZE_ENUM(NavigationType, {
    { NavigationType::other, "other" },
    { NavigationType::linkActivated, "linkActivated" },
    { NavigationType::formSubmitted, "formSubmitted" },
    { NavigationType::backForward, "backForward" },
    { NavigationType::reload, "reload" },
    { NavigationType::formResubmitted, "formResubmitted" },
})


WebPageState WebPageState::of(const WebEngine& engine)
{
    // Values go in by position, so their order must match the struct's declaration; swapped
    // neighbours of one type still compile. The last one, navigationsTold, is unknown to the
    // engine: ServedView::currentState sets it afterwards.
    return { engine.url(), engine.title(), engine.estimatedProgress(), engine.isLoading(), engine.canGoBack(),
        engine.canGoForward(), engine.backList(), engine.forwardList(), engine.pageText(), engine.isPicturePending(),
        engine.hasPaintedContent(), 0 };
}

void to_json(nlohmann::json& json, const BackForwardItem& item)
{
    // Braces holding only string-keyed pairs make an object; an element of another shape would
    // make an array, from which messageField reads only fallbacks.
    json = { { "url", item.url }, { "title", item.title } };
}

void from_json(const nlohmann::json& json, BackForwardItem& item)
{
    // A list entry that is no object becomes an item with two empty strings, so the list keeps its
    // length.
    item = { messageField<std::string>(json, "url"), messageField<std::string>(json, "title") };
}

void to_json(nlohmann::json& json, const WebError& error)
{
    json = { { "code", error.code }, { "message", error.message }, { "endsLoad", error.endsLoad } };
}

void from_json(const nlohmann::json& json, WebError& error)
{
    error = { messageField<int>(json, "code"), messageField<std::string>(json, "message"), messageField<bool>(json, "endsLoad") };
}

void to_json(nlohmann::json& json, const URLRequest& request)
{
    json = { { "url", request.url }, { "headers", request.headers } };
}

void from_json(const nlohmann::json& json, URLRequest& request)
{
    // The headers convert as one map: a single value that is no string empties them all.
    request = { messageField<std::string>(json, "url"), messageField<std::map<std::string, std::string>>(json, "headers") };
}

void to_json(nlohmann::json& json, const NavigationSource& source)
{
    json = { { "page", source.pageURL }, { "frame", source.frameOrigin } };
}

void from_json(const nlohmann::json& json, NavigationSource& source)
{
    source = { messageField<std::string>(json, "page"), messageField<std::string>(json, "frame") };
}

void to_json(nlohmann::json& json, const NavigationAction& action)
{
    json = { { "request", action.request }, { "type", action.navigationType }, { "targetFrame", action.hasTargetFrame },
        { "source", action.source } };
}

void from_json(const nlohmann::json& json, NavigationAction& action)
{
    // Unlike the other flags, a missing targetFrame reads as true.
    action = { messageField<URLRequest>(json, "request"), messageField<NavigationType>(json, "type", NavigationType::other),
        messageField<bool>(json, "targetFrame", true), messageField<NavigationSource>(json, "source") };
}

void to_json(nlohmann::json& json, const NavigationResponse& response)
{
    json = { { "url", response.url }, { "status", response.statusCode }, { "mainFrame", response.isForMainFrame } };
}

void from_json(const nlohmann::json& json, NavigationResponse& response)
{
    response = { messageField<std::string>(json, "url"), messageField<int>(json, "status"), messageField<bool>(json, "mainFrame", true) };
}

void to_json(nlohmann::json& json, const WebPageState& state)
{
    json = { { "url", state.url }, { "title", state.title }, { "progress", state.estimatedProgress },
        { "loading", state.loading }, { "canGoBack", state.canGoBack }, { "canGoForward", state.canGoForward },
        { "backList", state.backList }, { "forwardList", state.forwardList }, { "text", state.pageText },
        { "picturePending", state.picturePending }, { "paintedContent", state.paintedContent },
        { "navigationsTold", state.navigationsTold } };
}

void from_json(const nlohmann::json& json, WebPageState& state)
{
    // Nothing of the earlier state survives: a key left out resets its field, so the writer must
    // send all twelve.
    state = { messageField<std::string>(json, "url"), messageField<std::string>(json, "title"), messageField<double>(json, "progress"),
        messageField<bool>(json, "loading"), messageField<bool>(json, "canGoBack"), messageField<bool>(json, "canGoForward"),
        messageField<std::vector<BackForwardItem>>(json, "backList"), messageField<std::vector<BackForwardItem>>(json, "forwardList"),
        messageField<std::string>(json, "text"), messageField<bool>(json, "picturePending"), messageField<bool>(json, "paintedContent"),
        messageField<std::uint64_t>(json, "navigationsTold") };
}

} // namespace platform::web
