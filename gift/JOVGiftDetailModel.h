#pragma once

#include "foundation/store/RecordField.h"

// One gift pack as the server describes it: its name and texts, its validity, how many codes it had
// and has left, the VIP level it needs and, for the logged-in user, whether it was claimed and which
// code the user got. Built from a reply for each showing and replaced, never updated; never sent back
// or stored.
struct JOVGiftDetailModel {
    // Who may redeem the pack.
    Text competence {};
    // How to use the codes (the key is spelt so by the server).
    Text desribe {};
    // What the pack contains.
    Text digest {};
    // The last moment of validity; "0" means the pack never expires.
    Text end_time {};
    Text game_id {};
    Text game_name {};
    Text gift_id {};
    Text giftbag_name {};
    Text giftbag_version {};
    // The picture shown with the pack.
    Text icon {};
    // Precautions.
    Text notice {};
    // The activation code the current user received.
    Text novice {};
    // How many codes the pack had in all.
    Text novice_num {};
    // "1" when the current user has claimed the pack.
    Text received {};
    Text relation_game_id {};
    Text relation_game_name {};
    // How many codes are left.
    Text remain_num {};
    Text sdk_version {};
    Text start_time {};
    Text surplus {};
    // The lowest VIP level that may claim the pack.
    Text vip {};
    Text screen_type {};

    // Exactly "1": any other value, or none, is not claimed.
    bool isReceived() const;
    // The leading number of the text, 0 when it has none.
    double remainNumValue() const;
    double noviceNumValue() const;
    // The leading whole number, 0 when there is none (so no VIP level at all reads as level 0).
    long long vipLevelValue() const;
    // The share of codes left as the pages print it: "66.66%" for 2 of 3. Six decimals are cut to
    // five characters and printed again with two, so digits beyond the cut are dropped (66.66%, 6.67%
    // for 2 of 30, 0.67% for 2 of 300). A pack with no codes at all, or a count that is no finite
    // number, shows "0.00%", never "nan" or "inf".
    std::string remainingShare() const;

    static const RecordFields<JOVGiftDetailModel>& jsonFields();
    friend bool operator==(const JOVGiftDetailModel&, const JOVGiftDetailModel&) = default;
};
