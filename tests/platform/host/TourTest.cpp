/*
 * Checks two text parsers without running an app: Tour::parse, which turns a script of one step a
 * line into a list of steps, and HostOptions::parse, which turns command-line words into options.
 * Both hand back a result that holds either what was read or an error text. The accepting tests
 * therefore assert success first, printing the error if there is one, and only then look at the
 * steps or options. The refusing tests compare the error text itself, so its wording is part of
 * what is checked. The tests share no state and can run in any order.
 */
#include "platform/host/HostOptions.h"
#include "platform/host/Tour.h"

#include <gtest/gtest.h>

using platform::host::HostOptions;
using platform::host::Tour;
using platform::host::TourStep;
using Kind = TourStep::Kind;

// Feeds one script through the parser and checks the steps in script order. Its eighteen lines
// hold one comment and one blank, which leaves sixteen steps. The steps for outside apps and web
// pages have a test of their own further down.
TEST(TourTest, ReadsEveryStepKindAndSkipsBlanksAndComments)
{
    // The string pieces join into one text, so lines are counted by the \n marks alone. The last
    // line has none: a script that ends without a line break must still give its last step.
    const auto parsed = Tour::parse("# the first launch\n"
                                    "wait 1.5\n"
                                    "\n"
                                    "  tap 立即体验  \n"
                                    "tap-tab 3\n"
                                    "tap-at 187 400.5\n"
                                    "type 13800138000\n"
                                    "back\n"
                                    "swipe up\n"
                                    "shot game-tab\n"
                                    "dump game-tab\n"
                                    "expect 搜索你想要的游戏\n"
                                    "expect-not 温馨提示\n"
                                    "draw\n"
                                    "background\n"
                                    "foreground\n"
                                    "pick scripts/demo-avatar.png\n"
                                    "expect-video");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const auto& steps = parsed.tour.steps;
    // Asserted rather than expected, because the indexing below would read past the end of a
    // shorter list.
    ASSERT_EQ(steps.size(), 16u);
    EXPECT_EQ(steps[0].kind, Kind::wait);
    EXPECT_DOUBLE_EQ(steps[0].seconds, 1.5);
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[1].kind, Kind::tap);
    // The blanks before the command and after the text are dropped; the script has two on each
    // side.
    EXPECT_EQ(steps[1].text, "立即体验");
    EXPECT_EQ(steps[1].line, 4);
    EXPECT_EQ(steps[2].kind, Kind::tapTab);
    EXPECT_EQ(steps[2].tabIndex, 3u);
    EXPECT_EQ(steps[3].kind, Kind::tapAt);
    // Exact comparison is sound here, since 187 and 400.5 both have an exact binary form.
    EXPECT_EQ(steps[3].point, (platform::graphics::Point { 187, 400.5 }));
    // Digits after type stay a text and are not read as a number.
    EXPECT_EQ(steps[4].text, "13800138000");
    EXPECT_EQ(steps[5].kind, Kind::back);
    EXPECT_EQ(steps[6].direction, platform::ui::SwipeDirection::up);
    EXPECT_EQ(steps[7].kind, Kind::shot);
    EXPECT_EQ(steps[8].kind, Kind::dump);
    EXPECT_EQ(steps[9].kind, Kind::expect);
    EXPECT_EQ(steps[10].kind, Kind::expectNot);
    EXPECT_EQ(steps[10].text, "温馨提示");
    EXPECT_EQ(steps[11].kind, Kind::draw);
    EXPECT_EQ(steps[12].kind, Kind::background);
    EXPECT_EQ(steps[13].kind, Kind::foreground);
    EXPECT_EQ(steps[14].kind, Kind::pick);
    EXPECT_EQ(steps[14].text, "scripts/demo-avatar.png");
    EXPECT_EQ(steps[15].kind, Kind::expectVideo);
}

// Gives the parser one bad line at a time and checks both the reason and the place. A command
// followed only by blanks counts as having no text, so "expect   " is refused just as the bare
// "tap" is. Commands that take nothing refuse an extra word instead of ignoring it.
TEST(TourTest, RefusesALineThatIsNoStepAndSaysWhere)
{
    // The reasons are openings of the expected messages, not whole ones; what follows them is left
    // free.
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        { "jump 3", "unknown step" },
        { "wait", "wait takes a number of seconds" },
        { "wait soon", "wait takes a number of seconds" },
        { "wait -1", "wait takes a number of seconds" },
        { "tap-tab first", "tap-tab takes a tab number from 0" },
        { "tap-tab -1", "tap-tab takes a tab number from 0" },
        { "swipe sideways", "swipe takes left, right, up or down" },
        { "tap", "tap takes a text" },
        { "expect   ", "expect takes a text" },
        { "shot ../../etc/passwd", "shot takes a file name" },
        { "dump ..", "dump takes a file name" },
        { "back now", "back takes nothing" },
        { "background 5", "background takes nothing" },
        { "expect-video 1", "expect-video takes nothing" },
        { "pick", "pick takes a picture file" },
        { "tap-at 187", "tap-at takes two numbers of points, across and down" },
        { "tap-at 187 -4", "tap-at takes two numbers of points, across and down" },
        { "tap-at here there", "tap-at takes two numbers of points, across and down" },
        { "draw home", "draw takes nothing" },
        { "open-url", "open-url takes a URL" },
        { "page-link nowhere", "page-link takes a URL" },
        { "page-message", "page-message takes a message name" },
        { "page-panel toast hi", "page-panel takes alert, confirm or prompt" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto parsed = Tour::parse(std::string("wait 1\n") + c.line + "\nwait 1");
        EXPECT_FALSE(parsed.ok());
        // Searching backwards from position 0 can match only at position 0, so this asks whether
        // the error starts with the text.
        EXPECT_EQ(parsed.error.rfind(std::string("line 2: ") + c.reason, 0), 0u) << parsed.error;
    }
}

// A comment yields no step, yet its bytes are held to the same rule as those of any other line.
TEST(TourTest, RefusesALineThatIsNotUtf8AndNamesIt)
{
    // A stray byte of another encoding, a character cut short, an overlong form; in a text, in a
    // command, in a comment.
    for (const std::string line : { "tap \xc1\xec\xc8\xa1", "type caf\xe9", "expect \xe9\xa2", "tap \xc0\xaf",
             "sw\xffipe up", "# \xfe" }) {
        SCOPED_TRACE(line);
        const auto parsed = Tour::parse("wait 1\n" + line + "\nwait 1");
        ASSERT_FALSE(parsed.ok());
        // The encoding is judged before the command: the broken swipe line gets this message, not
        // the one for an unknown step.
        EXPECT_EQ(parsed.error.rfind("line 2: not UTF-8 text: ", 0), 0u) << parsed.error;
        // The message itself is text: the stray bytes show as U+FFFD.
        EXPECT_NE(parsed.error.find("\xef\xbf\xbd"), std::string::npos) << parsed.error;
    }
}

// Covers the steps whose argument has two parts: the first word goes into text and the rest of the
// line into detail.
TEST(TourTest, ReadsTheStepsOfOutsideAppsAndWebPages)
{
    const auto parsed = Tour::parse("open-url com.gamebox.app://safepay/?resultStatus=9000\n"
                                    "open-link https://box.example/mobile/wx\n"
                                    "page-message zfbAppPay {\"orderInfo\": \"a b\"}\n"
                                    "page-message gameGoBack\n"
                                    "page-link weixin://dl\n"
                                    "page-panel prompt 你的名字\n");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const auto& steps = parsed.tour.steps;
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0].kind, Kind::openURL);
    EXPECT_EQ(steps[0].text, "com.gamebox.app://safepay/?resultStatus=9000");
    EXPECT_EQ(steps[1].kind, Kind::openLink);
    EXPECT_EQ(steps[2].kind, Kind::pageMessage);
    EXPECT_EQ(steps[2].text, "zfbAppPay");
    // The line is split only after the name, so the blanks inside the detail survive.
    EXPECT_EQ(steps[2].detail, "{\"orderInfo\": \"a b\"}");
    // A missing detail is an empty string and no error, whereas a missing message name is refused.
    EXPECT_EQ(steps[3].detail, "");
    EXPECT_EQ(steps[4].kind, Kind::pageLink);
    EXPECT_EQ(steps[5].kind, Kind::pagePanel);
    EXPECT_EQ(steps[5].text, "prompt");
    EXPECT_EQ(steps[5].detail, "你的名字");
}

// Reads a full command line, then an empty one for the defaults. Options with a value take the
// next word; --headless, --verbose and --number-shots stand alone.
TEST(HostOptionsTest, ReadsTheCommandLine)
{
    const auto parsed = HostOptions::parse({ "--bundle", "b", "--data", "d", "--base-url", "http://127.0.0.1:9", "--device",
        "classic", "--headless", "--tour", "t.tour", "--shots", "s", "--dump", "end.json", "--can-open", "abc", "--can-open",
        "weixin", "--web-engine", "recording", "--verbose", "--connect-to", "pictures.example:80:127.0.0.1:8650", "--scale", "2",
        "--number-shots" });
    ASSERT_TRUE(parsed.options) << parsed.error;
    const HostOptions& options = *parsed.options;
    EXPECT_EQ(options.bundle, "b");
    EXPECT_EQ(options.data, "d");
    EXPECT_EQ(options.baseURL, "http://127.0.0.1:9");
    EXPECT_EQ(options.device, HostOptions::DeviceKind::classic);
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.tour, "t.tour");
    EXPECT_EQ(options.shots, "s");
    EXPECT_EQ(options.dump, "end.json");
    // A repeated option adds to the list, in the order given, and does not replace the earlier
    // value.
    EXPECT_EQ(options.openableSchemes, (std::vector<std::string> { "abc", "weixin" }));
    EXPECT_EQ(options.webEngine, HostOptions::WebEngineKind::recording);
    EXPECT_TRUE(options.verbose);
    // The rule is kept whole, as one string, in the form CurlTransport takes in its constructor.
    EXPECT_EQ(options.connectTo, std::vector<std::string> { "pictures.example:80:127.0.0.1:8650" });
    EXPECT_EQ(options.scale, 2.0);
    EXPECT_TRUE(options.numberShots);
    EXPECT_FALSE(options.help);
    EXPECT_TRUE(options.outsideApps);
    EXPECT_FALSE(HostOptions::parse({ "--no-apps" }).options->outsideApps);

    // No option is required: an empty command line parses and gives the defaults.
    const auto defaults = HostOptions::parse({});
    ASSERT_TRUE(defaults.options);
    EXPECT_EQ(defaults.options->device, HostOptions::DeviceKind::homeIndicator);
    EXPECT_FALSE(defaults.options->headless);
    EXPECT_EQ(defaults.options->webEngine, HostOptions::WebEngineKind::webkit);
    EXPECT_FALSE(defaults.options->verbose);
    EXPECT_FALSE(defaults.options->scale) << "the largest that fits the display";
    // Any scale between none and four: half and quarter steps, and less than a pixel a point.
    for (const auto& [text, scale] : { std::pair { "1.5", 1.5 }, { "1.25", 1.25 }, { "0.8", 0.8 }, { "4", 4.0 } }) {
        const auto fractional = HostOptions::parse({ "--scale", text });
        ASSERT_TRUE(fractional.options) << fractional.error;
        // 0.8 has no exact binary form, so equality holds only if the parser rounds to the same
        // double as the compiler does for the literal.
        EXPECT_EQ(fractional.options->scale, scale) << text;
    }
    EXPECT_FALSE(defaults.options->numberShots);
    EXPECT_TRUE(HostOptions::parse({ "--help" }).options->help);
}

// Compares whole messages. Each names the option, and for a bad value also repeats it as it was
// typed.
TEST(HostOptionsTest, RefusesWhatItDoesNotKnow)
{
    EXPECT_EQ(HostOptions::parse({ "--fast" }).error, "unknown option --fast");
    EXPECT_EQ(HostOptions::parse({ "--tour" }).error, "--tour needs a value");
    EXPECT_EQ(HostOptions::parse({ "--device", "tablet" }).error, "bad value for --device: tablet");
    // The option wants the bare scheme name, as in "abc", without the "://".
    EXPECT_EQ(HostOptions::parse({ "--can-open", "abc://" }).error, "bad value for --can-open: abc://");
    EXPECT_EQ(HostOptions::parse({ "--web-engine", "gecko" }).error, "bad value for --web-engine: gecko");
    // 0 is outside the range while 4 is inside it. The others guard against a lenient number
    // reader: "1.5x" has a tail, "1e0" equals 1 but is refused for its form, and "nan" and "inf"
    // are words that strtod would accept.
    for (const char* scale : { "0", "-1", "4.5", "x", "1,5", "1.5x", "1e0", "nan", "inf" })
        EXPECT_EQ(HostOptions::parse({ "--scale", scale }).error, std::string("bad value for --scale: ") + scale);
    // A rule is host:port:address:port. The cases lack the last two parts, lack the last port,
    // have an empty host, a port that is no number, an empty address, and a blank inside the host.
    for (const char* rule : { "pictures.example:80", "pictures.example:80:127.0.0.1", ":80:127.0.0.1:8650",
             "pictures.example:http:127.0.0.1:8650", "pictures.example:80::8650", "a b:80:127.0.0.1:8650" })
        EXPECT_EQ(HostOptions::parse({ "--connect-to", rule }).error, std::string("bad value for --connect-to: ") + rule);
    EXPECT_NE(HostOptions::usage("gamebox").find("--base-url URL"), std::string::npos);
}
