#pragma once

#include "foundation/ui/JOVBaseTipsView.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Label.h"

#include <string>

// The newest toast's text, or "" when none shows: what a person reads over the screen.
inline std::string shownToast(const platform::testing::UiDriver& ui)
{
    const auto shown = ui.findAll<JOVBaseTipsView>();
    return shown.empty() ? std::string() : shown.back()->label().text();
}
