#pragma once

#include "web/BaseWebViewController.h"

// A cloud game's page: full screen, without status bar or tab bar. The game detail page and the
// user's cloud-game list push it without animation, with the game's complete URL (without its
// ".html" ending) as webUrl. It is made anew for each visit and lives until it is closed.
class JOVCloudGameViewController : public BaseWebViewController {
public:
    JOVCloudGameViewController();

    std::string className() const override;
};
