#pragma once

#include "foundation/net/OneRequestPerItem.h"
#include "foundation/store/LoginChangeFollower.h"
#include "home/JOVTabGameServerModel.h"
#include "home/PagedGameList.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
class Button;
}

// The upcoming ("即将开服", type "3") or the opened ("已开服", type "2") servers, ten a page, one row
// each. On an upcoming row the button is the user's start reminder; on an opened row it only shows
// "下载" or "去玩". A tap on a row opens the game's detail page. The reminders are the login's: a
// change of login asks for the list again from page 1, under the new login or as nobody's. Main
// thread only.
class JOVTabGameServer2ListView : public PagedGameList<JOVTabGameServerModel> {
public:
    static constexpr char listPath[] = "game/server_list";
    static constexpr char noticePath[] = "game/set_notice";
    static constexpr char emptyText[] = "暂无区服";
    static constexpr char cellIdentifier[] = "JOVTabGameServer1Cell";

    // Asks for the first page at once.
    static std::shared_ptr<JOVTabGameServer2ListView> initWithFrame(platform::ui::Rect frame, const std::string& type);

    using PagedGameList::PagedGameList;

    std::string className() const override { return "JOVTabGameServer2ListView"; }

    const std::vector<JOVTabGameServerModel>& dataListArr() const { return records(); }

    // The reminder toggle of an upcoming row; the button's tag is its row.
    void clickSetNoticeBtn(platform::ui::Button& button);

private:
    void setMainView(const std::string& type);
    // After a reminder request succeeded: the server's record flips, and every row showing it.
    void noticeToggled(const std::string& serverId);
    // The reminder state of the server as the list shows it; nothing when it is not listed.
    std::optional<Text> noticeOf(const std::string& serverId) const;
    // A reminder toggles on the server: two taps on one server before the answer would set it and
    // take it back, while another server's reminder may go meanwhile.
    OneRequestPerItem m_noticeRequests;
    std::unique_ptr<LoginChangeFollower> m_login;
};
