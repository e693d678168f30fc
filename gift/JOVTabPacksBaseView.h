#pragma once

#include "foundation/store/Text.h"
#include "foundation/ui/JOVBaseView.h"

#include <memory>

class GiftPackListView;

// The game tab's last page, "礼包": the operator's gift packs by game (GiftPackListView) under a grey
// line, opening the pack's page and the login screen on the stack that bNavPushVC finds. It asks for
// the list when it is made and again, from an empty list, when the user record is saved or the login
// changes with another token than the one it remembers (a login, a log-out, or another account): the
// codes and claims of a login the user has left must not stay on its rows. A change of the content
// mode does not concern it.
class JOVTabPacksBaseView : public JOVBaseView {
public:
    explicit JOVTabPacksBaseView(platform::ui::Rect frame);
    std::string className() const override { return "JOVTabPacksBaseView"; }

    const std::shared_ptr<GiftPackListView>& listView() const { return m_listView; }
    // The stored token when the page was made or last reloaded for a login; absent when none was
    // stored then, which no later token equals.
    const Text& loginTokenStr() const { return m_loginTokenStr; }

    void statusCenterUserInfoChange(const platform::core::Notification& notice) override;

private:
    void setMainView();
    void reloadWhenTheLoginChanged();

    Text m_loginTokenStr;
    platform::core::NotificationCenter::Observation m_loginChanges;
    std::shared_ptr<GiftPackListView> m_listView;
};
