/*
 * Compares the user's level with the pack's and sets the claim button's look and state. The two
 * steps are separate so that the caller can leave out the gate for a code already held.
 */
#include "gift/GiftVipGate.h"

#include "foundation/store/JOVLoginInfoTools.h"
#include "foundation/ui/DesignUnits.h"
#include "platform/core/LeadingNumber.h"
#include "platform/ui/Button.h"

using platform::core::LeadingNumber;
using design::hex;

bool GiftVipGate::isBelowPackVip(const Text& packVip)
{
    if (!JOVLoginInfoTools::isLoggedIn())
        return false;
    const auto user = JOVLoginInfoTools::getUserInformation();
    // Strictly below: level 3 passes a pack of level 3 but not one of level 4.
    return LeadingNumber::integerValue(user->vip_level.str()) < LeadingNumber::integerValue(packVip.str());
}

void GiftVipGate::styleClaimButton(platform::ui::Button& button, bool gated)
{
    button.setEnabled(!gated);
    button.setTitleColor(gated ? hex("#999999") : hex("#ffffff"));
    button.setBackgroundColor(gated ? hex("#E2E2E2") : hex("#2089FE"));
}
