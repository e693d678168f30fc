#include "platform/net/Url.h"

#include <gtest/gtest.h>

using platform::net::FormFields;
using platform::net::Url;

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
    struct {
        std::string scheme;
        std::string host;
        int port;
        std::string path;
        std::string query;
        std::string fragment;
    } expected;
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

TEST(UrlTest, AnAddressIsReadAsABrowserReadsIt)
{
    // What a page's engine makes of each text: its host and port decide where the address leads.
    const struct {
        const char* url;
        const char* href;
        bool hasCredentials;
    } cases[] = {
        // "\\" is a "/" in an http address: the host ends before it, and what follows is path.
        { "http://127.0.0.1:38823\\@127.0.0.1:37693/steal", "http://127.0.0.1:38823/@127.0.0.1:37693/steal", false },
        { "https:\\\\box.example\\a\\b", "https://box.example/a/b", false },
        { "http:box.example", "http://box.example/", false },
        { "http:///box.example//x", "http://box.example//x", false },
        // The host is what follows the last "@" of the authority.
        { "http://box.example@evil.example/", "http://box.example@evil.example/", true },
        { "http://a@b:c@evil.example:81/p", "http://a%40b:c@evil.example:81/p", true },
        { "http://evil.example/@box.example", "http://evil.example/@box.example", false },
        // Blanks and controls at the ends go, and tabs and line breaks anywhere.
        { "  http://box.exa\tmple/\na\rb\x01 ", "http://box.example/ab", false },
        { "ht\ntp://box.example:8\t0/", "http://box.example/", false },
        // A host is decoded and lower-cased; one that ends in a number is an IPv4 address.
        { "http://%62ox.EXAMPLE/", "http://box.example/", false },
        { "HTTP://BOX.Example:0080/A", "http://box.example/A", false },
        { "http://%31%32%37.0.0.1:8650/", "http://127.0.0.1:8650/", false },
        { "http://127.1:8650/", "http://127.0.0.1:8650/", false },
        { "http://0x7f.0.0.1/", "http://127.0.0.1/", false },
        { "http://2130706433/", "http://127.0.0.1/", false },
        { "http://0177.0.0.1./", "http://127.0.0.1/", false },
        { "http://[0:0:0:0:0:0:0:1]:8080/", "http://[::1]:8080/", false },
        { "http://[::FFFF:127.0.0.1]/", "http://[::ffff:7f00:1]/", false },
        { "http://[1:0:0:2:0:0:0:3]/", "http://[1:0:0:2::3]/", false },
        // A port is dropped where it is the scheme's own.
        { "https://box.example:443/", "https://box.example/", false },
        { "https://box.example:80/", "https://box.example:80/", false },
        { "http://box.example:/", "http://box.example/", false },
        // Dot segments are resolved, and what a path, query or fragment cannot hold is escaped.
        { "http://h/a/./b/../c/%2e%2E/d", "http://h/a/d", false },
        { "http://h/a/..", "http://h/", false },
        { "http://h/a b/中?q='1 2'#f g", "http://h/a%20b/%E4%B8%AD?q=%271%202%27#f%20g", false },
        { "http://h/p?#", "http://h/p?#", false },
        // Other schemes keep their host as written and have no "\\" of their own.
        { "weixin://dl/business", "weixin://dl/business", false },
        { "weixin://dl", "weixin://dl", false },
        { "com.gamebox.app://safepay/?resultStatus=9000", "com.gamebox.app://safepay/?resultStatus=9000", false },
        { "weixin://a/b\\c", "weixin://a/b\\c", false },
    };
    for (const auto& [url, href, hasCredentials] : cases) {
        SCOPED_TRACE(url);
        const auto parts = Url::parse(url);
        ASSERT_TRUE(parts);
        EXPECT_EQ(parts->href, href);
        EXPECT_EQ(parts->hasCredentials, hasCredentials);
        // What a browser writes it reads back as the same address.
        const auto again = Url::parse(parts->href);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->href, parts->href);
    }
}

TEST(UrlTest, ParseRejectsWhatNoBrowserReadsAsAnAddressWithAHost)
{
    for (const char* url : { "http://", "http://@/", "http://a@/", "http:// host/", "http://ho%20st/", "http://h%00/",
             "http://1.2.3.4.5/", "http://256.0.0.1/", "http://1.2.3.0x100/", "http://0x100000000/", "http://[::1/",
             "http://[1:2:3:4:5:6:7:8:9]/", "http://[::1::2]/", "http://[1:2:3:4:5:6:7:1.2.3.4]/", "http://[::1.2.3]/",
             "http://h:1:2/", "weixin://a\\b/", "weixin://:80/", "weixin://user:pw@:/x", "http://xn--bcher-kva.example\xff/", "http://bücher.example/", "file:///etc/passwd",
             "tel:10086", "about:blank", "1http://h/" }) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(Url::parse(url));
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
        { "http://box.example\\@evil.example/", "http://box.example" },
        { "http://[::1]:80/", "http://[::1]" },
        { "about:blank", "null" },
        { "weixin://", "null" },
        { "weixin://box.example", "null" },
        { "tel:10086", "null" },
        { "", "null" },
    };
    for (const auto& [url, origin] : cases)
        EXPECT_EQ(platform::net::Url::origin(url), origin) << url;
}
