#pragma once

#include "platform/ui/ViewController.h"

// The first screen, at the root of the launch navigation stack.
class JOVViewController : public platform::ui::ViewController {
public:
    std::string className() const override { return "JOVViewController"; }
    void viewDidLoad() override;
};
