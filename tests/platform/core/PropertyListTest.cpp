/*
 * Checks how property list XML turns into ordered JSON, which input gives an empty optional
 * instead, and how a bundle reads such a file from its folder. Two tests hand text straight to the
 * parser, while the last goes through the disk, from a resource name to parsed values.
 */
#include "platform/core/Bundle.h"
#include "platform/core/FileIO.h"
#include "platform/core/PropertyList.h"
#include "platform/testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

using platform::core::PropertyList;

namespace {

// The wrapper carries the XML declaration and a document type naming an external DTD, so a body
// parsed through it also shows that a document type alone is no reason to refuse.
std::string plistOf(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">"
        + body + "</plist>";
}

} // namespace

TEST(PropertyListTest, ValuesReadAsOrderedJsonWithKeysInDocumentOrder)
{
    const auto read = PropertyList::parse(plistOf(R"(
        <dict>
            <key>浙江省</key><array><dict><key>杭州市</key><array><string>西湖区</string></array></dict></array>
            <!-- keys are not sorted -->
            <key>北京市</key><integer>-12</integer>
            <key>a &amp; b</key><real>2.5</real>
            <key>on</key><true/>
            <key>off</key><false/>
            <key>when</key><date>2024-02-29T00:00:00Z</date>
            <key>empty</key><string/>
            <key>list</key><array/>
        </dict>)"));
    ASSERT_TRUE(read.has_value());
    std::vector<std::string> keys;
    // Sorting by bytes would put "a & b" first, since ASCII comes before the bytes of the Chinese
    // names, so the expected list holds only if document order is kept.
    for (const auto& [key, value] : read->items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string> { "浙江省", "北京市", "a & b", "on", "off", "when", "empty", "list" }));
    EXPECT_EQ((*read)["浙江省"][0]["杭州市"][0], "西湖区");
    EXPECT_EQ((*read)["北京市"], -12);
    EXPECT_EQ((*read)["a & b"], 2.5);
    EXPECT_EQ((*read)["on"], true);
    EXPECT_EQ((*read)["off"], false);
    EXPECT_EQ((*read)["when"], "2024-02-29T00:00:00Z");
    // A self-closed string is an empty string, not null or a missing key.
    EXPECT_EQ((*read)["empty"], "");
    EXPECT_TRUE((*read)["list"].is_array());
}

TEST(PropertyListTest, AnythingOffTheFormatReadsAsNothing)
{
    // Each text breaks one rule, such as a key without a value, a number with a trailing letter,
    // or two values under one root.
    const char* broken[] = {
        "",
        "not xml",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><string>a</string><string>b</string></dict></plist>",
        "<plist><dict><key>a</key><string>b</string></plist>",
        "<plist><array><blob/></array></plist>",
        "<plist><integer>12x</integer></plist>",
        "<plist><string>a<b/></string></plist>",
        "<plist><array>stray<string>a</string></array></plist>",
        "<plist><string>a</string><string>b</string></plist>",
        "<plist/>",
        "<dict/>",
        "<plist><true>yes</true></plist>",
    };
    for (const char* text : broken)
        EXPECT_FALSE(PropertyList::parse(text).has_value()) << text;

    // Entities of a document type are not followed, nor is the file system or the network reached.
    const std::string external = "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
                                 "<plist><string>&x;</string></plist>";
    // Refusing the text and reading an empty string both pass. The test for an empty optional
    // comes first because the other side dereferences it.
    const auto read = PropertyList::parse(external);
    EXPECT_TRUE(!read || *read == "");

    std::string deep;
    for (int i = 0; i < 100; ++i)
        deep += "<array>";
    for (int i = 0; i < 100; ++i)
        deep += "</array>";
    // A hundred nested arrays are well formed, so depth alone causes the refusal.
    EXPECT_FALSE(PropertyList::parse("<plist>" + deep + "</plist>").has_value());
}

TEST(PropertyListTest, TheBundleReadsAResourceAfreshAndNothingWhenItIsMissingOrBroken)
{
    platform::testing::TemporaryFolder folder;
    platform::core::Bundle bundle(folder.path());
    // One Bundle object is asked while the file is missing, whole and then cut short, so an answer
    // kept from an earlier step would fail.
    EXPECT_FALSE(bundle.propertyListForResource("Address.plist").has_value());
    ASSERT_TRUE(platform::core::FileIO::writeAtomically(folder.path() / "Address.plist", plistOf("<dict><key>k</key><string>v</string></dict>")));
    EXPECT_EQ(*bundle.propertyListForResource("Address.plist"), nlohmann::ordered_json({ { "k", "v" } }));
    ASSERT_TRUE(platform::core::FileIO::writeAtomically(folder.path() / "Address.plist", "<plist><dict>"));
    EXPECT_FALSE(bundle.propertyListForResource("Address.plist").has_value());
}
