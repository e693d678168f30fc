#pragma once

#include "foundation/ui/JOVBaseViewController.h"

// The game bill, "游戏账单": the user's game payments with the total spent. For now the page with its
// title; its list comes with the wallet's bills. Its opener checks the login.
class JOVGameBillVC : public JOVBaseViewController {
public:
    std::string className() const override { return "JOVGameBillVC"; }

    void viewDidLoad() override;
};
