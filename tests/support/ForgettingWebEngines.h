#pragma once

#include "platform/web/WebEngineFactory.h"

#include <memory>

// Web engines that make none (web views record) and count how often they were told to forget what
// the pages left, as a log-out tells them.
class ForgettingWebEngines : public platform::web::WebEngineFactory {
public:
    int forgotten { 0 };

    std::unique_ptr<platform::web::WebEngine> makeEngine(platform::web::WebEngineClient&, const platform::web::WebViewConfiguration&,
        double) override
    {
        return nullptr;
    }
    void removeAllWebsiteData() override { ++forgotten; }
};
