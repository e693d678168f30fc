#pragma once

#include "foundation/store/JOVLoginInfoTools.h"
#include "platform/testing/FakeServer.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/TestEnvironment.h"
#include "server/DemoServer.h"
#include "tests/support/AskInPlace.h"

#include <httplib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// The demo server behind a test's fake server: each request the app sends is answered by the demo
// server over loopback HTTP, waited for in place, so that the fake server still records, holds and
// routes every request and the manual clock keeps its time. An answer lost after the server acted is
// a route of its own: the demo server carries the request out, and the app gets a failure of the
// transport (or what the test chooses) in place of its answer.
//
// The bundle's base address is the demo server's. It keeps the session cookie that the picture
// captcha ties to the code requests, as the app's own transport would.
class DemoServerBehind {
public:
    using FakeReply = platform::testing::FakeReply;
    using FakeRequest = platform::testing::FakeRequest;

    explicit DemoServerBehind(platform::testing::TestEnvironment& env,
        std::filesystem::path fixtures = std::filesystem::path(GAMEBOX_SOURCE_DIR) / "server" / "fixtures")
        : m_env(env)
        , m_demo(std::move(fixtures), demo::DemoServerOptions { .fixedCodes = true })
        , m_loopback([this](httplib::Server& http) { m_demo.attach(http); })
        , m_forward(std::make_shared<Forward>(m_loopback.port()))
    {
        env.setBundleSettings({ { "VAROBASEURL", m_loopback.baseURL() } });
        env.server().setFallback([forward = m_forward](const FakeRequest& request) { return forward->answer(request); });
    }

    ~DemoServerBehind() { m_env.server().setFallback({}); }
    DemoServerBehind(const DemoServerBehind&) = delete;
    DemoServerBehind& operator=(const DemoServerBehind&) = delete;

    demo::DemoServer& demo() { return m_demo; }
    std::string baseURL() const { return m_loopback.baseURL(); }

    // The answers to the API `path` ("cash_out/apply_cash_out") are lost after the demo server acted
    // on each request: the app gets `lost` in place of the server's answer.
    // `afterActing`, when given, runs once the server has acted on each.
    void losesAnswersTo(const std::string& path,
        FakeReply lost = FakeReply::transportFailure(platform::net::TransportError::Kind::other, "Connection reset by peer"),
        std::function<void()> afterActing = {})
    {
        m_env.server().route(path, [forward = m_forward, lost, afterActing](const FakeRequest& request) {
            forward->answer(request);
            if (afterActing)
                afterActing();
            return lost;
        });
    }
    // The answers to `path` come again.
    void answersAgain(const std::string& path)
    {
        m_env.server().route(path, [forward = m_forward](const FakeRequest& request) { return forward->answer(request); });
    }

    // A login that the demo server issued, stored as the login screens store one.
    void logIn(const std::string& userId, const std::string& account)
    {
        const std::string token = m_demo.issueToken(userId);
        JOVLoginInfoTools::saveUserLoginInfo({ { "user_id", userId }, { "token", token }, { "account", account } });
    }

private:
    struct Forward {
        explicit Forward(int port)
            : client("127.0.0.1", port)
        {
        }

        FakeReply answer(const FakeRequest& request)
        {
            platform::net::HttpRequest asked;
            asked.method = request.method;
            asked.headers = request.headers;
            asked.form = request.fields;
            asked.file = request.file;
            asked.body = request.body;
            if (!cookie.empty())
                asked.headers.emplace_back("Cookie", cookie);
            const auto response = askInPlace(client, asked, request.query.empty() ? request.path : request.path + "?" + request.query);
            if (response.error)
                return FakeReply::transportFailure(response.error->kind, response.error->message);
            FakeReply reply;
            reply.status = response.status;
            reply.body = response.body;
            reply.headers = response.headers;
            for (const auto& [name, value] : response.headers) {
                if (name == "Set-Cookie")
                    cookie = value.substr(0, value.find(';'));
            }
            return reply;
        }

        httplib::Client client;
        std::string cookie;
    };

    platform::testing::TestEnvironment& m_env;
    demo::DemoServer m_demo;
    platform::testing::LoopbackServer m_loopback;
    std::shared_ptr<Forward> m_forward;
};
