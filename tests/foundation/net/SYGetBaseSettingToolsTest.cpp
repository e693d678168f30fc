#include "foundation/net/SYGetBaseSettingTools.h"
#include "platform/core/Bundle.h"
#include "platform/testing/CapturedLog.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>

using nlohmann::ordered_json;

namespace {

class SYGetBaseSettingToolsTest : public platform::testing::EnvironmentTest {
protected:
    void setURLTypes(const ordered_json& types) { env.setBundleSettings({ { "CFBundleURLTypes", types } }); }

    static ordered_json urlType(const std::string& name, const ordered_json& schemes)
    {
        return { { "CFBundleURLName", name }, { "CFBundleURLSchemes", schemes } };
    }
};

} // namespace

TEST(SYGetBaseSettingToolsBundle, ShippedSettingsNameTheDemoServerAndBothApps)
{
    platform::testing::TestEnvironment env(GAMEBOX_SOURCE_DIR "/resources");
    EXPECT_EQ(SYGetBaseSettingTools::getAPPBaseURLStr(), "http://127.0.0.1:8650");
    EXPECT_EQ(SYGetBaseSettingTools::getUniversalLinkStr(), "https://127.0.0.1:8650");
    EXPECT_EQ(SYGetBaseSettingTools::getAPPBasePromoteID(), "1000");
    EXPECT_EQ(SYGetBaseSettingTools::getAPPBaseVAROWXAPPID(), "wx0a1b2c3d4e5f6789");
    EXPECT_EQ(SYGetBaseSettingTools::getAPPBaseVAROQQAPPID(), "1101234567");

    // The build names itself, and leaves the promote id to "VAROPromoteID": no fixed id, no channel.
    const auto& bundle = platform::core::Bundle::current();
    for (const char* key : { "CFBundleIdentifier", "CFBundleShortVersionString", "CFBundleVersion" })
        EXPECT_FALSE(bundle.stringForInfoDictionaryKey(key).value_or("").empty()) << key;
    EXPECT_TRUE(bundle.objectForInfoDictionaryKey("TLQPromoteID").is_null());
    EXPECT_TRUE(bundle.contentsOfFolder("TLQChannel").empty());
}

TEST_F(SYGetBaseSettingToolsTest, MissingOrWronglyTypedSettingsGiveEmptyText)
{
    EXPECT_EQ(SYGetBaseSettingTools::getAPPBaseURLStr(), "");
    EXPECT_EQ(SYGetBaseSettingTools::getUniversalLinkStr(), "");
    EXPECT_EQ(SYGetBaseSettingTools::getAPPBasePromoteID(), "");
    EXPECT_EQ(SYGetBaseSettingTools::getAPPBaseVAROWXAPPID(), "");
    EXPECT_EQ(SYGetBaseSettingTools::getAPPBaseVAROQQAPPID(), "");

    env.setBundleSettings({ { "VAROBASEURL", ordered_json::array({ "http://a" }) }, { "VAROPromoteID", nullptr } });
    EXPECT_EQ(SYGetBaseSettingTools::getAPPBaseURLStr(), "");
    EXPECT_EQ(SYGetBaseSettingTools::getAPPBasePromoteID(), "");

    env.setBundleSettings({ { "VAROPromoteID", 1000 } });
    EXPECT_EQ(SYGetBaseSettingTools::getAPPBasePromoteID(), "1000");
}

TEST_F(SYGetBaseSettingToolsTest, DamagedSettingsFileGivesEmptyText)
{
    platform::testing::CapturedLog log;
    for (const char* contents : { "{\"VAROBASEURL\": \"http://a", "[\"VAROBASEURL\"]", "" }) {
        SCOPED_TRACE(contents);
        std::ofstream(env.bundleFolder() / "Info.json", std::ios::trunc) << contents;
        EXPECT_EQ(SYGetBaseSettingTools::getAPPBaseURLStr(), "");
        EXPECT_EQ(SYGetBaseSettingTools::getUniversalLinkStr(), "");
        EXPECT_EQ(SYGetBaseSettingTools::getAPPBasePromoteID(), "");
        EXPECT_EQ(SYGetBaseSettingTools::getAPPBaseVAROWXAPPID(), "");
        EXPECT_EQ(SYGetBaseSettingTools::getAPPBaseVAROQQAPPID(), "");
    }
}

TEST_F(SYGetBaseSettingToolsTest, SettingsAreReadAtEachCall)
{
    env.setBundleSettings({ { "VAROBASEURL", "http://one.example" } });
    EXPECT_EQ(SYGetBaseSettingTools::getAPPBaseURLStr(), "http://one.example");
    env.setBundleSettings({ { "VAROBASEURL", "http://two.example" } });
    EXPECT_EQ(SYGetBaseSettingTools::getAPPBaseURLStr(), "http://two.example");
}

TEST_F(SYGetBaseSettingToolsTest, UniversalLinkIsTheHttpsFormOfTheBase)
{
    const std::pair<const char*, const char*> cases[] = {
        { "", "" },
        { "https://box.example", "https://box.example" },
        { "http://box.example", "https://box.example" },
        // Only the first "http" gains the "s"; "https" anywhere leaves the text as it is.
        { "http://box.example/http", "https://box.example/http" },
        { "http://box.example/https", "http://box.example/https" },
        { "box.example", "" },
        { "ftp://box.example", "" },
    };
    for (const auto& [base, link] : cases) {
        env.setBundleSettings({ { "VAROBASEURL", base } });
        EXPECT_EQ(SYGetBaseSettingTools::getUniversalLinkStr(), link) << base;
    }
}

TEST_F(SYGetBaseSettingToolsTest, AppIdentifiersComeFromTheFirstMatchingURLType)
{
    setURLTypes({
        urlType("other", { "other-scheme" }),
        urlType("VAROWXAPPID", { "wx1111", "wx2222" }),
        urlType("VAROWXAPPID", { "wx3333" }),
        urlType("VAROQQAPPID", { "tencent1105" }),
    });
    EXPECT_EQ(SYGetBaseSettingTools::getAPPBaseVAROWXAPPID(), "wx1111");
    EXPECT_EQ(SYGetBaseSettingTools::getAPPBaseVAROQQAPPID(), "1105");
}

TEST_F(SYGetBaseSettingToolsTest, QQIdentifierLosesItsFirstSevenCharactersOnlyWhenLongerAndHoldingTencent)
{
    const std::pair<const char*, const char*> cases[] = {
        { "tencent1101234567", "1101234567" },
        { "tencent", "tencent" },
        { "1101234567", "1101234567" },
        // The first seven characters go, wherever "tencent" stands.
        { "qqtencent42", "nt42" },
        { "", "" },
    };
    for (const auto& [scheme, identifier] : cases) {
        setURLTypes(ordered_json::array({ urlType("VAROQQAPPID", ordered_json::array({ scheme })) }));
        EXPECT_EQ(SYGetBaseSettingTools::getAPPBaseVAROQQAPPID(), identifier) << scheme;
    }
    // Characters are never cut in half: "游" is one character of three bytes.
    setURLTypes(ordered_json::array({ urlType("VAROQQAPPID", ordered_json::array({ "游tencent9" })) }));
    EXPECT_EQ(SYGetBaseSettingTools::getAPPBaseVAROQQAPPID(), "t9");
}

TEST_F(SYGetBaseSettingToolsTest, URLTypesOfTheWrongShapeGiveEmptyText)
{
    const ordered_json shapes[] = {
        "VAROQQAPPID",
        ordered_json::object({ { "CFBundleURLName", "VAROQQAPPID" } }),
        ordered_json::array({ "VAROQQAPPID", 7, nullptr }),
        ordered_json::array({ urlType("VAROQQAPPID", ordered_json::array()) }),
        ordered_json::array({ urlType("VAROQQAPPID", "tencent1105") }),
        ordered_json::array({ urlType("VAROQQAPPID", ordered_json::array({ 1105 })) }),
        ordered_json::array({ ordered_json::object({ { "CFBundleURLName", "VAROQQAPPID" } }) }),
        ordered_json::array({ ordered_json::object({ { "CFBundleURLName", nullptr }, { "CFBundleURLSchemes", { "tencent1105" } } }) }),
    };
    for (const auto& types : shapes) {
        setURLTypes(types);
        EXPECT_EQ(SYGetBaseSettingTools::getAPPBaseVAROQQAPPID(), "") << types.dump();
    }
    // A first entry of that name without schemes ends the search.
    setURLTypes(ordered_json::array({ urlType("VAROQQAPPID", ordered_json::array()), urlType("VAROQQAPPID", ordered_json::array({ "tencent1105" })) }));
    EXPECT_EQ(SYGetBaseSettingTools::getAPPBaseVAROQQAPPID(), "");
}
