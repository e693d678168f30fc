#include "foundation/net/FacilityInformationUntil.h"
#include "foundation/net/PDKeyChain.h"
#include "platform/core/Device.h"
#include "platform/core/Keychain.h"
#include "platform/core/Log.h"
#include "platform/core/Reachability.h"
#include "platform/testing/CapturedLog.h"
#include "platform/testing/TestEnvironment.h"

#include <gmock/gmock.h>

using namespace platform::core;
using ::testing::MatchesRegex;

namespace {

constexpr char identifierKey[] = "com.zadav.app.vidodi";
constexpr char uuidPattern[] = "[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}";

class FacilityInformationUntilTest : public platform::testing::EnvironmentTest {
protected:
    void setMachine(const std::string& identifier)
    {
        auto profile = Device::current().profile();
        profile.machineIdentifier = identifier;
        Device::current().setProfile(profile);
    }

    // A new keychain over the same file, as after a relaunch.
    void relaunchKeychain() { env.environment().keychain = std::make_shared<Keychain>(env.environment().files.keychainFile()); }

    platform::testing::CapturedLog log;
};

} // namespace

TEST_F(FacilityInformationUntilTest, DeviceIdentifierIsMadeOnceAndKeptInTheKeychain)
{
    const auto identifier = FacilityInformationUntil::createUUID();
    EXPECT_THAT(identifier, MatchesRegex(uuidPattern));
    EXPECT_EQ(PDKeyChain::load(identifierKey), identifier);
    EXPECT_EQ(FacilityInformationUntil::createUUID(), identifier);

    relaunchKeychain();
    EXPECT_EQ(FacilityInformationUntil::createUUID(), identifier);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FacilityInformationUntilTest, DeviceIdentifierKeepsOneAlreadyStored)
{
    ASSERT_TRUE(PDKeyChain::save(identifierKey, "stored-identifier"));
    EXPECT_EQ(FacilityInformationUntil::createUUID(), "stored-identifier");
}

TEST_F(FacilityInformationUntilTest, EmptyOrUnreadableStoredIdentifierIsReplaced)
{
    // An empty identifier, archived as the app archives it, and an item that is no archive at all.
    for (const char* stored : { R"({"archive":1,"text":""})", "not an archive" }) {
        SCOPED_TRACE(stored);
        platform::testing::TestEnvironment launch;
        ASSERT_EQ(Keychain::current().add(identifierKey, identifierKey, stored), Keychain::Status::success);

        const auto identifier = FacilityInformationUntil::createUUID();

        EXPECT_THAT(identifier, MatchesRegex(uuidPattern));
        EXPECT_EQ(PDKeyChain::load(identifierKey), identifier);
    }
}

TEST_F(FacilityInformationUntilTest, UnwritableKeychainStillGivesOneIdentifierForTheRun)
{
    Keychain::current().setFailsWrites(true);
    const auto identifier = FacilityInformationUntil::createUUID();
    EXPECT_THAT(identifier, MatchesRegex(uuidPattern));
    EXPECT_EQ(FacilityInformationUntil::createUUID(), identifier);
    EXPECT_EQ(FacilityInformationUntil::createUUID(), identifier);
    EXPECT_EQ(PDKeyChain::load(identifierKey), std::nullopt);
    EXPECT_EQ(log.lines().size(), 1u);

    // Once the keychain takes writes again, the same identifier is stored.
    Keychain::current().setFailsWrites(false);
    EXPECT_EQ(FacilityInformationUntil::createUUID(), identifier);
    EXPECT_EQ(PDKeyChain::load(identifierKey), identifier);
}

TEST_F(FacilityInformationUntilTest, UnsavedIdentifierBelongsToItsEnvironment)
{
    Keychain::current().setFailsWrites(true);
    const auto first = FacilityInformationUntil::createUUID();
    std::string second;
    {
        platform::testing::TestEnvironment other;
        Keychain::current().setFailsWrites(true);
        second = FacilityInformationUntil::createUUID();
    }
    EXPECT_NE(first, second);
    EXPECT_EQ(FacilityInformationUntil::createUUID(), first);
}

TEST_F(FacilityInformationUntilTest, DeviceFactsComeFromTheDeviceAndTheBundle)
{
    env.setBundleSettings({ { "CFBundleShortVersionString", "1.0.0" } });
    EXPECT_EQ(FacilityInformationUntil::getDeviceInfo(),
        "versionStr=1.0.0,deviceName=gamebox,phoneName=iPhone,systemVersionName=iOS16.0,phoneType=iPhone12,3");
    EXPECT_EQ(FacilityInformationUntil::getIDFA(), "00000000-0000-0000-0000-000000000000");

    Device::current().setProfile(DeviceProfile::classic());
    env.setBundleSettings({ { "CFBundleShortVersionString", nullptr } });
    EXPECT_EQ(FacilityInformationUntil::getDeviceInfo(),
        "versionStr=,deviceName=gamebox,phoneName=iPhone,systemVersionName=iOS16.0,phoneType=iPhone10,1");
    EXPECT_EQ(FacilityInformationUntil::getScreenPixelSize(), (platform::graphics::Size { 750, 1334 }));
}

TEST_F(FacilityInformationUntilTest, MarketingNameOfTheMachine)
{
    const std::pair<const char*, const char*> cases[] = {
        { "iPhone12,1", "iPhone 11" },
        { "iPhone3,3", "iPhone 4" },
        { "iPhone10,1", "iPhone_8" },
        { "iPhone10,4", "iPhone_8" },
        { "iPhone10,5", "iPhone_8_Plus" },
        { "iPhone11,4", "iPhone XS Max" },
        { "iPad4,9", "iPad Mini 3" },
        { "iPod5,1", "iPod Touch (5 Gen)" },
        { "AppleTV5,3", "Apple TV 4" },
        { "x86_64", "Simulator" },
        { "iPhone15,2", "iPhone15,2" },
        { "", "" },
    };
    for (const auto& [machine, name] : cases) {
        setMachine(machine);
        EXPECT_EQ(FacilityInformationUntil::getDeviceNameType(), name) << machine;
    }
}

TEST_F(FacilityInformationUntilTest, NetworkTypeText)
{
    EXPECT_EQ(FacilityInformationUntil::getNetworkType(), "Wifi");
    Reachability::current().setForcedAnswer(false);
    EXPECT_EQ(FacilityInformationUntil::getNetworkType(), "当前网络状态不可达");

    const char* texts[] = { "当前网络状态不可达", "WWAN", "Wifi", "2G", "3G", "4G" };
    for (int status = 0; status < 6; ++status)
        EXPECT_EQ(FacilityInformationUntil::networkTypeText(status), texts[status]);
    EXPECT_EQ(FacilityInformationUntil::networkTypeText(6), "未知");
    EXPECT_EQ(FacilityInformationUntil::networkTypeText(-1), "未知");
}

TEST_F(FacilityInformationUntilTest, KeychainTextsAreArchived)
{
    EXPECT_EQ(PDKeyChain::load("absent"), std::nullopt);
    ASSERT_TRUE(PDKeyChain::save("item", "游戏盒子"));
    EXPECT_EQ(PDKeyChain::load("item"), "游戏盒子");
    ASSERT_TRUE(PDKeyChain::save("item", "replaced"));
    EXPECT_EQ(PDKeyChain::load("item"), "replaced");

    // Data that is not our archive reads as nothing.
    const char* foreign[] = { "plain text", "[1]", R"({"text": "x"})", R"({"archive": 2, "text": "x"})",
        R"({"archive": 1, "text": 5})", R"({"archive": "1", "text": "x"})" };
    auto& keychain = Keychain::current();
    for (const char* data : foreign) {
        keychain.remove("item", "item");
        keychain.add("item", "item", data);
        EXPECT_EQ(PDKeyChain::load("item"), std::nullopt) << data;
    }

    // Text that is not UTF-8 cannot be archived; the item is left alone.
    EXPECT_FALSE(PDKeyChain::save("item", "\xff"));
    EXPECT_TRUE(keychain.load("item", "item"));
    keychain.setFailsWrites(true);
    EXPECT_FALSE(PDKeyChain::save("other", "text"));
}
