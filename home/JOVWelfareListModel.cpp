/*
 * Supplies the table that ties the JSON keys of a welfare record to the members of
 * JOVWelfareListModel.
 */
#include "home/JOVWelfareListModel.h"

// Keys match the member names except "id", which goes to welfare_id. A new member needs its own
// entry here to be part of the table.
const RecordFields<JOVWelfareListModel>& JOVWelfareListModel::jsonFields()
{
    using R = JOVWelfareListModel;
    // Built on the first call and shared afterwards, so the returned reference stays valid between
    // calls.
    static const RecordFields<R> fields {
        { "continue_discount", &R::continue_discount },
        { "continue_status", &R::continue_status },
        { "first_discount", &R::first_discount },
        { "first_status", &R::first_status },
        { "game_name", &R::game_name },
        { "id", &R::welfare_id },
        { "type", &R::type },
        { "bind_recharge_discount", &R::bind_recharge_discount },
        { "dow_num", &R::dow_num },
        { "game_id", &R::game_id },
        { "game_size", &R::game_size },
        { "game_type_name", &R::game_type_name },
        { "icon", &R::icon },
        { "ratio", &R::ratio },
        { "relation_game_id", &R::relation_game_id },
        { "relation_game_name", &R::relation_game_name },
        { "bind_first_status", &R::bind_first_status },
        { "bind_first_discount", &R::bind_first_discount },
        { "bind_continue_status", &R::bind_continue_status },
        { "bind_continue_discount", &R::bind_continue_discount },
    };
    return fields;
}
