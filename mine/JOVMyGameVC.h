#pragma once

#include "foundation/net/NewestRequest.h"
#include "foundation/store/LoginChangeFollower.h"
#include "foundation/ui/JOVBaseViewController.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace platform::ui {
class Button;
class ScrollView;
} // namespace platform::ui

class KZAverageShowView;
class JOVMyCollectionView;
class JOVMyDownloadView;

// My games: the strip "云游戏", "最近在玩", "我的收藏" in the bar over three pages side by side (the
// cloud games, the recently played games, the collection), which only the strip turns. The bar's
// delete button switches the two deletable pages' delete mode together; its selected state is the
// mode the screen last asked for. Choosing a deletable page checks whether its list holds anything,
// and shows the button only then. The pages ask for their lists themselves; the screen sends nothing
// on opening. Its openers check the login. A change of login ends delete mode and hides the button
// until a page is chosen again.
class JOVMyGameVC : public JOVBaseViewController {
public:
    std::string className() const override { return "JOVMyGameVC"; }

    std::shared_ptr<platform::ui::Button> deleteBtn;
    std::shared_ptr<KZAverageShowView> otherLoginSubView;
    std::shared_ptr<platform::ui::ScrollView> scrollView;
    std::shared_ptr<JOVMyDownloadView> myDownloadView;
    std::shared_ptr<JOVMyCollectionView> myCollectionView;

    void viewDidLoad() override;

    void setMainView();
    // Underlines the tab and shows its page.
    void changeTab(int index);
    // The bar button: flips the mode and tells the two deletable pages.
    void clickDeleteBtn(platform::ui::Button& button);
    // Asks for the collection (YES) or the recently played list (NO), to learn whether it is empty.
    void requestForkUserMyDownGameWithType(bool isCollection);
    // Any reply: the button shows, unless the list holds nothing, and then that page leaves delete
    // mode too. The button's selected state stays.
    void setRequestDataWithData(const nlohmann::json& reply, bool isCollection);
    // A page deleted everything: that page leaves delete mode and its list is checked again.
    void statusDeleteDataUserInfoChange(const platform::core::Notification& notice);

private:
    void tellPage(bool isCollection, bool isDelete);

    platform::core::NotificationCenter::Observation m_deleteAllObservation;
    // Only the newest check counts: an older one could hide the button over a list that has games.
    NewestRequest m_checks;
    // The games of a login that went are not there to delete: the button goes, and delete mode ends.
    std::unique_ptr<LoginChangeFollower> m_login;
};
