#pragma once

#include "foundation/net/OneRequestAtATime.h"

#include <functional>
#include <map>
#include <string>

// The action of a list whose rows each act on their own item (claim this pack, delete that gift):
// every item is an action of its own, as OneRequestAtATime keeps one, so while one row's request is
// out the other rows act as usual and only that row waits for its answer.
//
// Main thread only.
class OneRequestPerItem {
public:
    bool isOut(const std::string& item) const;

    // OneRequestAtATime::post for the item's own action.
    bool post(const std::string& item, const std::string& path, const RequestParameters& parameters, RequestResultBlock block,
        RequestDroppedBlock dropped = {});
    // OneRequestAtATime::hold for the item's own action.
    std::function<void()> hold(const std::string& item);

private:
    OneRequestAtATime& action(const std::string& item);

    // Only items whose request is out, or was until their answer came.
    std::map<std::string, OneRequestAtATime> m_items;
};
