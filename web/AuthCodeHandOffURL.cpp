#include "web/AuthCodeHandOffURL.h"

#include "foundation/net/JOVCommonFunc.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/net/SYGetBaseSettingTools.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/JOVBaseTipsView.h"

std::string AuthCodeHandOffURL::urlWithCode(const std::string& code, const std::string& target)
{
    return SYGetBaseSettingTools::getAPPBaseURLStr() + "/mobile/user/check_auth_code/auth_code/"
        + JOVCommonFunc::base64StringFromText(code) + "/redirect_url/" + JOVCommonFunc::base64StringFromText(target)
        + "/request_source/app";
}

std::string AuthCodeHandOffURL::siteTarget(const std::string& path)
{
    return SYGetBaseSettingTools::getAPPBaseURLStr() + path + JOVLoginInfoTools::getUserInfomationToken().str() + ".html";
}

void AuthCodeHandOffURL::requestCode(std::weak_ptr<const void> requester, std::function<void(const std::string& code)> onCode,
    std::function<void()> onFailure, std::function<void()> onReply, std::function<void()> onNoCode)
{
    if (JOVLoginInfoTools::getUserInfomationToken().isEmpty())
        return;
    // A reply of a login that ended meanwhile is dropped unseen: the request ends as a failed one does,
    // without the message meant for the account the user has left, so that a host waiting for the
    // code (the player) does not wait on.
    auto dropped = [requester, onFailure, onReply] {
        if (requester.expired())
            return;
        if (onReply)
            onReply();
        if (onFailure)
            onFailure();
    };
    RequestHttpEngine::httpPOSTWithUrl(
        requestPath, {},
        [requester = std::move(requester), onCode = std::move(onCode), onFailure = std::move(onFailure),
            onReply = std::move(onReply), onNoCode = std::move(onNoCode)](const nlohmann::json& reply) {
            if (requester.expired())
                return;
            if (onReply)
                onReply();
            if (!RequestHttpEngine::resultIsSuccess(reply)) {
                if (onFailure)
                    onFailure();
                JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
                return;
            }
            const auto data = reply.find("data");
            if (data != reply.end() && data->is_string())
                onCode(data->get<std::string>());
            else if (onNoCode)
                onNoCode();
        },
        std::move(dropped));
}
