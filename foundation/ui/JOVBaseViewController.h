#pragma once

#include "foundation/store/Text.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

namespace platform::ui {
class Button;
class ImageView;
class Label;
} // namespace platform::ui

// The base of every pushed page: hides the system bars and draws its own bar (a centred title, a back
// image and a hairline) above a content view, where subclasses put their views. It hears the change
// notices of the login and settings store and offers the usual way to the login screen.
class JOVBaseViewController : public platform::ui::ViewController, public platform::ui::InteractivePopDelegate {
public:
    std::string className() const override { return "JOVBaseViewController"; }

    std::shared_ptr<platform::ui::View> bNaviView;
    std::shared_ptr<platform::ui::Label> bTitleLab;
    std::shared_ptr<platform::ui::ImageView> backImgView;
    std::shared_ptr<platform::ui::Button> bBackBtn;
    std::shared_ptr<platform::ui::View> lineView;
    std::shared_ptr<platform::ui::View> bContentView;

    // Subclasses call the base first.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Empty hides the title; any other text shows it.
    void setNavTitle(const Text& title);
    // The back area's tap: pops the page, unless the back button carries the tag 2200.
    virtual void clickBackBtn();
    // Pushes a new login screen on the page's navigation controller.
    void addLoginVC();

    // Hooks: the user record was saved; the content mode was switched.
    virtual void statusCenterUserInfoChange(const platform::core::Notification&) { }
    virtual void statuskCenterModelInfoChange(const platform::core::Notification&) { }

    static constexpr int backIgnoredTag = 2200;

protected:
    virtual void setDefaultView();

private:
    std::vector<platform::core::NotificationCenter::Observation> m_observations;
};
