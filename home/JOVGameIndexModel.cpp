/*
 * Maps the home index's JSON keys to its members; only "adv" goes to one of another name,
 * advDicModel.
 */
#include "home/JOVGameIndexModel.h"

const RecordFields<JOVGameIndexModel>& JOVGameIndexModel::jsonFields()
{
    using R = JOVGameIndexModel;
    static const RecordFields<R> fields {
        { "article", &R::article },
        { "gonggao", &R::gonggao },
        { "hot", &R::hot },
        { "news", &R::news },
        { "recommend", &R::recommend },
        { "recent_play", &R::recent_play },
        { "adv", &R::advDicModel },
    };
    return fields;
}
