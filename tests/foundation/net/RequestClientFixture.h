#pragma once

#include "foundation/net/RequestHttpEngine.h"
#include "foundation/ui/JOVBaseTipsView.h"
#include "foundation/store/JOVLoginInfoTools.h"
#include "platform/core/NotificationCenter.h"
#include "platform/testing/CapturedLog.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/testing/UiDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <optional>
#include <string>
#include <vector>

// An environment with the bundle settings a request reads, helpers to store a login and to post
// through the facade, and the toasts that stand on the window. What the client logs is captured.
class RequestClientTest : public platform::testing::EnvironmentTest {
protected:
    static constexpr char baseURL[] = "http://box.example";

    RequestClientTest()
    {
        env.setBundleSettings({ { "VAROBASEURL", baseURL }, { "CFBundleShortVersionString", "2.3.1" },
            { "VAROPromoteID", "1000" } });
        ui.boot(std::make_shared<platform::ui::ViewController>());
    }

    // Stores a login record and token, and forgets the notices that storing it posts.
    void storeLogin(const std::string& token, const std::string& userId)
    {
        JOVLoginInfoTools::saveUserLoginInfo({ { "token", token }, { "user_id", userId }, { "account", "player1" } });
        env.pump();
        platform::core::NotificationCenter::current().clearHistory();
    }

    // Posts through the facade and runs the loop until the block has run; the replies it was given.
    std::vector<nlohmann::json> post(const std::string& path, const RequestParameters& parameters = {})
    {
        std::vector<nlohmann::json> replies;
        RequestHttpEngine::httpPOSTWithUrl(path, parameters, [&](const nlohmann::json& reply) { replies.push_back(reply); });
        env.runUntil([&] { return !replies.empty(); });
        env.pump();
        return replies;
    }

    // The one reply of a request, or a failure when the block did not run exactly once.
    nlohmann::json replyTo(const std::string& path, const RequestParameters& parameters = {})
    {
        const auto replies = post(path, parameters);
        EXPECT_EQ(replies.size(), 1u) << path;
        return replies.empty() ? nlohmann::json("no reply") : replies.front();
    }

    std::vector<std::string> toasts() const
    {
        std::vector<std::string> shown;
        for (auto* toast : ui.findAll<JOVBaseTipsView>())
            shown.push_back(toast->label().text());
        return shown;
    }

    static std::vector<std::string> notices()
    {
        std::vector<std::string> names;
        for (const auto& notice : platform::core::NotificationCenter::current().history())
            names.push_back(notice.name);
        return names;
    }

    platform::testing::CapturedLog log;
    platform::testing::UiDriver ui { env };
};
