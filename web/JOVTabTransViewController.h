#pragma once

#include "web/BaseWebViewController.h"

// The trade tab's root: the operator's trade market, shown with the tab bar in the tab's own
// navigation stack. The tab bar makes it once at start and gives it its site path.
class JOVTabTransViewController : public BaseWebViewController {
public:
    // The site path the tab bar passes to setWebUrl.
    static constexpr char sitePath[] = "/mobile/trade/index/is_app/1/app_token/";

    std::string className() const override;
};
