/*
 * Pins down how JSON values turn into Text fields and records, and how records turn back into
 * JSON. Tag and Game name their keys in jsonFields(); JsonRecord reads and writes them by those
 * lists, and the defaulted comparisons check the outcome member by member. Through all the tests
 * runs the difference between absent and empty: a missing, null or mistyped entry leaves a field
 * absent, while an empty text counts as present.
 */
#include "foundation/store/JsonRecord.h"
#include "foundation/store/RecordField.h"

#include <gtest/gtest.h>

#include <sstream>

using nlohmann::json;

namespace {

// Test records that use every kind of field: text, a renamed key, a nested record, a list of records
// and a list of texts.
struct Tag {
    Text name {};

    static const RecordFields<Tag>& jsonFields()
    {
        // Built on the first call and kept for the rest of the program, so the returned reference
        // stays valid.
        static const RecordFields<Tag> fields { { "name", &Tag::name } };
        return fields;
    }
    friend bool operator==(const Tag&, const Tag&) = default;
};

struct Game {
    Text id {};
    Text title {};
    // Tells no tag at all from a tag whose fields are all absent; both states occur in the cases
    // below.
    OptionalRecord<Tag> mainTag {};
    std::vector<Tag> tags {};
    std::vector<Text> labels {};

    static const RecordFields<Game>& jsonFields()
    {
        using R = Game;
        // The keys game_name and main_tag differ from their members title and mainTag, so a reader
        // that went by member names would fail the cases below.
        static const RecordFields<R> fields {
            { "id", &R::id },
            { "game_name", &R::title },
            { "main_tag", &R::mainTag },
            { "tags", &R::tags },
            { "labels", &R::labels },
        };
        return fields;
    }
    friend bool operator==(const Game&, const Game&) = default;
};

// Goes through operator<<, which GoogleTest also uses to show a Text in a failure message.
std::string printed(const Text& text)
{
    std::ostringstream stream;
    stream << text;
    return stream.str();
}

} // namespace

TEST(TextTest, AbsentIsNotTheEmptyText)
{
    const Text absent;
    const Text empty = "";
    EXPECT_FALSE(absent.isPresent());
    EXPECT_TRUE(empty.isPresent());
    EXPECT_NE(absent, empty);
    EXPECT_NE(absent, "1");
    EXPECT_TRUE(absent.isEmpty());
    EXPECT_TRUE(empty.isEmpty());
    // str() gives the same result for absent and empty, and so does isEmpty(); only isPresent(), a
    // comparison or the printed form tells them apart.
    EXPECT_EQ(absent.str(), "");
    EXPECT_EQ(printed(absent), "(absent)");
    EXPECT_EQ(printed(empty), "\"\"");
}

TEST(TextTest, ComparesWithPlainTextAndMakesNullPointersAbsent)
{
    const Text on = "1";
    EXPECT_EQ(on, "1");
    EXPECT_EQ(on, std::string("1"));
    EXPECT_NE(on, "0");
    EXPECT_FALSE(on.isEmpty());

    // The variable gives the null the type const char*, so the constructor under test is the one
    // taking a character pointer.
    const char* nothing = nullptr;
    EXPECT_FALSE(Text(nothing).isPresent());
    EXPECT_FALSE(Text(std::optional<std::string>()).isPresent());
    EXPECT_EQ(Text(std::optional<std::string>("x")), "x");
}

TEST(JsonRecordTest, TextFormOfEveryKindOfValue)
{
    struct Case {
        const char* input;
        Text expected;
    };
    // The two long integers are the limits of unsigned and signed 64-bit numbers; a detour through
    // double would round the first. Floating values lose a zero fraction, so 12.0 gives 12 and
    // -0.0 gives 0, yet the quoted "12.0" is left alone. 9007199254740992.0 is 2 to the 53rd and
    // must come out without an exponent, while 1e300 keeps one. Null, objects and arrays have no
    // text form.
    const Case cases[] = {
        { R"("abc")", "abc" },
        { R"("")", "" },
        { R"("12.0")", "12.0" }, // text stays as the server wrote it
        { "12", "12" },
        { "-3", "-3" },
        { "0", "0" },
        { "18446744073709551615", "18446744073709551615" },
        { "-9223372036854775808", "-9223372036854775808" },
        { "128.5", "128.5" },
        { "12.0", "12" },
        { "-0.0", "0" },
        { "0.1", "0.1" },
        { "1e2", "100" },
        { "2.5e-7", "2.5e-07" },
        { "9007199254740992.0", "9007199254740992" },
        { "1e300", "1e+300" },
        { "true", "1" },
        { "false", "0" },
        { "null", {} },
        { R"({"a": 1})", {} },
        { "[1, 2]", {} },
        { "[]", {} },
    };
    for (const auto& [input, expected] : cases) {
        // Adds the input to any failure inside the loop, which would otherwise show only the
        // shared line.
        SCOPED_TRACE(input);
        EXPECT_EQ(JsonRecord::textOf(json::parse(input)), expected);
    }
}

TEST(JsonRecordTest, TextOfEntryIsAbsentUnlessTheObjectHoldsTheKey)
{
    // The last two inputs contain the word code as an array element and as a bare text; neither is
    // an object, so the lookup must give absent instead of throwing.
    const std::pair<const char*, Text> cases[] = {
        { R"({"code": 200})", "200" },
        { R"({"code": ""})", "" },
        { R"({"code": null})", {} },
        { R"({"other": 1})", {} },
        { R"(["code"])", {} },
        { R"("code")", {} },
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input);
        EXPECT_EQ(JsonRecord::textOfEntry(json::parse(input), "code"), expected);
    }
}

TEST(JsonRecordTest, ReadsEachKindOfField)
{
    struct Case {
        const char* name;
        const char* input;
        Game expected;
    };
    // Wrong kinds are dropped where they stand and do not spoil the rest. Of the six tags elements
    // only the two objects survive, as "a" and "4"; of the seven labels the null, the object and
    // the array go, while the empty text stays and true becomes "1".
    const Case cases[] = {
        { "full",
            R"({"id": 7, "game_name": "Go", "main_tag": {"name": "hot"}, "tags": [{"name": "a"}, {"name": "b"}]})",
            { .id = "7", .title = "Go", .mainTag = Tag { "hot" }, .tags = { { "a" }, { "b" } } } },
        { "partial", R"({"game_name": "Go"})", { .title = "Go" } },
        { "null entries", R"({"id": null, "game_name": null, "main_tag": null, "tags": null})", {} },
        { "extra entries are ignored", R"({"id": "1", "title": "not the key", "mainTag": {"name": "x"}})", { .id = "1" } },
        { "an empty nested object is a record with every field absent", R"({"main_tag": {}})",
            { .mainTag = Tag {} } },
        { "nested values of the wrong kind", R"({"main_tag": "hot", "tags": {"name": "a"}})", {} },
        { "nested arrays of the wrong kind", R"({"main_tag": [{"name": "a"}], "tags": "a"})", {} },
        { "list elements that are not objects are left out",
            R"({"tags": [{"name": "a"}, "b", null, 3, [], {"name": 4}]})", { .tags = { { "a" }, { "4" } } } },
        { "text fields given containers", R"({"id": {"v": 1}, "game_name": ["Go"]})", {} },
        { "a list of texts keeps the elements that have a text form, in order",
            R"({"labels": ["仙侠", 3, null, {"name": "x"}, ["y"], "", true]})", { .labels = { "仙侠", "3", "", "1" } } },
        { "a list of texts given something else", R"({"labels": "仙侠"})", {} },
    };
    for (const auto& [name, input, expected] : cases) {
        SCOPED_TRACE(name);
        const auto game = JsonRecord::read<Game>(json::parse(input));
        // The message shows the record as JSON; absent fields are missing from it.
        EXPECT_TRUE(game == expected) << "read back as " << JsonRecord::write(game).dump();
    }
}

TEST(JsonRecordTest, InputThatIsNotAnObjectGivesAnEmptyRecord)
{
    // The array holds a usable object, which must not be unwrapped into the record.
    for (const char* input : { "null", "\"text\"", "12", "[{\"id\": 1}]", "true" }) {
        SCOPED_TRACE(input);
        EXPECT_TRUE(JsonRecord::read<Game>(json::parse(input)) == Game {});
        // read() cannot tell bad input from an empty object, since both give a default record;
        // readOptional() keeps that difference.
        EXPECT_FALSE(JsonRecord::readOptional<Game>(json::parse(input)).isPresent());
    }
    EXPECT_TRUE(JsonRecord::readList<Game>(json::parse(R"({"id": 1})")).empty());
}

// A list keeps the objects of an array in order and leaves out the rest, and makes no room for what it
// leaves out: a reply of a million numbers must not cost a million records' worth of memory.
TEST(JsonRecordTest, AListTakesTheObjectsOfAnArrayAndHoldsNoRoomForTheRest)
{
    const auto games = JsonRecord::readList<Game>(json::parse(R"([{"id": 1}, 2, "x", null, {"id": "3"}, [], {}])"));
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(games[0].id, "1");
    EXPECT_EQ(games[1].id, "3");
    // The empty object at the end still counts as an element, giving a record with no id.
    EXPECT_FALSE(games[2].id.isPresent());

    const auto none = JsonRecord::readList<Game>(json(std::vector<int>(1'000'000, 7)));
    EXPECT_TRUE(none.empty());
    // empty() would also hold after a reserve for a million records; only the capacity shows that
    // none was made.
    EXPECT_EQ(none.capacity(), 0u);
}

TEST(JsonRecordTest, WritesOnlyWhatTheRecordHoldsAndReadsItBackTheSame)
{
    // Mixes the states that are easily lost: an empty title, a tag record with nothing in it, a
    // nameless second tag and an empty label.
    const Game full { .id = "7", .title = "", .mainTag = Tag {}, .tags = { { "a" }, {} }, .labels = { "b", "" } };
    const auto written = JsonRecord::write(full);
    EXPECT_EQ(written,
        json::parse(R"({"id": "7", "game_name": "", "main_tag": {}, "tags": [{"name": "a"}, {}], "labels": ["b", ""]})"));
    EXPECT_TRUE(JsonRecord::read<Game>(written) == full);

    // Nothing to write still gives an object, not the null that a default json value would be.
    EXPECT_EQ(JsonRecord::write(Game {}), json::object());
    EXPECT_TRUE(JsonRecord::read<Game>(JsonRecord::write(Game {})) == Game {});
}

TEST(JsonRecordTest, AMissingNestedRecordReadsAsAnEmptyOne)
{
    const auto game = JsonRecord::read<Game>(json::parse(R"({"main_tag": null})"));
    EXPECT_FALSE(game.mainTag);
    // Reaching through an absent record is allowed here, unlike with std::optional, and finds
    // every field absent.
    EXPECT_FALSE(game.mainTag->name.isPresent());
    EXPECT_EQ(game.mainTag->name.str(), "");
}
