#pragma once

#include "foundation/store/BaseAPPInfomation.h"
#include "foundation/store/BaseLoginInfo.h"
#include "foundation/store/BaseUserInfomation.h"
#include "foundation/store/GameGetModelInfomation.h"
#include "foundation/store/JOVUserProtocolModel.h"
#include "foundation/store/OptionalRecord.h"
#include "foundation/store/Text.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// The one place that keeps what must outlast a launch: the login, the token, the user record, the
// app information, the feature switches, the agreement links, the content mode and a few marks, in
// the environment's user defaults. Records are kept as the server's JSON text and rebuilt on every
// read, so nothing is cached and every write is on disk when the call returns.
//
// It alone posts the notices that tell screens the login or the user record changed, always with no
// sender and an empty user info.
//
// Main thread only.
class JOVLoginInfoTools {
public:
    JOVLoginInfoTools() = delete;

    // A login was stored or removed; first of a pair.
    static constexpr char kJOVCenterUserInfoChange[] = "kJOVCenterUserInfoChange";
    // Second of the same pair, right after the first.
    static constexpr char kRURAVOAccountLoginInfoNotification[] = "kRURAVOAccountLoginInfoNotification";
    // The user record was stored.
    static constexpr char kDAZADAINFOForUserInfoChange[] = "kDAZADAINFOForUserInfoChange";
    // The content mode was switched by the user; the screen that switches it stores it and posts this.
    static constexpr char kCenterModelInfoChange[] = "kCenterModelInfoChange";

    // Stores a login reply's "data" object: stops the one-tap login's token prefetch, then stores the
    // token, the account name and the whole object. The token test reports the login as soon as this
    // returns; the change pair is posted on the next turn of the main queue. A value that is not an
    // object is no login: the stored one stays and nothing is posted. A stored user record of another
    // user than the new login's goes.
    static void saveUserLoginInfo(const nlohmann::json& data);
    static OptionalRecord<BaseLoginInfo> getUserLoginInfo();

    // Store the object's "token" / "account" entry as text; missing or null stores the empty text.
    static void saveUserInfomationToken(const nlohmann::json& data);
    static Text getUserInfomationToken();
    static void saveUserAccountName(const nlohmann::json& data);
    static Text getUserAccountName();

    // Logged in means a stored token that is not empty; nothing else is consulted, not even the
    // login record.
    static bool isLoggedIn();

    // Where an ended login is recorded, so that it stays ended at the next launch.
    enum class EndedLogin {
        // The settings file no longer holds it (or there was none to end).
        written,
        // The settings file could not be written and still holds it; the keychain keeps the ended
        // token, and the next launch ends that login before anything reads it
        // (forgetLoginEndedEarlier). The settings store tries its write again meanwhile.
        keptByKeychain,
        // Neither could be written: the next launch may find the login again.
        notKept,
    };

    // Ends the login: removes the login record, the user record and the token, writes the settings
    // to disk at once, and posts the change pair before returning. Everything else stays: the
    // account name, the guest account, the app information, the switches, the agreements, the
    // content mode and the consent marks. The login is gone for this run whatever the disk says.
    // With no login stored (no token, login record or user record) it changes nothing and posts nothing.
    static EndedLogin removeLoginInfo();
    // At launch, before anything reads the login: a login that an earlier run ended while its
    // settings could not be written is ended now.
    static void forgetLoginEndedEarlier();

    // The largest record text stored: far above any real record, far below what would slow every
    // settings write and every read of the record.
    static constexpr std::size_t maximumRecordBytes = 256 * 1024;

    // Record saves keep the object as JSON text; anything that is not a JSON object, or whose text is
    // over maximumRecordBytes, leaves the key's previous content. Record reads give nothing for a missing key or a text that is not an object.
    // Saving the user record posts kDAZADAINFOForUserInfoChange before returning. A user record is kept
    // only while someone is logged in, and only when it names no other user than the stored login
    // (by user id, else by account name).
    static void saveUserInfo(const nlohmann::json& data);
    static OptionalRecord<BaseUserInfomation> getUserInformation();
    static void saveIndexAppInfo(const nlohmann::json& data);
    static OptionalRecord<BaseAPPInfomation> getIndexAppInformation();
    static void savekGameGetModel(const nlohmann::json& data);
    static OptionalRecord<GameGetModelInfomation> getkGameGetModel();
    static void saveJOVUserProtocolModel(const nlohmann::json& data);
    static OptionalRecord<JOVUserProtocolModel> getJOVUserProtocolModel();

    // The build (the bundle's "CFBundleVersion"; "" when it names none) for which the privacy consent
    // was last decided.
    static void saveNewFeatureVersion();
    static Text getNewFeatureVersion();

    // "1" once the user agreed to the privacy terms.
    static void saveUserAgreeTipsStatus(const std::string& status);
    static Text getUserAgreeTipsStatus();

    // The content mode, ModelStatus: "1" mobile games, "2" H5 games, or the server's own text.
    static void saveAPPBaseModelStatus(const std::string& status);
    static Text getAPPBaseModelStatus();

    // The account name of this device's guest account; "" when none was stored.
    static void saveYKAccount(const std::string& account);
    static std::string getYKAccount();

    // Pretty-printed JSON text of an object or array; nothing for any other value or for text that
    // is not valid UTF-8.
    static Text convertNSDictionaryToJsonString(const nlohmann::json& object);
    // The object or array that a text holds; nothing for no text or text that is not such JSON.
    static std::optional<nlohmann::json> convertJsonStringToNSDictionary(const Text& text);
};
