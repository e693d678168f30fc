#pragma once

#include "foundation/ui/JOVBaseViewController.h"

// The search screen, opened from the game tab's search box. Its lists come with the search screens.
class JOVSearchBaseVC : public JOVBaseViewController {
public:
    std::string className() const override { return "JOVSearchBaseVC"; }
};
