// What a request's byte ranges become before the library reads them: kept when one, merged when they
// make one, dropped for the whole file otherwise, and left for the library to refuse when they are
// none it could read.

#include "server/ByteRanges.h"

#include <gtest/gtest.h>

TEST(ByteRanges, OneRangeIsKeptRangesThatMakeOneAreMergedOthersAskTheWholeFile)
{
    const struct {
        const char* value;
        std::optional<std::string> sentOn;
    } cases[] = {
        { "bytes=0-99", std::nullopt },
        { "bytes=-500", std::nullopt },
        { "bytes=100-", std::nullopt },
        { "bytes=0-99,0-99,0-99", "bytes=0-99" },
        { "bytes=50-149,0-99", "bytes=0-149" },
        { "bytes=0-9,10-19", "bytes=0-19" },
        { "bytes=0-9, 5-7", "bytes=0-9" },
        { "bytes=0-9,11-19", "" },
        { "bytes=0-9,100-", "" },
        { "bytes=-10,0-9", "" },
        // No list of byte ranges as read here: the whole file, however the library would read it.
        { "bytes=0-9,,11-19", "" },
        { "bytes=9-0,0-5", "" },
        { "bytes=0-99999999999999999999,0-5", "" },
        { "bytes=a-b,0-5", "" },
        { "items=0-5,0-5", "" },
        { "bytes=", "" },
        { "bytes=-,0-5", "" },
        { "bytes=-,-,-", "" },
        { "bytes=0-99%2C0-99%2C0-99", "" },
        { "bytes=0-99,\v0-99,\f0-99", "" },
        { "BYTES=0-99,0-99", "" },
    };
    for (const auto& each : cases)
        EXPECT_EQ(demo::ByteRanges::narrowed(each.value), each.sentOn) << each.value;
}
