#include "platform/net/Url.h"

#include <gtest/gtest.h>

using platform::net::FormFields;
using platform::net::Url;
using platform::net::UrlParts;

TEST(UrlTest, FormEncodingGivesBackEveryValueUnchanged)
{
    const FormFields fields {
        { "plus", "a+b" },
        { "amp", "a&b" },
        { "equals", "a=b==" },
        { "percent", "100% %41" },
        { "space", " two  spaces " },
        { "chinese", "请输入11位手机号码" },
        { "empty", "" },
        { "key with & and =", "v" },
        { "base64", "ab+/cd==" },
    };
    EXPECT_EQ(Url::formDecode(Url::formEncode(fields)), fields);
}

TEST(UrlTest, FormEncodingEscapesEveryReservedByteInUpperCaseHex)
{
    EXPECT_EQ(Url::formEncode({ { "a b", "1+1=2&3%" }, { "k", "" } }), "a%20b=1%2B1%3D2%263%25&k=");
    EXPECT_EQ(Url::formEncode({ { "name", "中" } }), "name=%E4%B8%AD");
    EXPECT_EQ(Url::formEncode({ { "safe", "AZaz09-._~" } }), "safe=AZaz09-._~");
    EXPECT_EQ(Url::formEncode({}), "");
}

TEST(UrlTest, FormDecodingReadsWhatBrowsersAndServersWrite)
{
    const FormFields expected { { "a", "x y" }, { "b", "" }, { "c", "" }, { "d", "%zz%4" } };
    // "+" is a space, a missing "=" is an empty value, empty pairs are skipped, broken escapes stay.
    EXPECT_EQ(Url::formDecode("a=x+y&b=&&c&d=%zz%4"), expected);
}

TEST(UrlTest, PercentEncodeOnlyTouchesExactlyTheGivenCharacters)
{
    const std::string characters = "#%^{}\"[]|\\<> ";
    const std::string address = "http://h/app/a b?x=1&y=中#{%}[^]|\\<\">";
    EXPECT_EQ(Url::percentEncodeOnly(address, characters),
        "http://h/app/a%20b?x=1&y=中%23%7B%25%7D%5B%5E%5D%7C%5C%3C%22%3E");
    EXPECT_EQ(Url::percentEncodeOnly("a+b=c&d/e:f", characters), "a+b=c&d/e:f");
    EXPECT_EQ(Url::percentEncodeOnly("", characters), "");
}

TEST(UrlTest, PercentEncodeKeepsTheAskedForCharacters)
{
    EXPECT_EQ(Url::percentEncode("a/b c", "/"), "a/b%20c");
    EXPECT_EQ(Url::percentDecode("a+b%2Bc"), "a+b+c");
    EXPECT_EQ(Url::percentDecode("a+b%2Bc", true), "a b+c");
}

struct ParseCase {
    std::string url;
    UrlParts expected;
};

TEST(UrlTest, ParseSplitsHostPortPathAndQuery)
{
    const ParseCase cases[] = {
        { "http://127.0.0.1:8650/app/user/login?a=1&b=2", { "http", "127.0.0.1", 8650, "/app/user/login", "a=1&b=2", "" } },
        { "HTTPS://example.com", { "https", "example.com", 443, "/", "", "" } },
        { "http://example.com?x=1#top", { "http", "example.com", 80, "/", "x=1", "top" } },
        { "http://user:secret@example.com:81/p#f", { "http", "example.com", 81, "/p", "", "f" } },
        { "http://[::1]:8080/v6", { "http", "[::1]", 8080, "/v6", "", "" } },
        { "http://[::1]/v6", { "http", "[::1]", 80, "/v6", "", "" } },
        { "weixin://app/pay", { "weixin", "app", 0, "/pay", "", "" } },
    };
    for (const auto& [url, expected] : cases) {
        SCOPED_TRACE(url);
        const auto parts = Url::parse(url);
        ASSERT_TRUE(parts);
        EXPECT_EQ(parts->scheme, expected.scheme);
        EXPECT_EQ(parts->host, expected.host);
        EXPECT_EQ(parts->port, expected.port);
        EXPECT_EQ(parts->path, expected.path);
        EXPECT_EQ(parts->query, expected.query);
        EXPECT_EQ(parts->fragment, expected.fragment);
    }
}

TEST(UrlTest, ParseRejectsWhatIsNoAbsoluteUrl)
{
    for (const char* url : { "", "example.com/path", "://host/", "http://host:port/", "http://host:-1/", "http://host:65536/" }) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(Url::parse(url));
    }
}

TEST(UrlTest, WellFormedTextsAreThoseAUrlCanHoldUnescaped)
{
    for (const char* good : { "https://a.example/x.plist", "itms-services://?action=download-manifest&url=https://a/b.plist",
             "www.example.com", "https://a/%E4%B8%AD" })
        EXPECT_TRUE(Url::isWellFormed(good)) << good;
    for (const char* bad : { "", "https://a/b c", "https://a/中", "https://a/{x}", "https://a/%zz", "https://a/%4", "a\nb" })
        EXPECT_FALSE(Url::isWellFormed(bad)) << bad;
}

TEST(UrlTest, ReplacingTheQueryLeavesExactlyOneItemAndKeepsTheFragment)
{
    const std::pair<const char*, const char*> cases[] = {
        { "http://h/app/Gt/init", "http://h/app/Gt/init?t=1700000000123" },
        { "http://h/app/Gt/init?", "http://h/app/Gt/init?t=1700000000123" },
        { "http://h/app/Gt/init?t=1&t=2&x=%20y", "http://h/app/Gt/init?t=1700000000123" },
        { "http://h:8650/p?a=b#top", "http://h:8650/p?t=1700000000123#top" },
        { "http://h/p#frag?not=query", "http://h/p?t=1700000000123#frag?not=query" },
    };
    for (const auto& [url, expected] : cases)
        EXPECT_EQ(Url::replacingQuery(url, "t", "1700000000123"), expected) << url;
    EXPECT_EQ(Url::replacingQuery("http://h/p?x=1", "a b", "c&d"), "http://h/p?a%20b=c%26d");
}

TEST(UrlTest, AnOriginIsSchemeHostAndAPortOtherThanTheSchemesOwn)
{
    const struct {
        const char* url;
        const char* origin;
    } cases[] = {
        { "http://Box.Example/mobile/x?y=1#z", "http://box.example" },
        { "HTTP://box.example:80/", "http://box.example" },
        { "https://box.example:443", "https://box.example" },
        { "http://127.0.0.1:8650/page", "http://127.0.0.1:8650" },
        { "https://box.example:80/", "https://box.example:80" },
        { "http://user@evil.example/box.example", "http://evil.example" },
        { "about:blank", "null" },
        { "weixin://", "null" },
        { "tel:10086", "null" },
        { "", "null" },
    };
    for (const auto& [url, origin] : cases)
        EXPECT_EQ(platform::net::Url::origin(url), origin) << url;
}
