/*
 * Sends script messages through a web view, or straight through a content controller, and checks
 * which registered handler receives them. The controller holds its handlers weakly, so the tests
 * own them through shared pointers and watch what dropping those pointers does to delivery, to the
 * list of names and to a second registration. Delivery returns true when a live handler took the
 * message and false otherwise, and the handlers keep what they got so that it can be checked after
 * the call. Registration has to come before delivery, since a message with no taker is not kept
 * for later.
 */
#include "platform/web/UserContentController.h"
#include "platform/web/WebView.h"
#include "platform/testing/TestEnvironment.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform::web;
using platform::testing::EnvironmentTest;
using platform::ui::View;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Copies the whole message, so name and body can still be compared after the delivery that lent
// the reference has returned.
class RecordingHandler : public ScriptMessageHandler {
public:
    std::vector<ScriptMessage> received;
    void didReceiveScriptMessage(UserContentController&, const ScriptMessage& message) override
    {
        received.push_back(message);
    }
};

// A screen that owns its web view and receives the page's messages itself, the way every web host
// of an app is built.
class HostScreen : public ScriptMessageHandler, public std::enable_shared_from_this<HostScreen> {
public:
    explicit HostScreen(bool& destroyed)
        : m_destroyed(destroyed)
    {
    }
    ~HostScreen() override { m_destroyed = true; }

    // Must run after make_shared: weak_from_this() gives an empty pointer until a shared_ptr owns
    // the object, and the controller refuses an empty handler. For that reason the registration
    // cannot move into the constructor.
    void build(const std::vector<std::string>& names)
    {
        webView = View::make<WebView>();
        for (const auto& name : names)
            webView->configuration().userContentController()->addScriptMessageHandler(weak_from_this(), name);
    }
    void didReceiveScriptMessage(UserContentController&, const ScriptMessage& message) override
    {
        received.push_back(message.name);
    }

    // A strong reference to the view, while the view's controller knows the screen only weakly.
    // The two therefore form no cycle that would keep both alive.
    std::shared_ptr<WebView> webView;
    std::vector<std::string> received;

private:
    // Refers to a flag outside the object, which can be read once the screen is gone. The flag has
    // to outlive the screen, because the destructor writes to it.
    bool& m_destroyed;
};

using ScriptMessageTest = EnvironmentTest;

TEST_F(ScriptMessageTest, RegisteredHostIsDestroyedWhenTheLastOutsideReferenceGoes)
{
    bool destroyed = false;
    auto host = std::make_shared<HostScreen>(destroyed);
    host->build({ "gameGoBack", "historyBack" });
    EXPECT_TRUE(host->webView->deliverScriptMessage("historyBack", nullptr));
    EXPECT_THAT(host->received, ElementsAre("historyBack"));

    // Something else may still hold the web view (a window, a pending callback): the host goes anyway.
    std::shared_ptr<WebView> heldElsewhere = host->webView;
    // This is the only strong reference to the host, so the destructor runs within the call. The
    // host's own webView pointer goes with it, and heldElsewhere keeps the view alive for the
    // checks below.
    host.reset();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(heldElsewhere->deliverScriptMessage("gameGoBack", nullptr));
    // Names outlive their handler: delivery to a dead one returns false, yet its entry stays in
    // the list.
    EXPECT_THAT(heldElsewhere->configuration().userContentController()->scriptMessageHandlerNames(),
        ElementsAre("gameGoBack", "historyBack"));
}

TEST_F(ScriptMessageTest, MessagesOfEveryJsonKindReachOnlyTheHandlerOfTheirName)
{
    auto webView = View::make<WebView>();
    auto payments = std::make_shared<RecordingHandler>();
    auto other = std::make_shared<RecordingHandler>();
    auto controller = webView->configuration().userContentController();
    controller->addScriptMessageHandler(payments, "wxAppPay");
    controller->addScriptMessageHandler(other, "copyMsg");

    const std::vector<nlohmann::json> bodies = {
        "text",
        "",
        42,
        -3.25,
        true,
        nullptr,
        nlohmann::json::object({ { "partnerid", "1" }, { "nested", { { "a", nullptr } } } }),
        nlohmann::json::array({ 1, "two", nullptr }),
    };
    for (const auto& body : bodies)
        EXPECT_TRUE(webView->deliverScriptMessage("wxAppPay", body)) << body.dump();

    // Stops the test on a mismatch, because the loop below indexes received by the positions in
    // bodies.
    ASSERT_EQ(payments->received.size(), bodies.size());
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_EQ(payments->received[i].name, "wxAppPay");
        EXPECT_EQ(payments->received[i].body, bodies[i]) << bodies[i].dump();
        // Equality alone is too weak for numbers: nlohmann::json finds 42 and 42.0 equal, so a
        // body that turned from integer to float would show only in its type.
        EXPECT_EQ(payments->received[i].body.type(), bodies[i].type()) << bodies[i].dump();
    }
    EXPECT_THAT(other->received, IsEmpty());
}

TEST_F(ScriptMessageTest, NameWithoutHandlerDoesNothing)
{
    auto webView = View::make<WebView>();
    auto handler = std::make_shared<RecordingHandler>();
    webView->configuration().userContentController()->addScriptMessageHandler(handler, "gameGoBack");

    EXPECT_FALSE(webView->deliverScriptMessage("chatQQGroup", "12345"));
    // Names are compared with their case: "gamegoback" does not find the handler of "gameGoBack".
    EXPECT_FALSE(webView->deliverScriptMessage("gamegoback", nullptr));
    EXPECT_THAT(handler->received, IsEmpty());
}

TEST_F(ScriptMessageTest, RegistrationKeepsOrderAndOneLiveHandlerPerName)
{
    UserContentController controller;
    auto first = std::make_shared<RecordingHandler>();
    auto second = std::make_shared<RecordingHandler>();
    // One handler may hold several names, here "b" and "a". The names are registered out of
    // alphabetical order, so a sorted list would not pass for one in registration order.
    EXPECT_TRUE(controller.addScriptMessageHandler(first, "b"));
    EXPECT_TRUE(controller.addScriptMessageHandler(first, "a"));
    EXPECT_TRUE(controller.addScriptMessageHandler(second, "c"));
    EXPECT_FALSE(controller.addScriptMessageHandler(second, "a")) << "a live handler keeps its name";
    // An empty pointer is refused outright and leaves no entry behind: "d" is missing from the
    // list checked next.
    EXPECT_FALSE(controller.addScriptMessageHandler(std::weak_ptr<ScriptMessageHandler>(), "d"));
    EXPECT_THAT(controller.scriptMessageHandlerNames(), ElementsAre("b", "a", "c"));
    EXPECT_EQ(controller.handlerForName("a"), first);

    controller.removeScriptMessageHandler("a");
    EXPECT_THAT(controller.scriptMessageHandlerNames(), ElementsAre("b", "c"));
    EXPECT_FALSE(controller.deliverScriptMessage({ "a", nullptr, {}, {} }));
    // Removal frees the name even though its former handler is still alive, so second, turned away
    // from "a" before, may now take it.
    EXPECT_TRUE(controller.addScriptMessageHandler(second, "a"));
    EXPECT_TRUE(controller.deliverScriptMessage({ "a", 1, {}, {} }));
    EXPECT_EQ(second->received.size(), 1u);

    controller.removeAllScriptMessageHandlers();
    EXPECT_THAT(controller.scriptMessageHandlerNames(), IsEmpty());
    EXPECT_FALSE(controller.deliverScriptMessage({ "b", nullptr, {}, {} }));
    // Nothing reached first despite its two names: the first message to "a" came after the
    // removal, the next went to second, and the one to "b" came after the list was emptied.
    EXPECT_THAT(first->received, IsEmpty());
}

TEST_F(ScriptMessageTest, NameOfAHandlerThatIsGoneMayBeTakenAgain)
{
    UserContentController controller;
    auto gone = std::make_shared<RecordingHandler>();
    controller.addScriptMessageHandler(gone, "exchangeResult");
    // Destroys the handler but not its registration. The name is still listed with nobody behind
    // it, which is the state in which it may be taken again.
    gone.reset();
    EXPECT_EQ(controller.handlerForName("exchangeResult"), nullptr);

    auto next = std::make_shared<RecordingHandler>();
    EXPECT_TRUE(controller.addScriptMessageHandler(next, "exchangeResult"));
    EXPECT_TRUE(controller.deliverScriptMessage({ "exchangeResult", nullptr, {}, {} }));
    EXPECT_EQ(next->received.size(), 1u);
    // Listed once: the new handler takes over the dead entry instead of getting a second one
    // beside it.
    EXPECT_THAT(controller.scriptMessageHandlerNames(), ElementsAre("exchangeResult"));
}

TEST_F(ScriptMessageTest, HandlerMayRemoveEverythingAndLetGoOfItselfWhileReceiving)
{
    struct SelfRemovingHandler : ScriptMessageHandler {
        // Points at the test's own shared_ptr variable, which lets the handler drop that reference
        // from inside the call.
        std::shared_ptr<SelfRemovingHandler>* owner { nullptr };
        std::vector<std::string> log;
        // The log itself dies with the handler, so it is copied here for the test to read.
        std::vector<std::string>* outsideLog { nullptr };
        void didReceiveScriptMessage(UserContentController& controller, const ScriptMessage& message) override
        {
            // Empties the registrations in the middle of a delivery, so the delivery cannot rely
            // on the entry it found the handler by.
            controller.removeAllScriptMessageHandlers();
            owner->reset(); // the last outside reference
            // Still alive: the controller holds the handler for the call.
            log.push_back(message.name);
            *outsideLog = log;
        }
    };
    auto webView = View::make<WebView>();
    std::vector<std::string> outsideLog;
    auto handler = std::make_shared<SelfRemovingHandler>();
    // Has to be the address of this variable. A copy of the shared_ptr would be a further strong
    // reference and would keep the handler alive after the call.
    handler->owner = &handler;
    handler->outsideLog = &outsideLog;
    webView->configuration().userContentController()->addScriptMessageHandler(handler, "gameGoBack");

    EXPECT_TRUE(webView->deliverScriptMessage("gameGoBack", nullptr));
    EXPECT_EQ(handler, nullptr);
    EXPECT_THAT(outsideLog, ElementsAre("gameGoBack"));
    EXPECT_FALSE(webView->deliverScriptMessage("gameGoBack", nullptr));
}

TEST_F(ScriptMessageTest, ConfigurationCopiesShareOneContentControllerAndKeepTheirFlags)
{
    WebViewConfiguration configuration;
    EXPECT_FALSE(configuration.allowsInlineMediaPlayback());
    EXPECT_EQ(configuration.mediaTypesRequiringUserActionForPlayback(), MediaTypes::all);

    // Both flags are moved away from the defaults just checked, so the values read from the view
    // can only have come from this configuration.
    configuration.setAllowsInlineMediaPlayback(true);
    configuration.setMediaTypesRequiringUserActionForPlayback(MediaTypes::none);
    auto handler = std::make_shared<RecordingHandler>();
    configuration.userContentController()->addScriptMessageHandler(handler, "zfbAppPay");

    auto webView = View::make<WebView>(platform::ui::Rect { 0, 34, 375, 764 }, configuration);
    EXPECT_TRUE(webView->configuration().allowsInlineMediaPlayback());
    EXPECT_EQ(webView->configuration().mediaTypesRequiringUserActionForPlayback(), MediaTypes::none);
    EXPECT_EQ(webView->configuration().userContentController(), configuration.userContentController());
    EXPECT_TRUE(webView->deliverScriptMessage("zfbAppPay", { { "order", "1" } }));
    EXPECT_EQ(handler->received.size(), 1u);
}

} // namespace
