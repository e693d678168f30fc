#include "foundation/ui/JOVBaseTipsView.h"

#include "platform/core/Log.h"

void JOVBaseTipsView::showWithTitle(const Text& title)
{
    platform::core::Log::info("toast: " + title.str());
}
