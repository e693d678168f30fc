/*
 * Maps the banner keys to their members, three of which add "Model" to the key.
 */
#include "home/JOVADVDicModel.h"

const RecordFields<JOVADVDicModel>& JOVADVDicModel::jsonFields()
{
    using R = JOVADVDicModel;
    static const RecordFields<R> fields {
        { "slide", &R::slide },
        { "active", &R::activeModel },
        { "hot", &R::hotModel },
        { "news", &R::newsModel },
    };
    return fields;
}
