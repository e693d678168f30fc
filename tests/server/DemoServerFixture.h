#pragma once

// What the demo server's tests share: the fixtures folder, signed fields as the app sends them, and
// the server on a loopback port with its log lines collected.

#include "platform/core/FileIO.h"
#include "platform/sdk/SlideCaptchaService.h"
#include "platform/testing/LoopbackServer.h"
#include "server/ApiSignature.h"
#include "server/DemoCalendar.h"
#include "server/DemoServer.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace demo_test {

inline const std::filesystem::path fixtures = std::filesystem::path(GAMEBOX_SOURCE_DIR) / "server" / "fixtures";

inline std::string readFile(const std::filesystem::path& path)
{
    return platform::core::FileIO::read(path).value_or("");
}

inline nlohmann::json fixtureData(const std::string& path)
{
    return nlohmann::json::parse(readFile(fixtures / "api" / (path + ".json")))["data"];
}

// The fields that the app's request client sends with every request, signed.
inline demo::Fields signedFields(demo::Fields fields)
{
    for (const auto& [name, value] : demo::Fields { { "sdk_version", "2" }, { "promote_id", "1000" },
             { "equipment_num", "6F9619FF-8B86-D011-B42D-00C04FC964FF" }, { "deviceInfo", "iPhone 16.0" },
             { "device_name", "iPhone X" }, { "app_version", "1.0.0" }, { "phone_name", "李明的 iPhone" } }) {
        if (!fields.contains(name))
            fields.emplace(name, value);
    }
    fields.emplace("md5_sign", demo::ApiSignature::expected(fields));
    return fields;
}

inline demo::Fields session(const std::string& token, const std::string& userId)
{
    return { { "token", token }, { "user_id", userId } };
}

// A registration's fields with the real name and ID number that the shipped switches ask for.
inline demo::Fields withRealName(demo::Fields fields)
{
    fields.insert({ { "real_name", "张三" }, { "idcard", "11010519491231002X" } });
    return fields;
}

// The three values of a slide captcha solved for `challenge`, as the captcha service hands them back.
inline demo::Fields solvedCaptcha(const std::string& challenge)
{
    return { { "geetest_challenge", challenge }, { "geetest_validate", platform::sdk::SlideCaptchaService::validateFor(challenge) },
        { "geetest_seccode", platform::sdk::SlideCaptchaService::seccodeFor(challenge) } };
}

// "YYYY-MM-DD" of the day `days` days from today (before it when negative), as the demo's records
// name their days.
inline std::string servedDay(long days)
{
    const std::time_t day = demo::DemoCalendar::dayAt(std::time(nullptr), days, 12, 0);
    std::tm local {};
    localtime_r(&day, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

inline std::string base64(const std::string& text)
{
    std::string encoded(4 * ((text.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    encoded.resize(static_cast<std::size_t>(length));
    return encoded;
}

// Width and height from a PNG's header, or nothing when the bytes are no PNG.
inline std::optional<std::pair<unsigned, unsigned>> pngSize(const std::string& bytes)
{
    if (bytes.size() < 24 || !bytes.starts_with("\x89PNG\r\n\x1a\n"))
        return std::nullopt;
    auto bigEndian = [&](std::size_t at) {
        unsigned value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return std::pair { bigEndian(16), bigEndian(20) };
}

// Time that moves only when a test moves it, for the server's lifetimes, expiries and lock-outs.
class ManualClock {
public:
    demo::DemoServer::Options::Clock clock()
    {
        return [this] { return m_start + std::chrono::milliseconds(m_elapsed.load()); };
    }
    void advance(std::chrono::milliseconds by) { m_elapsed += by.count(); }

private:
    const std::chrono::steady_clock::time_point m_start { std::chrono::steady_clock::now() };
    std::atomic<long long> m_elapsed { 0 };
};

// The demo server on a loopback port, with its log lines collected; its time is the test's when
// the options ask for no clock of their own.
class DemoServerOverHttp : public ::testing::Test {
protected:
    explicit DemoServerOverHttp(demo::DemoServer::Options options = {})
        : demoServer(fixtures, withClock(std::move(options), time))
    {
    }

    nlohmann::json post(const std::string& path, const demo::Fields& fields)
    {
        auto result = client.Post("/app/" + path, httplib::Params(fields.begin(), fields.end()));
        EXPECT_TRUE(result) << path;
        return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
    }

    // A multipart request the way the app uploads its avatar: the signed fields as parts, and the file.
    nlohmann::json postAvatar(const demo::Fields& fields, const std::string& content)
    {
        httplib::MultipartFormDataItems items;
        for (const auto& [name, value] : fields)
            items.push_back({ name, value, "", "" });
        items.push_back({ "head_imag", content, "head_imag.png", "image/png" });
        auto result = client.Post("/app/user/head_imag", items);
        EXPECT_TRUE(result);
        return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
    }

    httplib::Result get(const std::string& path)
    {
        auto result = client.Get(path);
        EXPECT_TRUE(result) << path;
        return result;
    }

    // The server logs a request once its answer has gone out, so a line can come a moment after
    // the reply; waits until `count` lines are there.
    std::vector<std::string> logLines(std::size_t count)
    {
        std::unique_lock lock(m_logMutex);
        m_logChanged.wait_for(lock, std::chrono::seconds(10), [&] { return m_log.size() >= count; });
        return m_log;
    }

    std::string loginAs(const std::string& userId) { return demoServer.issueToken(userId); }

private:
    static demo::DemoServer::Options withClock(demo::DemoServer::Options options, ManualClock& time)
    {
        if (!options.clock)
            options.clock = time.clock();
        return options;
    }

    // Before the server, which logs from its own threads until it is gone.
    std::mutex m_logMutex;
    std::condition_variable m_logChanged;
    std::vector<std::string> m_log;

protected:
    ManualClock time;
    demo::DemoServer demoServer;
    platform::testing::LoopbackServer loopback { [this](httplib::Server& http) {
        demoServer.attach(http, [this](const std::string& line) {
            std::lock_guard lock(m_logMutex);
            m_log.push_back(line);
            m_logChanged.notify_all();
        });
    } };
    httplib::Client client { "127.0.0.1", loopback.port() };
};


// The demo account 10001 logged in over HTTP with fixed codes (every picture answers 2468 and every
// code is 123456), holding the cookie of a picture it was shown.
class FixedCodesSession : public DemoServerOverHttp {
protected:
    static demo::DemoServer::Options fixedCodes()
    {
        demo::DemoServer::Options options;
        options.fixedCodes = true;
        return options;
    }

    FixedCodesSession()
        : DemoServerOverHttp(fixedCodes())
    {
    }

    void SetUp() override
    {
        freshPicture();
        m_token = loginAs("10001");
    }

    // A new picture for the session, as a screen shows one; its answer serves one code request.
    void freshPicture()
    {
        auto picture = client.Get("/app/user/imageVerify", m_cookie.empty() ? httplib::Headers() : httplib::Headers { { "Cookie", m_cookie } });
        ASSERT_TRUE(picture);
        if (const auto set = picture->get_header_value("Set-Cookie"); !set.empty())
            m_cookie = set.substr(0, set.find(';'));
    }

    // A request of the logged-in demo account, carrying the captcha's cookie; one that answers a
    // picture answers a new one, as the app's screens fetch a picture before each code request.
    nlohmann::json call(const std::string& path, demo::Fields fields)
    {
        if (fields.contains("img_verify_code"))
            freshPicture();
        fields.merge(session(m_token, "10001"));
        return send(path, std::move(fields));
    }

    // A request signed as the app signs it, carrying the captcha's cookie and nothing else of its own.
    nlohmann::json send(const std::string& path, demo::Fields fields)
    {
        const auto sent = signedFields(std::move(fields));
        auto result = client.Post("/app/" + path, httplib::Headers { { "Cookie", m_cookie } }, httplib::Params(sent.begin(), sent.end()));
        EXPECT_TRUE(result) << path;
        return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
    }

    // A challenge of the captcha's first endpoint, solved as the captcha service would.
    demo::Fields solvedChallenge()
    {
        auto result = client.Post("/app/Gt/init?t=1", demo::ApiSignature::expected({}), "application/x-www-form-urlencoded");
        EXPECT_TRUE(result);
        const auto reply = result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
        return solvedCaptcha(reply.is_object() ? reply.value("challenge", "") : "");
    }

    std::string m_cookie;
    std::string m_token;
};

} // namespace demo_test
