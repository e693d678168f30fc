/*
 * Parses the game list once, at construction; each look-up then passes what it returns through
 * withBase for the caller's URL.
 */
#include "server/GameCatalogue.h"

#include "server/DemoReplies.h"

namespace demo {

GameCatalogue::GameCatalogue(const std::filesystem::path& fixtures)
{
    // With exceptions off, broken JSON gives a discarded value, which is no object, so the
    // catalogue becomes an empty array.
    const auto parsed = nlohmann::json::parse(readFile(fixtures / "games.json"), nullptr, false);
    m_games = parsed.is_object() && parsed["games"].is_array() ? parsed["games"] : nlohmann::json::array();
}

nlohmann::json GameCatalogue::all(const std::string& baseURL) const
{
    return withBase(m_games, baseURL);
}

nlohmann::json GameCatalogue::find(const std::string& gameId, const std::string& baseURL) const
{
    for (const auto& game : m_games) {
        if (game.value("game_id", "") == gameId)
            return withBase(game, baseURL);
    }
    return nullptr;
}

} // namespace demo
