#include "platform/core/Device.h"
#include "platform/core/VersionNumber.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

using platform::core::Device;
using platform::core::VersionNumber;

namespace {

TEST(VersionNumberTest, ComparesDottedPartsAsNumbers)
{
    struct Case {
        std::string older;
        std::string newer;
    };
    const Case ordered[] = {
        // Joined as text these would order the other way.
        { "1.9.9", "2.0" },
        { "1.2.9", "1.2.10" },
        { "9", "10" },
        { "1.2", "1.2.1" },
        { "", "0.1" },
        // A part that is not a number reads as its leading number, none as 0.
        { "1.x", "1.1beta" },
    };
    for (const auto& c : ordered) {
        EXPECT_LT(VersionNumber::compare(c.older, c.newer), 0) << c.older << " < " << c.newer;
        EXPECT_GT(VersionNumber::compare(c.newer, c.older), 0) << c.newer << " > " << c.older;
    }
    const std::pair<std::string, std::string> same[] = { { "2.0", "2" }, { "1.0.0", "1" }, { "", "0" }, { "03.1", "3.1" } };
    for (const auto& [a, b] : same)
        EXPECT_EQ(VersionNumber::compare(a, b), 0) << a << " = " << b;
}

using DeviceVersionTest = platform::testing::EnvironmentTest;

TEST_F(DeviceVersionTest, SystemVersionIsAtLeastEveryEarlierOrEqualVersion)
{
    auto profile = Device::current().profile();
    profile.systemVersion = "12.4";
    Device::current().setProfile(profile);
    for (const char* reached : { "11", "12", "12.4", "12.4.0", "9.3.5" })
        EXPECT_TRUE(Device::current().isSystemVersionAtLeast(reached)) << reached;
    for (const char* later : { "13", "12.10", "12.4.1" })
        EXPECT_FALSE(Device::current().isSystemVersionAtLeast(later)) << later;
}

} // namespace
