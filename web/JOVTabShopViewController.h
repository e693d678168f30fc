#pragma once

#include "foundation/ui/JOVTabBaseViewController.h"

#include <string>

// The earn tab: the operator's points mall page.
class JOVTabShopViewController : public JOVTabBaseViewController {
public:
    std::string className() const override { return "JOVTabShopViewController"; }
    void setWebUrl(std::string path) { m_webUrl = std::move(path); }
    const std::string& webUrl() const { return m_webUrl; }

private:
    std::string m_webUrl;
};
