#include "foundation/net/BaseNetManager.h"

#include "foundation/net/CommonRequestParameters.h"
#include "foundation/net/LoginBoundReads.h"
#include "foundation/net/RequestSignature.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/net/SYGetBaseSettingTools.h"
#include "foundation/net/TransportFailureReply.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/core/Bundle.h"
#include "platform/core/Environment.h"
#include "platform/core/MainQueue.h"
#include "platform/net/Url.h"

#include <optional>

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
// login the request was sent under ends: the block may have stored another meanwhile. A request sent
// with nobody logged in ends nothing: there was no login to end, and a notice of a change that did not
// happen would have every screen that follows the login ask again, as nobody, into the same answer.
void endExpiredLogin(const nlohmann::json& reply, const std::string& sentUnder)
{
    if (sentUnder.empty() || !ResponseEnvelope::isLoginExpired(reply) || storedLogin() != sentUnder)
        return;
    JOVLoginInfoTools::removeLoginInfo();
    JOVBaseTipsView::showWithTitle(ResponseEnvelope::msg(reply));
}

// A read of a login's own data has no one to ask for while nobody is logged in.
bool hasNoOneToAskFor(const std::string& path)
{
    return LoginBoundReads::contains(path) && storedLogin().empty();
}

// Tells, on a later turn as a reply would come, that a request goes nowhere.
void tellLater(const std::function<void()>& told)
{
    if (told)
        platform::core::MainQueue::post(told);
}

// A read as it was asked, kept so that it can be asked again under another login.
struct ReadRequest {
    std::string path;
    RequestParameters parameters;
    // Heard when the read ends without an answer for the stored login.
    std::function<void()> unanswered;
};

void post(const std::string& path, const RequestParameters& parameters, std::function<void(HttpResponse)> completion)
{
    // The address and the parameters read the settings many times over: one request, one version.
    const platform::core::Bundle::OneReading reading(platform::core::Bundle::current());
    const auto address = platform::net::Url::percentEncodeOnly(apiAddress(path), addressCharactersToEncode);
    send(HttpRequest::formPost(address, formFields(CommonRequestParameters::forRequest(parameters))), std::move(completion));
}

// What a request holds until its exchange ends: whom to tell, and the login it went out under.
struct Delivery {
    enum class ExpiredLogin { ends, isTheCallers };

    RequestResultBlock block;
    RequestDroppedBlock dropped;
    ExpiredLogin expiredLogin;
    std::string sentUnder = storedLogin();
    // Only for a read: what to send again when the login it went out under is gone.
    std::optional<ReadRequest> read {};

    // The reply goes to the block only while it belongs to the stored login. Otherwise a read is asked
    // again under the login stored now, and `dropped` alone hears that an action is over.
    void deliver(const HttpResponse& response) const
    {
        if (storedLogin() != sentUnder) {
            if (read)
                askAgain();
            else if (dropped)
                dropped();
            return;
        }
        const auto reply = replyOf(response);
        // The login a read went out under has lapsed: it ends here, and the read is asked as anyone's.
        if (read && !sentUnder.empty() && ResponseEnvelope::isLoginExpired(reply)) {
            endExpiredLogin(reply, sentUnder);
            askAgain();
            return;
        }
        // A read that the server gives only to a login, asked with nobody logged in: there is nothing
        // to show, and no login to tell the user of. It ends as a read of a login's own data does.
        if (read && sentUnder.empty() && ResponseEnvelope::isLoginExpired(reply)) {
            endUnanswered();
            return;
        }
        if (block)
            block(reply);
        if (expiredLogin == ExpiredLogin::ends)
            endExpiredLogin(reply, sentUnder);
    }

    // A read of a login's own data is not asked as nobody's: it ends there, unanswered.
    void askAgain() const
    {
        if (hasNoOneToAskFor(read->path)) {
            endUnanswered();
            return;
        }
        Delivery again { .block = block, .dropped = {}, .expiredLogin = expiredLogin, .read = read };
        post(read->path, read->parameters, [again = std::move(again)](HttpResponse response) { again.deliver(response); });
    }

    void endUnanswered() const
    {
        if (read->unanswered)
            read->unanswered();
    }
};

void postRead(const std::string& path, const RequestParameters& parameters, RequestResultBlock block, std::function<void()> unanswered)
{
    if (hasNoOneToAskFor(path)) {
        tellLater(unanswered);
        return;
    }
    Delivery delivery { .block = std::move(block),
        .dropped = {},
        .expiredLogin = Delivery::ExpiredLogin::ends,
        .read = ReadRequest { .path = path, .parameters = parameters, .unanswered = std::move(unanswered) } };
    post(path, parameters, [delivery = std::move(delivery)](HttpResponse response) { delivery.deliver(response); });
}

} // namespace

void BaseNetManager::httpPOSTWithUrl(const std::string& path, const RequestParameters& parameters, RequestResultBlock block)
{
    postRead(path, parameters, std::move(block), {});
}

void BaseNetManager::httpPOSTWithUrl(const std::string& path, const RequestParameters& parameters, RequestResultBlock block,
    RequestUnansweredBlock unanswered)
{
    postRead(path, parameters, std::move(block), std::move(unanswered.run));
}

void BaseNetManager::httpPOSTWithUrl(const std::string& path, const RequestParameters& parameters, RequestResultBlock block,
    RequestDroppedBlock dropped)
{
    if (hasNoOneToAskFor(path)) {
        tellLater(dropped);
        return;
    }
    Delivery delivery { .block = std::move(block), .dropped = std::move(dropped), .expiredLogin = Delivery::ExpiredLogin::ends };
    post(path, parameters, [delivery = std::move(delivery)](HttpResponse response) { delivery.deliver(response); });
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
