#include "foundation/net/BaseNetManager.h"

#include "foundation/net/CommonRequestParameters.h"
#include "foundation/net/RequestSignature.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/net/SYGetBaseSettingTools.h"
#include "foundation/net/TransportFailureReply.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/core/Bundle.h"
#include "platform/core/Environment.h"
#include "platform/net/Url.h"

using platform::net::HttpRequest;
using platform::net::HttpResponse;

namespace {

constexpr char avatarPath[] = "user/head_imag";
constexpr char avatarPartName[] = "head_imag";
// The characters that may not stand in an address as they are; everything else, non-ASCII text
// included, goes to the transport unchanged.
constexpr char addressCharactersToEncode[] = "#%^{}\"[]|\\<> ";

std::string apiAddress(const std::string& path)
{
    return SYGetBaseSettingTools::getAPPBaseURLStr() + "/app/" + path;
}

platform::net::FormFields formFields(const RequestParameters& parameters)
{
    return { parameters.begin(), parameters.end() };
}

void send(HttpRequest request, std::function<void(HttpResponse)> completion)
{
    platform::core::Environment::current().transport->send(std::move(request), std::move(completion));
}

// What a finished exchange gives its caller.
nlohmann::json replyOf(const HttpResponse& response)
{
    if (!response.isSuccessStatus())
        return TransportFailureReply::make(response);
    return ResponseEnvelope::read(response.body);
}

// The login a request goes out under and its reply belongs to: the stored token, "" for no one.
std::string storedLogin()
{
    return JOVLoginInfoTools::getUserInfomationToken().str();
}

// Runs after the caller's block, so a screen that shows the message itself shows it first. Only the
// login the request was sent under ends: the block may have stored another meanwhile.
void endExpiredLogin(const nlohmann::json& reply, const std::string& sentUnder)
{
    if (!ResponseEnvelope::isLoginExpired(reply) || storedLogin() != sentUnder)
        return;
    JOVLoginInfoTools::removeLoginInfo();
    JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
}

// What a request holds until its exchange ends: whom to tell, and the login it went out under.
struct Delivery {
    enum class ExpiredLogin { ends, isTheCallers };

    RequestResultBlock block;
    RequestDroppedBlock dropped;
    ExpiredLogin expiredLogin;
    std::string sentUnder = storedLogin();

    // The reply goes to the block only while it belongs to the stored login; otherwise `dropped`
    // alone hears that the request is over.
    void deliver(const HttpResponse& response) const
    {
        if (storedLogin() != sentUnder) {
            if (dropped)
                dropped();
            return;
        }
        const auto reply = replyOf(response);
        if (block)
            block(reply);
        if (expiredLogin == ExpiredLogin::ends)
            endExpiredLogin(reply, sentUnder);
    }
};

} // namespace

void BaseNetManager::httpPOSTWithUrl(const std::string& path, const RequestParameters& parameters, RequestResultBlock block,
    RequestDroppedBlock dropped)
{
    // The address and the parameters read the settings many times over: one request, one version.
    const platform::core::Bundle::OneReading reading(platform::core::Bundle::current());
    const auto address = platform::net::Url::percentEncodeOnly(apiAddress(path), addressCharactersToEncode);
    auto request = HttpRequest::formPost(address, formFields(CommonRequestParameters::forRequest(parameters)));
    Delivery delivery { .block = std::move(block), .dropped = std::move(dropped), .expiredLogin = Delivery::ExpiredLogin::ends };
    send(std::move(request), [delivery = std::move(delivery)](HttpResponse response) { delivery.deliver(response); });
}

void BaseNetManager::uploadHeadIconPOSTWithImgDtat(const UploadImage& image, RequestResultBlock block, RequestDroppedBlock dropped)
{
    const bool isPNG = image.png && !image.png->empty();
    platform::net::MultipartFile file {
        .name = avatarPartName,
        .fileName = std::string(avatarPartName) + (isPNG ? ".png" : ".jpg"),
        .contentType = isPNG ? "image/png" : "image/jpeg",
        .data = isPNG ? *image.png : image.jpeg,
    };
    auto request = HttpRequest::multipartPost(apiAddress(avatarPath), formFields(CommonRequestParameters::forAvatarUpload()), std::move(file));
    // An expired login is left to the caller here.
    Delivery delivery { .block = std::move(block), .dropped = std::move(dropped), .expiredLogin = Delivery::ExpiredLogin::isTheCallers };
    send(std::move(request), [delivery = std::move(delivery)](HttpResponse response) { delivery.deliver(response); });
}

std::string BaseNetManager::sortDicToStringNoVersion(const RequestParameters& parameters)
{
    return RequestSignature::of(parameters);
}

std::string BaseNetManager::getChannelInfo()
{
    auto& bundle = platform::core::Bundle::current();
    const auto& settings = bundle.infoDictionary();
    if (const auto setting = settings.find("TLQPromoteID"); setting != settings.end()) {
        // Settings come from a property list on the phone, where true and false are numbers too.
        if (setting->is_string() || setting->is_number() || setting->is_boolean())
            return JsonRecord::textOf(nlohmann::json(*setting)).str();
        return "0";
    }

    const auto channel = bundle.contentsOfFolder("TLQChannel");
    if (channel.empty())
        return SYGetBaseSettingTools::getAPPBasePromoteID();
    const auto& name = channel.front();
    const auto separator = name.find("#&");
    return separator == std::string::npos ? "0" : name.substr(0, separator);
}
