#pragma once

#include "foundation/ui/JOVBaseView.h"
#include "web/ShareTarget.h"
#include "web/ZHOauthManagerDelegate.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::ui {
class Button;
}

// The share sheet: a dimmed full-screen overlay with a card of four targets (QQ friend, Qzone,
// WeChat friend, Moments) that the caller adds to the key window. The game form, titled "游戏分享",
// shares the game's page; the page form shares the link a web page gave. A tap on a target tells the
// block first, hands the share to the QQ or WeChat bridge and closes the sheet; a tap on the dimmed
// background only closes it. Main thread only.
class JOVShareView : public JOVBaseView, public ZHOauthManagerDelegate {
public:
    // The id that marks the page form.
    static constexpr char pageFormGameId[] = "00000";

    // The game form: the game's name, icon, features text and id.
    static std::shared_ptr<JOVShareView> initShareViewWithTitle(const std::string& title, const std::string& icon,
        const std::string& content, const std::string& gameId);
    // The page form's last argument: the page's link.
    struct WithURL {
        std::string url;
    };
    // The page form: the page's title, logo, description and link.
    static std::shared_ptr<JOVShareView> initShareViewWithTitle(const std::string& title, const std::string& icon,
        const std::string& content, const WithURL& url);

    JOVShareView();
    std::string className() const override { return "JOVShareView"; }

    const std::string& titleStr() const { return m_titleStr; }
    const std::string& iconStr() const { return m_iconStr; }
    const std::string& contentStr() const { return m_contentStr; }
    const std::string& game_id() const { return m_gameId; }
    const std::string& urlStr() const { return m_urlStr; }
    // Told the target's index first when a target is tapped.
    void setBlock(std::function<void(int)> block) { m_block = std::move(block); }

    // "<base>/mobile/game/detail/game_id/<id>/pid/<promote id>".
    static std::string GameShareLink(const std::string& gameId);
    // What a target shares: the page form's link, or the game's page.
    std::string shareLink() const;

    void clickButton(platform::ui::Button& sender);
    void clickExitBtn();
    // A share's outcome: nothing more to do.
    void shareResult(int) override { }

private:
    void setMainView(bool pageForm);

    std::string m_titleStr;
    std::string m_iconStr;
    std::string m_contentStr;
    std::string m_gameId;
    std::string m_urlStr;
    std::function<void(int)> m_block;
};
