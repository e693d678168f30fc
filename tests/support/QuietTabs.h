#pragma once

#include "platform/testing/FakeServer.h"

#include <nlohmann/json.hpp>

// The tab roots load their pages as soon as the tab bar is built (the game tab's feed and gift
// page, ...). Tests about something else answer those loads empty, so that no failure toast covers
// the screen they look at. A page that starts loading at build adds its path here.
inline void answerTabPagesEmpty(platform::testing::FakeServer& server)
{
    using platform::testing::FakeReply;
    for (const char* objectPath : { "game/index" })
        server.route(objectPath, FakeReply::json({ { "code", 200 }, { "data", nlohmann::json::object() } }));
    for (const char* listPath : { "gift/gift", "game/server_list", "game/rank_list", "game/discount_game", "game/category_list",
             "game/category_game_list" })
        server.route(listPath, FakeReply::json({ { "code", 200 }, { "data", nlohmann::json::array() } }));
}
