#pragma once

#include <string>

// What the installation's bundle settings say about the operator: the server's base address, the
// universal-link base, the default promote id, and the WeChat and QQ application identifiers. The
// settings are read again at every call; a missing or wrongly typed setting gives "".
//
// Main thread only.
class SYGetBaseSettingTools {
public:
    SYGetBaseSettingTools() = delete;

    // The setting that holds the server's base address.
    static constexpr const char* baseURLKey = "VAROBASEURL";

    // "VAROBASEURL": the server's base address, without a trailing "/".
    static std::string getAPPBaseURLStr();
    // The base address in its https form: unchanged when it holds "https", with an "s" added after
    // the first "http" otherwise; "" when it holds neither.
    static std::string getUniversalLinkStr();
    // "VAROPromoteID": the promote id used when the build carries no other.
    static std::string getAPPBasePromoteID();
    // The first URL scheme of the URL type named "VAROWXAPPID".
    static std::string getAPPBaseVAROWXAPPID();
    // The first URL scheme of the URL type named "VAROQQAPPID" without its leading "tencent".
    static std::string getAPPBaseVAROQQAPPID();
};
