#pragma once

#include "web/BaseWebViewController.h"

// The earn tab's root: the operator's points mall, shown with the tab bar in the tab's own
// navigation stack. The tab bar makes it once at start and gives it its site path.
class JOVTabShopViewController : public BaseWebViewController {
public:
    // The site path the tab bar passes to setWebUrl.
    static constexpr char sitePath[] = "/mobile/point/index/is_app/1/app_token/";

    std::string className() const override;
};
