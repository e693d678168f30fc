/*
 * Describes one shared request by its path and two callbacks, and keeps it in the environment. On
 * a good reply, store hands the captcha switch to JOVGT3VerifyManager; hasArrived then asks that
 * same manager whether it has the switch, so no separate flag is kept here.
 */
#include "account/LoginWaysRequest.h"

#include "account/JOVGT3VerifyManager.h"
#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/net/SharedRecordRequest.h"
#include "foundation/store/JsonRecord.h"
#include "platform/core/Environment.h"

namespace {

struct Ways {
    SharedRecordRequest request { {
        .path = "user/thirdparty",
        .parameters = {},
        .store = [](const nlohmann::json& reply) {
            if (!RequestHttpEngine::resultIsSuccess(reply))
                return false;
            const auto& data = RequestHttpEngine::dataDicWithData(ResponseEnvelope::data(reply));
            JOVGT3VerifyManager::sharedInstance()->serverSwitchArrived(JsonRecord::textOfEntry(data, "smart_verify_switch").str());
            return true;
        },
        // The manager is made on first use; none yet has heard the server.
        .hasArrived = [] {
            // Uses existing, not sharedInstance(), so that merely asking does not create the
            // manager; null counts as not arrived.
            const auto step = platform::core::Environment::current().existing<JOVGT3VerifyManager>();
            return step && step->hasServerSwitch();
        },
    } };
};

} // namespace

SharedRecordRequest& LoginWaysRequest::shared()
{
    return platform::core::Environment::current().shared<Ways>()->request;
}
