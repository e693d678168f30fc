#pragma once

#include "foundation/ui/JOVTabBaseViewController.h"

#include <string>

// The trade tab: the operator's trade market page.
class JOVTabTransViewController : public JOVTabBaseViewController {
public:
    std::string className() const override { return "JOVTabTransViewController"; }
    void setWebUrl(std::string path) { m_webUrl = std::move(path); }
    const std::string& webUrl() const { return m_webUrl; }

private:
    std::string m_webUrl;
};
