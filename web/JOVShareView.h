#pragma once

#include "foundation/ui/JOVBaseView.h"

#include <memory>
#include <string>

// The share sheet of a game: a dimmed full-screen overlay with a card titled "游戏分享" that the
// caller adds to the key window. For now it keeps what it is to share and closes on any tap; the
// share targets come with the QQ and WeChat sharing.
class JOVShareView : public JOVBaseView {
public:
    static std::shared_ptr<JOVShareView> initShareViewWithTitle(const std::string& title, const std::string& icon,
        const std::string& content, const std::string& gameId);

    JOVShareView();
    std::string className() const override { return "JOVShareView"; }

    const std::string& titleStr() const { return m_titleStr; }
    const std::string& iconStr() const { return m_iconStr; }
    const std::string& contentStr() const { return m_contentStr; }
    const std::string& game_id() const { return m_gameId; }

    void clickExitBtn();

private:
    void setMainView();

    std::string m_titleStr;
    std::string m_iconStr;
    std::string m_contentStr;
    std::string m_gameId;
};
