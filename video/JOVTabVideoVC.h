#pragma once

#include "foundation/ui/JOVTabBaseViewController.h"

// The video tab's root. Its feed comes with the video screens; for now it is the black tab root that
// tells the app when it is on screen, so the window and the tab bar turn dark meanwhile.
class JOVTabVideoVC : public JOVTabBaseViewController {
public:
    static constexpr const char* appearNotification = "kTabVideoViewDidAppear";

    std::string className() const override { return "JOVTabVideoVC"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
};
