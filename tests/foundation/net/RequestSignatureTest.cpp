#include "foundation/net/BaseNetManager.h"
#include "foundation/net/RequestSignature.h"
#include "server/ApiSignature.h"

#include <gtest/gtest.h>

// The hashes below are MD5 written out by hand for the shared salt, so a changed salt, a changed
// join or a changed hash all show.
TEST(RequestSignature, JoinsTheValuesInByteOrderOfTheirKeysThenTheSalt)
{
    // "123" + salt, whichever way the keys spread the digits.
    constexpr char digitsSigned[] = "8e62e70890930b3b757d06efeebad866";
    EXPECT_EQ(BaseNetManager::sortDicToStringNoVersion({ { "b", "23" }, { "a", "1" } }), digitsSigned);
    EXPECT_EQ(BaseNetManager::sortDicToStringNoVersion({ { "a", "12" }, { "b", "3" } }), digitsSigned);
    EXPECT_EQ(BaseNetManager::sortDicToStringNoVersion({ { "a", "1" }, { "b", "2" }, { "c", "3" } }), digitsSigned);

    // The salt alone.
    EXPECT_EQ(BaseNetManager::sortDicToStringNoVersion({}), "44eb40207c61dd69f13ca5134ebc6c24");
    // UTF-8 bytes of the values, with no escaping of any kind.
    EXPECT_EQ(BaseNetManager::sortDicToStringNoVersion({ { "name", "玩家+&=" } }), "aae6ff44ad2e0168376fc4a4d1c9bdea");
}

TEST(RequestSignature, UpperCaseAndUnderscoreSortByCharacterCode)
{
    // 'I' < '_' < 'a': "deviceInfo" before "device_name", "equipment_num" before "equipment_num_idfa".
    const RequestParameters parameters { { "device_name", "2" }, { "deviceInfo", "1" }, { "equipment_num_idfa", "4" },
        { "equipment_num", "3" }, { "app", "0" } };
    EXPECT_EQ(RequestSignature::of(parameters), RequestSignature::of({ { "a", "01234" } }));
}

TEST(RequestSignature, SignedCopyAddsTheSignatureAndReplacesAStaleOne)
{
    const RequestParameters parameters { { "a", "1" }, { "b", "23" } };
    const auto signedParameters = RequestSignature::signedCopy(parameters);
    EXPECT_EQ(signedParameters.at("md5_sign"), RequestSignature::of(parameters));
    EXPECT_EQ(signedParameters.size(), 3u);

    auto stale = parameters;
    stale["md5_sign"] = "0123";
    EXPECT_EQ(RequestSignature::signedCopy(stale), signedParameters);

    // And the server's own check agrees.
    EXPECT_TRUE(demo::ApiSignature::isValid({ signedParameters.begin(), signedParameters.end() }));
}
