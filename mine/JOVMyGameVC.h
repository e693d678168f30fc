#pragma once

#include "foundation/ui/JOVBaseViewController.h"

// The user's games: cloud games, recently played and the collection. Its pages come with the user
// centre; for now it is the page. Its callers check the login.
class JOVMyGameVC : public JOVBaseViewController {
public:
    std::string className() const override { return "JOVMyGameVC"; }
};
