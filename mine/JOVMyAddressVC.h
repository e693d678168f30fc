#pragma once

#include "foundation/ui/JOVBaseViewController.h"

// The shipping address, "我的收货地址": the address of the stored user record, or "暂无地址". For now
// the address as text under the title; editing comes with the address screens.
class JOVMyAddressVC : public JOVBaseViewController {
public:
    std::string className() const override { return "JOVMyAddressVC"; }

    void viewDidLoad() override;
};
