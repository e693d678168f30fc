#include "support/PairedFigures.h"
#include "support/SecondsOf.h"

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/net/ResponseEnvelope.h"
#include "foundation/store/JsonRecord.h"
#include "foundation/store/RecordField.h"
#include "platform/core/FileIO.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

// A game of a list as the feed and the ranking show it: the catalogue's fields.
struct ListedGame {
    Text game_id {};
    Text game_name {};
    Text icon {};
    Text color {};
    Text sdk_version {};
    Text game_type_name {};
    Text features {};
    Text game_size {};
    Text dow_num {};
    Text down_status {};
    Text screen_type {};
    Text fullscreen {};
    Text score {};

    static const RecordFields<ListedGame>& jsonFields()
    {
        using R = ListedGame;
        static const RecordFields<R> fields {
            { "game_id", &R::game_id },
            { "game_name", &R::game_name },
            { "icon", &R::icon },
            { "color", &R::color },
            { "sdk_version", &R::sdk_version },
            { "game_type_name", &R::game_type_name },
            { "features", &R::features },
            { "game_size", &R::game_size },
            { "dow_num", &R::dow_num },
            { "down_status", &R::down_status },
            { "screen_type", &R::screen_type },
            { "fullscreen", &R::fullscreen },
            { "score", &R::score },
        };
        return fields;
    }
};

// A page of a list reply of about a megabyte: the demo server's catalogue games over and over, each
// with an id of its own, in the envelope.
std::string megabyteListReply()
{
    const auto catalogue = platform::core::FileIO::read(std::string(GAMEBOX_SOURCE_DIR) + "/server/fixtures/games.json");
    if (!catalogue)
        throw std::runtime_error("no game catalogue");
    const auto games = nlohmann::json::parse(*catalogue).at("games");
    auto list = nlohmann::json::array();
    std::size_t size = 0;
    for (int id = 0; size < 1'000'000; ++id) {
        auto game = games.at(static_cast<std::size_t>(id) % games.size());
        game["game_id"] = std::to_string(100000 + id);
        size += game.dump().size() + 1;
        list.push_back(std::move(game));
    }
    return nlohmann::json { { "code", 200 }, { "msg", "成功" }, { "data", { { "list", std::move(list) }, { "page", 1 } } } }.dump();
}

} // namespace

// A megabyte list reply read the way a list screen reads it (the envelope, "data" where the reply
// holds it, the records) against a bare parse of the same text.
static void BM_MegabyteListReplyIntoRecords(benchmark::State& state)
{
    const std::string body = megabyteListReply();
    PairedFigures seconds;
    std::size_t records = 0;
    for (auto _ : state) {
        const double read = secondsOf([&] {
            const auto reply = ResponseEnvelope::read(body);
            const auto& data = RequestHttpEngine::dataDicWithData(ResponseEnvelope::data(reply));
            static const nlohmann::json none;
            const auto list = data.find("list");
            // Both sides references: a conditional with a temporary on one side would copy the list.
            const auto games = JsonRecord::readList<ListedGame>(list == data.end() ? none : *list);
            records = games.size();
            benchmark::DoNotOptimize(games.data());
        });
        const double parse = secondsOf([&] { benchmark::DoNotOptimize(nlohmann::json::parse(body)); });
        seconds.add(read, parse);
        state.SetIterationTime(read);
    }
    state.counters["records"] = static_cast<double>(records);
    state.counters["read_ms"] = seconds.measured() * 1e3;
    state.counters["parse_ms"] = seconds.reference() * 1e3;
    state.counters["x_parse"] = seconds.ratio();
    state.counters["goal_x"] = 1.5;
}
BENCHMARK(BM_MegabyteListReplyIntoRecords)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);
