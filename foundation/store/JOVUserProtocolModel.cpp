#include "foundation/store/JOVUserProtocolModel.h"

const RecordFields<JOVUserProtocolModel>& JOVUserProtocolModel::jsonFields()
{
    using R = JOVUserProtocolModel;
    static const RecordFields<R> fields {
        { "post_title", &R::post_title },
        { "url", &R::url },
        { "privacy_title", &R::privacy_title },
        { "privacy_url", &R::privacy_url },
    };
    return fields;
}
