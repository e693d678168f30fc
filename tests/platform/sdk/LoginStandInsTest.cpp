// The stand-ins of QQ and WeChat hand back, for an allowed login, what their services' servers vouch
// for: an operator's server can tell whose login it is and that the stand-in made it.

#include "platform/core/Application.h"
#include "platform/net/Url.h"
#include "platform/sdk/QQApi.h"
#include "platform/sdk/QQConnectService.h"
#include "platform/sdk/VouchedToken.h"
#include "platform/sdk/WechatApi.h"
#include "platform/sdk/WechatOAuthService.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <map>

using namespace platform::sdk;
using platform::testing::EnvironmentTest;

namespace {

class AllowedLogins : public EnvironmentTest {
protected:
    // The login as QQ's delegate hears it.
    class QQLogin : public QQLoginDelegate {
    public:
        void qqDidLogin() override { ++allowed; }
        void qqDidNotLogin(bool) override { }
        void qqDidNotNetWork() override { }
        int allowed { 0 };
    };

    // The query of the last URL the app was opened with.
    std::map<std::string, std::string> returned()
    {
        std::map<std::string, std::string> fields;
        const auto question = opened.find('?');
        if (question != std::string::npos) {
            for (const auto& [name, value] : platform::net::Url::formDecode(opened.substr(question + 1)))
                fields[name] = value;
        }
        return fields;
    }

    std::string opened;
    std::shared_ptr<std::function<void(const std::string&)>> watcher
        = std::make_shared<std::function<void(const std::string&)>>([this](const std::string& url) { opened = url; });
};

} // namespace

TEST_F(AllowedLogins, QQHandsBackTheSignedInUsersOpenIdWithATokenItsServersVouchFor)
{
    auto& qq = QQApi::current();
    qq.registerApp("1101234567", "", false);
    qq.setSignedInOpenId("open-7");
    auto login = std::make_shared<QQLogin>();
    ASSERT_TRUE(qq.authorize({ "get_user_info" }, false, login));
    qq.allowLogin();
    EXPECT_EQ(login->allowed, 1);
    EXPECT_EQ(qq.openId(), "open-7");
    const auto vouched = QQConnectService::check(qq.accessToken(), "open-7", VouchedToken::secondsNow());
    ASSERT_TRUE(vouched);
    EXPECT_FALSE(QQConnectService::check(qq.accessToken(), "open-8", VouchedToken::secondsNow()));

    // One that answers on its own allows the next login after a moment, with a new token.
    const std::string first = qq.accessToken();
    qq.setAnswersOnItsOwn(true);
    ASSERT_TRUE(qq.authorize({ "get_user_info" }, false, login));
    env.advance(QQApi::answerDelay);
    EXPECT_EQ(login->allowed, 2);
    EXPECT_NE(qq.accessToken(), first);
    EXPECT_TRUE(QQConnectService::check(qq.accessToken(), "open-7", VouchedToken::secondsNow()));
}

TEST_F(AllowedLogins, WeChatReturnsToTheAppWithACodeThatNamesTheSignedInUserAndTheRequestsState)
{
    auto& weChat = WechatApi::current();
    platform::core::Application::current().watchReturnedURLs(watcher);
    ASSERT_TRUE(weChat.registerApp("wx0a1b2c3d4e5f6789", ""));
    weChat.setSignedInOpenId("o-wx-3");
    EXPECT_FALSE(weChat.allowLastLogin()) << "no login was asked for";
    ASSERT_TRUE(weChat.sendAuthRequest({ "snsapi_userinfo", "state-1" }));
    weChat.allowLastLogin();
    ASSERT_TRUE(opened.starts_with("wx0a1b2c3d4e5f6789://oauth?")) << opened;
    auto fields = returned();
    EXPECT_EQ(fields["errCode"], "0");
    EXPECT_EQ(fields["state"], "state-1");
    const auto vouched = WechatOAuthService::check(fields["code"], VouchedToken::secondsNow());
    ASSERT_TRUE(vouched);
    EXPECT_EQ(vouched->subject, "o-wx-3");

    weChat.setAnswersOnItsOwn(true);
    ASSERT_TRUE(weChat.sendAuthRequest({ "snsapi_userinfo", "state-2" }));
    env.advance(WechatApi::answerDelay);
    fields = returned();
    EXPECT_EQ(fields["state"], "state-2");
    EXPECT_TRUE(WechatOAuthService::check(fields["code"], VouchedToken::secondsNow()));
}

// A checker's clock is another than the issuer's: a stamp a little ahead of it is a token just made
// (the checker's clock lagging), one far ahead is none that the service made, and the lifetime ends it.
TEST(VouchedTokens, AStampAFewSecondsAheadOfTheCheckersClockPassesOneFurtherAheadOrPastItsLifetimeDoesNot)
{
    constexpr std::string_view key = "service-key";
    constexpr std::chrono::seconds lifetime { 300 };
    const std::int64_t now = VouchedToken::secondsNow();
    const struct {
        std::int64_t stampedAt;
        bool passes;
    } cases[] = {
        { now, true },
        { now + 1, true },
        { now + VouchedToken::allowedSkew.count(), true },
        { now + VouchedToken::allowedSkew.count() + 1, false },
        { now + 3600, false },
        { now - lifetime.count() + 1, true },
        { now - lifetime.count(), false },
    };
    for (const auto& each : cases) {
        const auto token = VouchedToken::issue(key, "kind", "subject", each.stampedAt);
        const auto vouched = VouchedToken::check(key, "kind", token, lifetime, now);
        EXPECT_EQ(vouched.has_value(), each.passes) << each.stampedAt - now;
        if (vouched) {
            EXPECT_EQ(vouched->subject, "subject");
        }
    }
}
