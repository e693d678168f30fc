#include "RequestClientFixture.h"

#include "foundation/net/CommonFunc.h"
#include "foundation/net/CommonRequestParameters.h"
#include "foundation/net/FacilityInformationUntil.h"
#include "foundation/net/SigningSalt.h"
#include "server/ApiSignature.h"

#include <gmock/gmock.h>

using ::testing::Contains;
using ::testing::Key;
using ::testing::Not;

namespace {

class CommonRequestParametersTest : public RequestClientTest {
protected:
    static std::string md5Of(const std::vector<std::string>& values)
    {
        std::string joined;
        for (const auto& value : values)
            joined += value;
        return CommonFunc::md5(joined + std::string(kRequestSigningSalt));
    }

    static bool isSigned(const RequestParameters& parameters)
    {
        return demo::ApiSignature::isValid({ parameters.begin(), parameters.end() });
    }
};

} // namespace

TEST_F(CommonRequestParametersTest, FullSetIsSignedInTheKeyOrderOfTheServer)
{
    storeLogin("tok-1", "42");
    JOVLoginInfoTools::saveAPPBaseModelStatus("2");
    const auto device = FacilityInformationUntil::createUUID();
    const std::string deviceInfo = "versionStr=2.3.1,deviceName=gamebox,phoneName=iPhone,systemVersionName=iOS16.0,phoneType=iPhone12,3";

    const auto parameters = CommonRequestParameters::forRequest({});

    const RequestParameters expected {
        { "app_version", "2.3.1" },
        { "deviceInfo", deviceInfo },
        { "device_name", "iPhone 11 Pro" },
        { "equipment_num", device },
        { "equipment_num_idfa", "00000000-0000-0000-0000-000000000000" },
        { "model", "2" },
        { "phone_name", "gamebox" },
        { "promote_id", "1000" },
        { "sdk_version", "2" },
        { "token", "tok-1" },
        { "user_id", "42" },
        { "md5_sign", md5Of({ "2.3.1", deviceInfo, "iPhone 11 Pro", device, "00000000-0000-0000-0000-000000000000", "2",
                          "gamebox", "1000", "2", "tok-1", "42" }) },
    };
    EXPECT_EQ(parameters, expected);
}

TEST_F(CommonRequestParametersTest, LoginEntriesNeedBothTokenAndUserId)
{
    EXPECT_THAT(CommonRequestParameters::forRequest({}), Not(Contains(Key("token"))));
    EXPECT_THAT(CommonRequestParameters::forRequest({}), Not(Contains(Key("user_id"))));

    // A token without a user id: the caller's own entries go out as given, and are signed.
    storeLogin("tok-1", "");
    auto parameters = CommonRequestParameters::forRequest({ { "token", "mine" } });
    EXPECT_EQ(parameters.at("token"), "mine");
    EXPECT_THAT(parameters, Not(Contains(Key("user_id"))));
    EXPECT_TRUE(isSigned(parameters));

    // A user id without a token.
    storeLogin("", "42");
    parameters = CommonRequestParameters::forRequest({ { "user_id", "7" } });
    EXPECT_EQ(parameters.at("user_id"), "7");
    EXPECT_THAT(parameters, Not(Contains(Key("token"))));

    // Both: they replace the caller's.
    storeLogin("tok-1", "42");
    parameters = CommonRequestParameters::forRequest({ { "token", "mine" }, { "user_id", "7" } });
    EXPECT_EQ(parameters.at("token"), "tok-1");
    EXPECT_EQ(parameters.at("user_id"), "42");
}

TEST_F(CommonRequestParametersTest, ModelOnlyWhenANonEmptyOneIsStored)
{
    EXPECT_THAT(CommonRequestParameters::forRequest({}), Not(Contains(Key("model"))));
    JOVLoginInfoTools::saveAPPBaseModelStatus("");
    EXPECT_THAT(CommonRequestParameters::forRequest({}), Not(Contains(Key("model"))));
    JOVLoginInfoTools::saveAPPBaseModelStatus("1");
    EXPECT_EQ(CommonRequestParameters::forRequest({}).at("model"), "1");
}

TEST_F(CommonRequestParametersTest, CommonEntriesReplaceTheCallersAndTheCallersMapStaysAsItWas)
{
    const RequestParameters caller { { "game_id", "17" }, { "sdk_version", "9" }, { "promote_id", "x" },
        { "phone_name", "mine" }, { "md5_sign", "stale" } };
    const auto copy = caller;

    const auto parameters = CommonRequestParameters::forRequest(caller);

    EXPECT_EQ(caller, copy);
    EXPECT_EQ(parameters.at("game_id"), "17");
    EXPECT_EQ(parameters.at("sdk_version"), "2");
    EXPECT_EQ(parameters.at("promote_id"), "1000");
    EXPECT_EQ(parameters.at("phone_name"), "gamebox");
    EXPECT_TRUE(isSigned(parameters));
}

TEST_F(CommonRequestParametersTest, AvatarUploadCarriesItsSmallerSetWithModelAlways)
{
    const auto device = FacilityInformationUntil::createUUID();
    const std::string deviceInfo = FacilityInformationUntil::getDeviceInfo();

    auto parameters = CommonRequestParameters::forAvatarUpload();
    EXPECT_EQ(parameters, (RequestParameters { { "deviceInfo", deviceInfo }, { "equipment_num", device }, { "model", "" },
                              { "promote_id", "1000" }, { "sdk_version", "2" },
                              { "md5_sign", md5Of({ deviceInfo, device, "", "1000", "2" }) } }));

    storeLogin("tok-1", "42");
    JOVLoginInfoTools::saveAPPBaseModelStatus("1");
    parameters = CommonRequestParameters::forAvatarUpload();
    EXPECT_EQ(parameters.at("token"), "tok-1");
    EXPECT_EQ(parameters.at("user_id"), "42");
    EXPECT_EQ(parameters.at("model"), "1");
    EXPECT_EQ(parameters.size(), 8u);
    EXPECT_TRUE(isSigned(parameters));
}
