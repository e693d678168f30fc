#pragma once

#include "foundation/ui/JOVTabBaseViewController.h"

#include <memory>

class JOVVideoBaseView;

// The video tab's root: the recommend feed over the whole black screen. The feed plays only while the
// tab is shown; the tab tells the app when it is on screen, so the window and the tab bar turn dark
// meanwhile.
class JOVTabVideoVC : public JOVTabBaseViewController {
public:
    static constexpr const char* appearNotification = "kTabVideoViewDidAppear";

    ~JOVTabVideoVC() override;

    std::string className() const override { return "JOVTabVideoVC"; }

    // Made with the screen's view.
    JOVVideoBaseView* videoBaseView() const { return m_videoBaseView.get(); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void setMainView();

    std::shared_ptr<JOVVideoBaseView> m_videoBaseView;
};
