/*
 * Works in two steps without an object: the request's callback sorts success from failure, and a
 * successful reply goes on to the method that opens the link.
 */
#include "game/JOVDownloadTools.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/core/Application.h"

void JOVDownloadTools::downloadGameWithDownGameID(const std::string& gameId)
{
    RequestHttpEngine::httpPOSTWithUrl(requestPath, { { "game_id", gameId } }, [](const nlohmann::json& reply) {
        if (RequestHttpEngine::resultIsSuccess(reply))
            setRequestDataWithData(reply);
        else
            JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
    });
}

// The choice rests on "plist" standing anywhere in the link, in lower case: "a.plist" goes through
// the installer, while "a.ipa" or "a.PLIST" is opened directly.
void JOVDownloadTools::setRequestDataWithData(const nlohmann::json& reply)
{
    const auto& data = RequestHttpEngine::dataDicWithData(ResponseEnvelope::data(reply));
    const std::string url = JsonRecord::textOfEntry(data, "url").str();
    if (url.empty())
        return;
    // The manifest's address goes into the installer address as it is, unescaped: the installer
    // reads it that way.
    if (url.find("plist") != std::string::npos)
        platform::core::Application::current().openURL("itms-services://?action=download-manifest&url=" + url);
    else
        platform::core::Application::current().openURL(url);
}
