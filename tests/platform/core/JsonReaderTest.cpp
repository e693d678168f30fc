#include "platform/core/JsonReader.h"
#include "platform/testing/JsonReaderAgreement.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

using platform::core::JsonReader;

namespace {

constexpr int nestingLimit = 512;

// What nlohmann's own parser makes of the text, and what the reader makes of it, must be the same:
// both refuse it, or both read the same value, number kinds and key order included.
template<typename Json>
void expectReadAsNlohmannReads(const std::string& text)
{
    SCOPED_TRACE(::testing::PrintToString(text));
    EXPECT_EQ(platform::testing::jsonReaderDisagreement<Json>(text, nestingLimit), std::nullopt);
}

void expectBothKindsReadAsNlohmannReads(const std::string& text)
{
    expectReadAsNlohmannReads<nlohmann::json>(text);
    expectReadAsNlohmannReads<nlohmann::ordered_json>(text);
}

const std::string reply = R"({"code":200,"msg":"成功","data":{"list":[{"id":17,"name":"剑侠 \"传奇\"","score":-4.5e-1,)"
                          R"("tags":["rpg","\u4e2d\ud83d\ude00"],"open":true,"gift":null,"size":0}],"total":18446744073709551615,)"
                          R"("page":-0,"z":1E+2,"z":3}})";

} // namespace

TEST(JsonReaderTest, ReadsAndRefusesEachTextAsNlohmannDoes)
{
    const std::string texts[] = {
        "", " ", "null", "true", "false", "nul", "truex", "True", "[]", "{}", " [ ] ", "[,]", "[1,]", "[1 2]", "{,}",
        R"({"a":1,})", R"({"a" 1})", R"({a:1})", R"({"a":1 "b":2})", R"({"a":})", "[", "]", "{", "}", R"("a)", "\"a\"x",
        // Numbers: kinds, limits, and what the grammar forbids.
        "0", "-0", "-0.0", "0.0", "01", "00", "-", "+1", ".5", "1.", "1.e3", "1e", "1e+", "1E5", "1e-5", "-1.25e+3", "2e308",
        "-2e308", "1e-400", "4.9e-324", "2.2250738585072014e-308", "0.1", "123456789012345678901234567890",
        "18446744073709551615", "18446744073709551616", "9223372036854775807", "-9223372036854775808",
        "-9223372036854775809", "1.7976931348623157e308", "[1,-1,1.0,-0,0]", "1 2", "-a", "0x10", "Infinity", "NaN",
        // Strings: escapes, surrogates, control characters.
        R"("\"\\\/\b\f\n\r\t")", R"("\u0000")", R"("\u00e9\u4E2D")", R"("\ud83d\ude00")", R"("\ud83d")", R"("\ude00")",
        R"("\ud83dx")", R"("\ud83d\u0041")", R"("\ud83d\ud83d")", R"("\u12")", R"("\u12g4")", R"("\x")", R"("\)", "\"\t\"",
        "\"a\x1f\"", "\"\x7f\"",
        // UTF-8: well-formed sequences and their nearest misses.
        "\"\xc2\x80\"", "\"\xc1\xbf\"", "\"\xdf\xbf\"", "\"\xe0\xa0\x80\"", "\"\xe0\x9f\xbf\"", "\"\xed\x9f\xbf\"", "\"\xed\xa0\x80\"",
        "\"\xef\xbf\xbf\"", "\"\xf0\x90\x80\x80\"", "\"\xf0\x8f\xbf\xbf\"", "\"\xf4\x8f\xbf\xbf\"", "\"\xf4\x90\x80\x80\"",
        "\"\xf5\x80\x80\x80\"", "\"\xff\"", "\"\x80\"", "\"\xe4\xb8\"", "\"\xe4\"",
        // A byte-order mark, whole or cut, and a NUL byte that nlohmann takes for the end.
        "\xef\xbb\xbf{}", "\xef\xbb{}", "\xef{}", "{}\xef\xbb\xbf", std::string("{}\0xyz", 6), std::string("\0", 1),
        std::string("[1\0]", 4), std::string("\"a\0\"", 4),
        // Keys given twice, objects in arrays, whitespace everywhere it may stand.
        R"({"b":1,"a":2,"b":3})", R"([{"k":[{"k":{}}]},[],""])", " \t\r\n{ \"a\" \n: [ 1 , 2 ] }\n ", "\v1", "\f1",
        reply,
    };
    for (const auto& text : texts)
        expectBothKindsReadAsNlohmannReads(text);
}

TEST(JsonReaderTest, EveryStringOfTwoBytesAndEveryEscapeIsReadAsNlohmannReadsIt)
{
    for (int first = 0; first < 256; ++first) {
        expectReadAsNlohmannReads<nlohmann::json>(std::string("\"\\") + static_cast<char>(first) + "\"");
        for (int second = 0; second < 256; ++second)
            expectReadAsNlohmannReads<nlohmann::json>(std::string("\"") + static_cast<char>(first) + static_cast<char>(second) + "\"");
    }
}

TEST(JsonReaderTest, AReplyDamagedAnywhereIsReadAsNlohmannReadsIt)
{
    const std::string damage = std::string("\"\\,:{}[]0-e. ") + '\0' + "\x80\xc3\xe4\xed\xf0\xff";
    for (std::size_t at = 0; at < reply.size(); ++at) {
        expectReadAsNlohmannReads<nlohmann::json>(reply.substr(0, at));
        for (const char byte : damage) {
            auto damaged = reply;
            damaged[at] = byte;
            expectReadAsNlohmannReads<nlohmann::json>(damaged);
        }
    }
}

TEST(JsonReaderTest, ContainersNestedPastTheLimitAreRefused)
{
    const auto nested = [](int depth, const std::string& open, const std::string& close) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += open;
        for (int i = 0; i < depth; ++i)
            text += close;
        return text;
    };
    EXPECT_TRUE(JsonReader::read<nlohmann::json>(nested(3, "[", "]"), 3));
    EXPECT_FALSE(JsonReader::read<nlohmann::json>(nested(4, "[", "]"), 3));
    EXPECT_TRUE(JsonReader::read<nlohmann::ordered_json>("{\"a\":" + nested(2, "[", "]") + "}", 3));
    EXPECT_FALSE(JsonReader::read<nlohmann::ordered_json>("{\"a\":{\"b\":" + nested(2, "[", "]") + "}}", 3));
    EXPECT_FALSE(JsonReader::read<nlohmann::json>(nested(100000, "[", "]"), nestingLimit));
}
