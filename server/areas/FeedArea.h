#pragma once

#include "server/areas/DemoArea.h"

#include <nlohmann/json.hpp>

#include <string>

namespace demo {

// The game tab: the recommend feed, open-server lists, rankings, categories, discounts and the search.
//
// "game/index" answers from feed/index-<model>.json ("1" mobile games, "2" H5 games; any other
// model is taken as "1"): banners and adverts as they stand, announcements and articles that name
// articles by id, shown as the information centre lists them (newest first), and game lists that
// name catalogue games by id, each entry filled with the game's catalogue record under the entry's
// own extras (its server and opening time, days counted from the day it is served), so that every
// game the feed shows opens the detail page the server knows. An id that names nothing is left out.
class FeedArea : public DemoArea {
public:
    explicit FeedArea(DemoServer& server);

    nlohmann::json homeIndex(const std::string& model, const std::string& baseURL) const;
};

} // namespace demo
