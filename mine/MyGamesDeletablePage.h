#pragma once

#include "foundation/net/NewestRequest.h"
#include "foundation/net/OneRequestAtATime.h"
#include "foundation/store/Text.h"
#include "foundation/ui/JOVBaseView.h"
#include "foundation/ui/LoginBoundContent.h"
#include "mine/MyGameChoices.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class Button;
}

// What the two my-games pages that can delete share (recently played, the collection): the delete
// mode that the screen switches, the blue bar with "全选" and "删除", the choices, and the deletion
// with its reply. A page fetches its list when it is made, on every switch of the mode and after a
// deletion, also one whose answer was lost; only the reply to its newest list request counts,
// whatever its code. The games are the login's own: a change of login takes them away at once and
// asks the new login's list; with nobody logged in the page shows nothing, not even its empty row.
// Main thread only.
class MyGamesDeletablePage : public JOVBaseView {
public:
    // Posted after a deletion of everything, with "index" naming the page's list.
    static constexpr const char* kDELETEALLDATAInfoChange = "kDELETEALLDATAInfoChange";
    static constexpr const char* nothingChosenMessage = "请选择要删除的游戏";
    // What a deletion whose answer was lost is told as, once the list shows every chosen game gone.
    static constexpr const char* deletedMessage = "删除成功";

    std::shared_ptr<platform::ui::View> bottomView;
    std::shared_ptr<platform::ui::Button> chooseAllBtn;
    std::shared_ptr<platform::ui::Button> deleteBtn;

    bool isDelete() const { return m_isDelete; }
    const MyGameChoices& chooseMutArr() const { return m_choices; }

    // Delete mode on or off: the bar, "全选" cleared, the list clear of the bar, nothing chosen, and
    // the list fetched again.
    // `answered`, when given, runs once the fresh list is in and applied, whatever came.
    void reloadViewWithType(bool isDelete, std::function<void()> answered = {});
    // "全选": every game chosen, or none.
    void clickChooseAllBtn();
    // "删除": the chosen games' ids, or the toast that none is chosen.
    void clickDeleteBtn();

protected:
    MyGamesDeletablePage(platform::ui::Rect frame, const char* listPath, const char* deletePath, const char* noticeIndex);

    // Adds the bar over the page's list; the page calls it after adding its list.
    void addDeleteBar();
    void requestList(std::function<void()> answered = {});
    void requestDeleteWithIDs(const std::string& ids);
    // The choice mark of one game tapped: it flips, unless the game has no id to send.
    void chooseGame(platform::ui::Button& button, std::size_t group, std::size_t item, const Text& recordId);
    MyGameChoices& choices() { return m_choices; }
    // Whether a list without games shows its empty row now.
    bool mayShowEmpty() const { return m_login.mayShowEmpty(); }
    // Whether the list shown holds none of the games of `joinedIds` (as "删除" sends them).
    bool listsNoneOf(const std::string& joinedIds) const;

    // The page's own part.
    virtual void setRequestDataWithData(const nlohmann::json& reply) = 0;
    virtual void placeListForDeleteMode(bool isDelete) = 0;
    virtual std::vector<std::vector<Text>> recordIds() const = 0;
    virtual void reloadList() = 0;

private:
    const char* m_listPath;
    const char* m_deletePath;
    const char* m_noticeIndex;
    bool m_isDelete { false };
    MyGameChoices m_choices;
    NewestRequest m_listRequests;
    OneRequestAtATime m_deleteRequest;
    // The games of a login that went are nobody's: the page forgets them as a failed reply would.
    LoginBoundContent m_login { LoginBoundContent::Whose::theLogins, [this] { setRequestDataWithData(nlohmann::json()); },
        [this] { requestList(); } };
};
