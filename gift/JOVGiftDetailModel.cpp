#include "gift/JOVGiftDetailModel.h"

#include "platform/core/LeadingNumber.h"

using platform::core::LeadingNumber;

bool JOVGiftDetailModel::isReceived() const
{
    return received == Text("1");
}

double JOVGiftDetailModel::remainNumValue() const
{
    return LeadingNumber::doubleValue(remain_num.str());
}

double JOVGiftDetailModel::noviceNumValue() const
{
    return LeadingNumber::doubleValue(novice_num.str());
}

long long JOVGiftDetailModel::vipLevelValue() const
{
    return LeadingNumber::integerValue(vip.str());
}

const RecordFields<JOVGiftDetailModel>& JOVGiftDetailModel::jsonFields()
{
    using R = JOVGiftDetailModel;
    static const RecordFields<R> fields {
        { "competence", &R::competence },
        { "desribe", &R::desribe },
        { "digest", &R::digest },
        { "end_time", &R::end_time },
        { "game_id", &R::game_id },
        { "game_name", &R::game_name },
        { "gift_id", &R::gift_id },
        { "giftbag_name", &R::giftbag_name },
        { "giftbag_version", &R::giftbag_version },
        { "icon", &R::icon },
        { "notice", &R::notice },
        { "novice", &R::novice },
        { "novice_num", &R::novice_num },
        { "received", &R::received },
        { "relation_game_id", &R::relation_game_id },
        { "relation_game_name", &R::relation_game_name },
        { "remain_num", &R::remain_num },
        { "sdk_version", &R::sdk_version },
        { "start_time", &R::start_time },
        { "surplus", &R::surplus },
        { "vip", &R::vip },
        { "screen_type", &R::screen_type },
    };
    return fields;
}
