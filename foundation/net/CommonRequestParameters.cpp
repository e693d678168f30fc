#include "foundation/net/CommonRequestParameters.h"

#include "foundation/net/BaseNetManager.h"
#include "foundation/net/FacilityInformationUntil.h"
#include "foundation/net/RequestSignature.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "platform/core/Bundle.h"
#include "platform/core/Device.h"

namespace {

constexpr char sdkVersion[] = "2";

// A login counts for the request only when token and user id are both there: one without the
// other would be refused by the server anyway, and the caller may then speak for itself.
void addLogin(RequestParameters& parameters)
{
    const auto token = JOVLoginInfoTools::getUserInfomationToken();
    if (token.isEmpty())
        return;
    const auto userId = JOVLoginInfoTools::getUserLoginInfo()->user_id;
    if (userId.isEmpty())
        return;
    parameters["token"] = token.str();
    parameters["user_id"] = userId.str();
}

} // namespace

RequestParameters CommonRequestParameters::forRequest(const RequestParameters& callerParameters)
{
    auto parameters = callerParameters;
    addLogin(parameters);
    parameters["sdk_version"] = sdkVersion;
    parameters["promote_id"] = BaseNetManager::getChannelInfo();
    parameters["equipment_num"] = FacilityInformationUntil::createUUID();
    parameters["equipment_num_idfa"] = FacilityInformationUntil::getIDFA();
    parameters["deviceInfo"] = FacilityInformationUntil::getDeviceInfo();
    parameters["device_name"] = FacilityInformationUntil::getDeviceNameType();
    parameters["app_version"] = platform::core::Bundle::current().stringForInfoDictionaryKey("CFBundleShortVersionString").value_or("");
    parameters["phone_name"] = platform::core::Device::current().profile().deviceName;
    if (const auto model = JOVLoginInfoTools::getAPPBaseModelStatus(); !model.isEmpty())
        parameters["model"] = model.str();
    return RequestSignature::signedCopy(std::move(parameters));
}

RequestParameters CommonRequestParameters::forAvatarUpload()
{
    RequestParameters parameters;
    addLogin(parameters);
    parameters["sdk_version"] = sdkVersion;
    parameters["promote_id"] = BaseNetManager::getChannelInfo();
    parameters["equipment_num"] = FacilityInformationUntil::createUUID();
    parameters["deviceInfo"] = FacilityInformationUntil::getDeviceInfo();
    parameters["model"] = JOVLoginInfoTools::getAPPBaseModelStatus().str();
    return RequestSignature::signedCopy(std::move(parameters));
}
