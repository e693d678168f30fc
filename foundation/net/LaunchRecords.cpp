#include "foundation/net/LaunchRecords.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/net/SharedRecordRequest.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "platform/core/Bundle.h"
#include "platform/core/Environment.h"

namespace {

// A successful reply's "data" as an object (an empty one when it is none) goes to `save`.
template<typename Save>
bool storeDataObject(const nlohmann::json& reply, Save save)
{
    if (!RequestHttpEngine::resultIsSuccess(reply))
        return false;
    save(RequestHttpEngine::dataDicWithData(ResponseEnvelope::data(reply)));
    return true;
}

struct Records {
    SharedRecordRequest switches { {
        .path = "game/getModel",
        // The app's own URL scheme, on which payment apps return.
        .parameters = [] {
            return RequestParameters {
                { "ios_wxpay_scheme", platform::core::Bundle::current().stringForInfoDictionaryKey("CFBundleIdentifier").value_or("") },
            };
        },
        // Only an object replaces the switches: anything else keeps those of an earlier launch.
        .store = [](const nlohmann::json& reply) {
            const auto& data = ResponseEnvelope::data(reply);
            if (!RequestHttpEngine::resultIsSuccess(reply) || !data.is_object())
                return false;
            JOVLoginInfoTools::savekGameGetModel(data);
            JOVLoginInfoTools::saveAPPBaseModelStatus(LaunchRecords::modelStatusFromSwitches(data));
            return true;
        },
        .hasArrived = [] { return JOVLoginInfoTools::getkGameGetModel().isPresent(); },
    } };
    SharedRecordRequest appInformation { {
        .path = "user/about_us",
        .parameters = {},
        .store = [](const nlohmann::json& reply) { return storeDataObject(reply, JOVLoginInfoTools::saveIndexAppInfo); },
        .hasArrived = [] { return JOVLoginInfoTools::getIndexAppInformation().isPresent(); },
    } };
    SharedRecordRequest agreements { {
        .path = "user/protocol",
        .parameters = {},
        .store = [](const nlohmann::json& reply) { return storeDataObject(reply, JOVLoginInfoTools::saveJOVUserProtocolModel); },
        .hasArrived = [] { return JOVLoginInfoTools::getJOVUserProtocolModel().isPresent(); },
    } };
};

Records& records()
{
    return *platform::core::Environment::current().shared<Records>();
}

} // namespace

SharedRecordRequest& LaunchRecords::switches()
{
    return records().switches;
}

SharedRecordRequest& LaunchRecords::appInformation()
{
    return records().appInformation;
}

SharedRecordRequest& LaunchRecords::agreements()
{
    return records().agreements;
}

std::string LaunchRecords::modelStatusFromSwitches(const nlohmann::json& data)
{
    const std::string model = JsonRecord::textOfEntry(data, "model").str();
    if (model != "3")
        return model;
    const std::string preferred = JsonRecord::textOfEntry(data, "default_show_sy_h5").str();
    return preferred.empty() || preferred == "0" ? "1" : preferred;
}
