#pragma once

#include "foundation/ui/JOVTabBaseViewController.h"

// The game tab's root. Its bar, sub-tabs and pages come with the game tab's own screens.
class JOVTabGameVC : public JOVTabBaseViewController {
public:
    std::string className() const override { return "JOVTabGameVC"; }
};
