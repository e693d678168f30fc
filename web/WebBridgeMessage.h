#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform::web {
class ScriptMessageHandler;
class WebView;
} // namespace platform::web

// The names under which the operator's pages post script messages to the web page hosts. Each host
// registers its own list when its web view is built; a page can post only the names its host took.
//
// Main thread only.
class WebBridgeMessage {
public:
    WebBridgeMessage() = delete;

    static constexpr char gameGoBack[] = "gameGoBack";
    static constexpr char gameErrBack[] = "gameErrBack";
    static constexpr char backHome[] = "backHome";
    static constexpr char goMall[] = "goMall";
    static constexpr char chatqq[] = "chatqq";
    static constexpr char copyMsg[] = "copyMsg";
    static constexpr char Add_game_to_desktop[] = "Add_game_to_desktop";
    static constexpr char h5shellAndAppReLogin[] = "h5shellAndAppReLogin";
    static constexpr char RealName[] = "RealName";
    static constexpr char zadav_finishPage[] = "zadav_finishPage";
    static constexpr char exchangeResult[] = "exchangeResult";
    static constexpr char historyBack[] = "historyBack";
    static constexpr char wxAppPay[] = "wxAppPay";
    static constexpr char zfbAppPay[] = "zfbAppPay";
    static constexpr char zadav_shareFriends[] = "zadav_shareFriends";
    static constexpr char shareRegister[] = "shareRegister";
    static constexpr char sy_small_serviceQQ[] = "sy_small_serviceQQ";
    static constexpr char chatQQGroup[] = "chatQQGroup";
    static constexpr char sy_app_kzkf_url[] = "sy_app_kzkf_url";
    static constexpr char kefuPhone[] = "kefuPhone";
    static constexpr char launcherWX[] = "launcherWX";
    static constexpr char zadav_toCertificate[] = "zadav_toCertificate";
    static constexpr char zadav_toAddress[] = "zadav_toAddress";
    static constexpr char zadav_toBindPhone[] = "zadav_toBindPhone";
    static constexpr char zadav_toBindMail[] = "zadav_toBindMail";
    static constexpr char zadav_toChangeHeadImg[] = "zadav_toChangeHeadImg";
    static constexpr char zadav_toBindQQ[] = "zadav_toBindQQ";
    static constexpr char zadav_toChangeNickname[] = "zadav_toChangeNickname";

    // Registers `handler` under every name, in order, on the web view's content controller, which
    // holds it weakly: a host that owns its web view is not kept alive by its own registration.
    static void registerNames(platform::web::WebView& webView,
        const std::weak_ptr<platform::web::ScriptMessageHandler>& handler, const std::vector<std::string>& names);
    // Takes the names off again, for a host that goes away while its web view may live on.
    static void unregisterNames(platform::web::WebView& webView, const std::vector<std::string>& names);
};
