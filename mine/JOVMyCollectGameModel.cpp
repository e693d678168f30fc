/*
 * Reads a day's games out of the raw JSON on demand. gameCount is the bound for gameAt, which
 * keeps it from indexing past the array or into a value that is no array.
 */
#include "mine/JOVMyCollectGameModel.h"

std::size_t JOVMyCollectGameModel::gameCount() const
{
    return listModel.is_array() ? listModel.size() : 0;
}

JOVMyGameListModel JOVMyCollectGameModel::gameAt(std::size_t index) const
{
    if (index >= gameCount())
        return {};
    return JsonRecord::read<JOVMyGameListModel>(listModel[index]);
}

const RecordFields<JOVMyCollectGameModel>& JOVMyCollectGameModel::jsonFields()
{
    using R = JOVMyCollectGameModel;
    static const RecordFields<R> fields {
        { "date", &R::date },
        { "list", &R::listModel },
    };
    return fields;
}
