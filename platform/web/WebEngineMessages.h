#pragma once

#include "platform/web/NavigationAction.h"
#include "platform/web/NavigationResponse.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebError.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::web {

// What a page's engine says of it that its web view may ask at any moment, as the process that runs
// the engine tells the app's process after every change.
struct WebPageState {
    std::string url;
    std::string title;
    double estimatedProgress { 0 };
    bool loading { false };
    bool canGoBack { false };
    bool canGoForward { false };
    std::vector<BackForwardItem> backList;
    std::vector<BackForwardItem> forwardList;
    std::string pageText;
    bool picturePending { false };
    bool paintedContent { false };
    // The newest navigation the app asked for that the engine had been told of when this was read:
    // an address read before it is older than the one the app already shows.
    std::uint64_t navigationsTold { 0 };

    static WebPageState of(const WebEngine& engine);
    bool operator==(const WebPageState&) const = default;
};

// A message's field `name`, or `fallback` when it is missing or of another type.
template<typename T>
T messageField(const nlohmann::json& message, const char* name, T fallback = {})
{
    if (!message.is_object())
        return fallback;
    const auto found = message.find(name);
    if (found == message.end())
        return fallback;
    try {
        return found->get<T>();
    } catch (const nlohmann::json::exception&) {
        return fallback;
    }
}

// Each crosses between the processes as JSON; what is missing or of the wrong type reads as empty.
void to_json(nlohmann::json& json, const BackForwardItem& item);
void from_json(const nlohmann::json& json, BackForwardItem& item);
void to_json(nlohmann::json& json, const WebError& error);
void from_json(const nlohmann::json& json, WebError& error);
void to_json(nlohmann::json& json, const URLRequest& request);
void from_json(const nlohmann::json& json, URLRequest& request);
void to_json(nlohmann::json& json, const NavigationSource& source);
void from_json(const nlohmann::json& json, NavigationSource& source);
void to_json(nlohmann::json& json, const NavigationAction& action);
void from_json(const nlohmann::json& json, NavigationAction& action);
void to_json(nlohmann::json& json, const NavigationResponse& response);
void from_json(const nlohmann::json& json, NavigationResponse& response);
void to_json(nlohmann::json& json, const WebPageState& state);
void from_json(const nlohmann::json& json, WebPageState& state);

} // namespace platform::web
