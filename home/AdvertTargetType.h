#pragma once

// What a tap on a banner or advert item opens, by the item's "type" (the launch advert uses the same
// codes). Any other value, or none, opens nothing.
struct AdvertTargetType {
    AdvertTargetType() = delete;

    // The general web page host with the item's title and address.
    static constexpr char webPage[] = "0";
    // The detail page of the item's game.
    static constexpr char gameDetail[] = "1";
};
