#include "foundation/store/JOVLoginInfoTools.h"

#include "foundation/store/JsonRecord.h"
#include "foundation/store/LoginHooks.h"
#include "platform/core/Bundle.h"
#include "platform/core/Keychain.h"
#include "platform/core/Log.h"
#include "platform/core/MainQueue.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/SafeJson.h"
#include "platform/core/SecretTexts.h"
#include "platform/core/UserDefaults.h"
#include "platform/web/WebView.h"

using platform::core::UserDefaults;

namespace {

constexpr char loginInfoKey[] = "kRURAVOAccountLoginInfo";
constexpr char tokenKey[] = "kRURAVOUserInfomationToken";
constexpr char accountNameKey[] = "kJOVJOVUserAccountName";
constexpr char userInformationKey[] = "kRURAVOUserInformation";
constexpr char appInformationKey[] = "kRURAVOBaseAPPInfomation";
constexpr char newFeatureVersionKey[] = "kJOVNewFeatureVersionKey";
constexpr char agreeTipsStatusKey[] = "kJOVUserAgreeTipsStatus";
constexpr char gameGetModelKey[] = "kJOVGameGetModelInfomation";
constexpr char userProtocolKey[] = "kJOVUserProtocolModelNotification";
constexpr char modelStatusKey[] = "kRURAVOBaseModelStatus";
constexpr char guestAccountKey[] = "kRURAVOYkLoginAccount";
// The keychain item of a login that ended while the settings could not be written.
constexpr char endedLoginKey[] = "kJOVEndedLoginToken";

// The JSON text under which a record object is stored, or nothing when the value cannot be one.
// Only the key is logged: records carry tokens and passwords.
Text recordText(const char* key, const nlohmann::json& data)
{
    Text text;
    if (data.is_object())
        text = JOVLoginInfoTools::convertNSDictionaryToJsonString(data);
    if (!text.isPresent()) {
        platform::core::Log::warning(std::string("not stored under ") + key + ": the value cannot be kept as a JSON object");
    } else if (text.str().size() > JOVLoginInfoTools::maximumRecordBytes) {
        // Every later settings write would carry it, and every read parse it again: what is stored
        // stays as it was.
        platform::core::Log::warning(std::string("not stored under ") + key + ": the record is larger than any record can be");
        return {};
    }
    return text;
}

bool saveRecord(const char* key, const nlohmann::json& data)
{
    const auto text = recordText(key, data);
    if (!text.isPresent())
        return false;
    UserDefaults::current().setString(key, text.str());
    return true;
}

template<JsonMappedRecord Record>
OptionalRecord<Record> readRecord(const char* key)
{
    const auto json = JOVLoginInfoTools::convertJsonStringToNSDictionary(UserDefaults::current().stringForKey(key));
    if (!json)
        return std::nullopt;
    return JsonRecord::readOptional<Record>(*json);
}

// Whatever token is stored is kept out of dumps and drawn addresses; the source reads the store at
// each use, so a new login is covered the moment it is saved.
void keepTokenSecret()
{
    auto& secrets = platform::core::SecretTexts::current();
    if (!secrets.hasSource(tokenKey))
        secrets.setSource(tokenKey, [] { return std::vector<std::string> { UserDefaults::current().stringForKey(tokenKey).value_or("") }; });
}

// Whether two records name different users: by their user ids where both give one, else by their
// account names where both give one. A record that names no one is taken as the login's own.
bool nameDifferentUsers(const nlohmann::json& one, const nlohmann::json& other)
{
    for (const char* key : { "user_id", "account" }) {
        const auto first = JsonRecord::textOfEntry(one, key);
        const auto second = JsonRecord::textOfEntry(other, key);
        if (!first.isEmpty() && !second.isEmpty())
            return first != second;
    }
    return false;
}

std::optional<nlohmann::json> storedRecord(const char* key)
{
    return JOVLoginInfoTools::convertJsonStringToNSDictionary(UserDefaults::current().stringForKey(key));
}

void postLoginChange()
{
    auto& center = platform::core::NotificationCenter::current();
    center.post(JOVLoginInfoTools::kJOVCenterUserInfoChange);
    center.post(JOVLoginInfoTools::kRURAVOAccountLoginInfoNotification);
}

} // namespace

void JOVLoginInfoTools::saveUserLoginInfo(const nlohmann::json& data)
{
    // Checked before anything is written, so a bad reply never leaves a token without its record.
    const auto text = recordText(loginInfoKey, data);
    if (!text.isPresent())
        return;
    LoginHooks::loginWillBeStored();
    // The user record of the login this one replaces is not this user's.
    if (const auto user = storedRecord(userInformationKey); user && nameDifferentUsers(*user, data))
        UserDefaults::current().removeObjectForKey(userInformationKey);
    saveUserInfomationToken(data);
    saveUserAccountName(data);
    UserDefaults::current().setString(loginInfoKey, text.str());
    platform::core::MainQueue::post(postLoginChange);
}

OptionalRecord<BaseLoginInfo> JOVLoginInfoTools::getUserLoginInfo()
{
    return readRecord<BaseLoginInfo>(loginInfoKey);
}

void JOVLoginInfoTools::saveUserInfomationToken(const nlohmann::json& data)
{
    keepTokenSecret();
    UserDefaults::current().setString(tokenKey, JsonRecord::textOfEntry(data, "token").str());
}

Text JOVLoginInfoTools::getUserInfomationToken()
{
    keepTokenSecret();
    return UserDefaults::current().stringForKey(tokenKey);
}

void JOVLoginInfoTools::saveUserAccountName(const nlohmann::json& data)
{
    UserDefaults::current().setString(accountNameKey, JsonRecord::textOfEntry(data, "account").str());
}

Text JOVLoginInfoTools::getUserAccountName()
{
    return UserDefaults::current().stringForKey(accountNameKey);
}

bool JOVLoginInfoTools::isLoggedIn()
{
    return !getUserInfomationToken().isEmpty();
}

JOVLoginInfoTools::EndedLogin JOVLoginInfoTools::removeLoginInfo()
{
    auto& defaults = UserDefaults::current();
    // With no login stored there is nothing to end: no notice, and the web pages keep what they hold.
    if (!defaults.stringForKey(tokenKey) && !defaults.stringForKey(loginInfoKey) && !defaults.stringForKey(userInformationKey))
        return EndedLogin::written;
    const std::string ended = defaults.stringForKey(tokenKey).value_or("");
    defaults.removeObjectForKey(loginInfoKey);
    defaults.removeObjectForKey(userInformationKey);
    defaults.removeObjectForKey(tokenKey);
    // On disk at once: a login that ended must not come back after a crash. When the settings cannot
    // be written, the keychain, a store of its own, keeps which login ended.
    auto result = EndedLogin::written;
    if (!defaults.synchronize() && !ended.empty()) {
        auto& keychain = platform::core::Keychain::current();
        keychain.remove(endedLoginKey, endedLoginKey);
        const bool kept = keychain.add(endedLoginKey, endedLoginKey, ended) == platform::core::Keychain::Status::success;
        result = kept ? EndedLogin::keptByKeychain : EndedLogin::notKept;
        platform::core::Log::error(kept ? "the ended login is kept in the keychain until the settings can be written"
                                        : "the ended login could not be kept: the next launch may find it again");
    }
    // The web pages' own login and what they cached (their addresses carry the token) go with it.
    platform::web::WebView::removeAllWebsiteData();
    postLoginChange();
    return result;
}

void JOVLoginInfoTools::forgetLoginEndedEarlier()
{
    auto& keychain = platform::core::Keychain::current();
    const auto ended = keychain.load(endedLoginKey, endedLoginKey);
    if (!ended)
        return;
    // Another login stored since is the user's, and stays. The item goes once the settings hold
    // the end themselves; a write that fails again keeps it for the next launch.
    if (!ended->empty() && getUserInfomationToken() == Text(*ended) && removeLoginInfo() != EndedLogin::written)
        return;
    keychain.remove(endedLoginKey, endedLoginKey);
}

void JOVLoginInfoTools::saveUserInfo(const nlohmann::json& data)
{
    // A user record is the logged-in user's: with nobody logged in, or naming another user than the
    // login stored, it is no one's to keep (a phone, an e-mail, an ID-card number).
    if (!isLoggedIn()) {
        platform::core::Log::warning("a user record with nobody logged in is not stored");
        return;
    }
    if (const auto login = storedRecord(loginInfoKey); login && nameDifferentUsers(*login, data)) {
        platform::core::Log::warning("a user record of another user than the one logged in is not stored");
        return;
    }
    if (saveRecord(userInformationKey, data))
        platform::core::NotificationCenter::current().post(kDAZADAINFOForUserInfoChange);
}

OptionalRecord<BaseUserInfomation> JOVLoginInfoTools::getUserInformation()
{
    return readRecord<BaseUserInfomation>(userInformationKey);
}

void JOVLoginInfoTools::saveIndexAppInfo(const nlohmann::json& data)
{
    saveRecord(appInformationKey, data);
}

OptionalRecord<BaseAPPInfomation> JOVLoginInfoTools::getIndexAppInformation()
{
    return readRecord<BaseAPPInfomation>(appInformationKey);
}

void JOVLoginInfoTools::savekGameGetModel(const nlohmann::json& data)
{
    saveRecord(gameGetModelKey, data);
}

OptionalRecord<GameGetModelInfomation> JOVLoginInfoTools::getkGameGetModel()
{
    return readRecord<GameGetModelInfomation>(gameGetModelKey);
}

void JOVLoginInfoTools::saveJOVUserProtocolModel(const nlohmann::json& data)
{
    saveRecord(userProtocolKey, data);
}

OptionalRecord<JOVUserProtocolModel> JOVLoginInfoTools::getJOVUserProtocolModel()
{
    return readRecord<JOVUserProtocolModel>(userProtocolKey);
}

void JOVLoginInfoTools::saveNewFeatureVersion()
{
    // A bundle without a build stores "", so the consent is still asked once rather than at every launch.
    const auto build = platform::core::Bundle::current().stringForInfoDictionaryKey("CFBundleVersion");
    UserDefaults::current().setString(newFeatureVersionKey, build.value_or(""));
}

Text JOVLoginInfoTools::getNewFeatureVersion()
{
    return UserDefaults::current().stringForKey(newFeatureVersionKey);
}

void JOVLoginInfoTools::saveUserAgreeTipsStatus(const std::string& status)
{
    UserDefaults::current().setString(agreeTipsStatusKey, status);
}

Text JOVLoginInfoTools::getUserAgreeTipsStatus()
{
    return UserDefaults::current().stringForKey(agreeTipsStatusKey);
}

void JOVLoginInfoTools::saveAPPBaseModelStatus(const std::string& status)
{
    UserDefaults::current().setString(modelStatusKey, status);
}

Text JOVLoginInfoTools::getAPPBaseModelStatus()
{
    return UserDefaults::current().stringForKey(modelStatusKey);
}

void JOVLoginInfoTools::saveYKAccount(const std::string& account)
{
    UserDefaults::current().setString(guestAccountKey, account);
}

std::string JOVLoginInfoTools::getYKAccount()
{
    return UserDefaults::current().stringForKey(guestAccountKey).value_or("");
}

Text JOVLoginInfoTools::convertNSDictionaryToJsonString(const nlohmann::json& object)
{
    if (!object.is_object() && !object.is_array())
        return {};
    if (platform::core::SafeJson::nesting(object) > platform::core::SafeJson::maximumNesting)
        return {};
    try {
        return object.dump(2);
    } catch (const nlohmann::json::type_error&) {
        // Text that is not valid UTF-8 cannot be written as JSON.
        return {};
    }
}

std::optional<nlohmann::json> JOVLoginInfoTools::convertJsonStringToNSDictionary(const Text& text)
{
    if (!text.isPresent())
        return std::nullopt;
    auto json = platform::core::SafeJson::parse(text.str());
    if (!json || !(json->is_object() || json->is_array()))
        return std::nullopt;
    return json;
}
