#pragma once

#include "foundation/store/LoginChangeFollower.h"
#include "foundation/store/Text.h"
#include "foundation/ui/JOVBaseView.h"

#include <memory>

class GiftPackListView;

// The game tab's last page, "礼包": the operator's gift packs by game (GiftPackListView) under a grey
// line, opening the pack's page and the login screen on the stack that bNavPushVC finds. It asks for
// the list when it is made and again, from an empty list, when the stored login changes (a login, a
// log-out, or another account), whether the login notice or a saved user record tells first: the codes
// and claims of a login the user has left must not stay on its rows. A notice that leaves the login as
// it was, or a change of the content mode, does not concern it.
class JOVTabPacksBaseView : public JOVBaseView {
public:
    explicit JOVTabPacksBaseView(platform::ui::Rect frame);
    std::string className() const override { return "JOVTabPacksBaseView"; }

    const std::shared_ptr<GiftPackListView>& listView() const { return m_listView; }
    // The stored token when the page was made or last reloaded for a login; "" for nobody.
    Text loginTokenStr() const { return m_login.shownLogin(); }

    void statusCenterUserInfoChange(const platform::core::Notification& notice) override;

private:
    void setMainView();

    LoginChangeFollower m_login;
    std::shared_ptr<GiftPackListView> m_listView;
};
