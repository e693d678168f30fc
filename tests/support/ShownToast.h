#pragma once

#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Label.h"

#include <string>
#include <vector>

// The newest toast's text, or "" when none shows: what a person reads over the screen.
inline std::string shownToast(const platform::testing::UiDriver& ui)
{
    const auto shown = ui.findAll<JOVBaseTipsView>();
    return shown.empty() ? std::string() : shown.back()->label().text();
}

// Every toast that shows, the oldest first: one outcome should leave one, not one over another.
inline std::vector<std::string> shownToasts(const platform::testing::UiDriver& ui)
{
    std::vector<std::string> texts;
    for (const auto* toast : ui.findAll<JOVBaseTipsView>())
        texts.push_back(toast->label().text());
    return texts;
}
