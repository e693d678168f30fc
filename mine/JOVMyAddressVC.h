#pragma once

#include "foundation/ui/JOVBaseViewController.h"

// The shipping address list, "我的收货地址". For now the page under its title; the address comes with the address screens.
class JOVMyAddressVC : public JOVBaseViewController {
public:
    std::string className() const override { return "JOVMyAddressVC"; }

    void viewDidLoad() override;
};
