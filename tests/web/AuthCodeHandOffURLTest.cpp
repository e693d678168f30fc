#include "WebHostFixture.h"
#include "web/AuthCodeHandOffURL.h"

TEST_F(WebHostTest, TheHandOffAddressKeepsBase64PlusSlashAndPaddingRaw)
{
    // "?>?~~~a" is "Pz4/fn5+YQ==" in Base64: all three characters a URL would otherwise escape.
    EXPECT_EQ(AuthCodeHandOffURL::urlWithCode("?>?~~~a", "http://box.example/a.html"),
        "http://box.example/mobile/user/check_auth_code/auth_code/Pz4/fn5+YQ==/redirect_url/"
        "aHR0cDovL2JveC5leGFtcGxlL2EuaHRtbA==/request_source/app");
}

TEST_F(WebHostTest, AnEmptyCodeOrTargetLeavesItsPlaceEmpty)
{
    EXPECT_EQ(AuthCodeHandOffURL::urlWithCode("", ""),
        "http://box.example/mobile/user/check_auth_code/auth_code//redirect_url//request_source/app");
}

TEST_F(WebHostTest, ASiteTargetEndsInTheStoredToken)
{
    logIn("tk9");
    EXPECT_EQ(AuthCodeHandOffURL::siteTarget("/mobile/pay/pay/is_app/1/app_token/"),
        "http://box.example/mobile/pay/pay/is_app/1/app_token/tk9.html");
}
