#pragma once

#include "foundation/ui/JOVBaseViewController.h"

// The information centre: activities, notices, news and guides. Its tabs and lists come with the
// information centre; for now it is the page.
class JOVInformationVC : public JOVBaseViewController {
public:
    std::string className() const override { return "JOVInformationVC"; }
};
