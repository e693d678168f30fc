#pragma once

// The page types of the general web page host: a URL the caller gives (0 and 1), or one of the
// operator's own pages (2-12). Values outside 0-12 can be set and open an empty page.
enum class WkWebViewType : unsigned {
    url = 0,
    // The launch advert: its back action runs the caller's block and swiping back is off.
    launchAdvert = 1,
    coupon = 2,
    couponMessage = 3,
    inviteFriends = 4,
    trialPlay = 5,
    subAccount = 6,
    rebate = 7,
    pointTask = 8,
    memberCard = 9,
    recharge = 10,
    // Needs no login.
    customerService = 11,
    feedback = 12,
};
