#include "support/DemoServerProcess.h"
#include "support/PairedFigures.h"
#include "support/SecondsOf.h"

#include "foundation/net/CommonRequestParameters.h"
#include "foundation/net/RequestHttpEngine.h"
#include "platform/core/Bundle.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/Url.h"
#include "platform/testing/TestEnvironment.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <stdexcept>

namespace {

// The first request of every launch: the server's feature switches.
constexpr char path[] = "game/getModel";

std::size_t keep(char* data, std::size_t size, std::size_t count, void* body)
{
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// The least a client can do: one easy handle, kept (and with it its connection), posting the body.
class BarePost {
public:
    BarePost(const std::string& url, const std::string& body)
        : m_easy(curl_easy_init())
        , m_body(body)
        , m_headers(curl_slist_append(nullptr, "Expect:"))
    {
        curl_easy_setopt(m_easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, m_headers);
        curl_easy_setopt(m_easy, CURLOPT_POSTFIELDS, m_body.c_str());
        curl_easy_setopt(m_easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_body.size()));
        curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &keep);
        curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, &m_reply);
    }
    ~BarePost()
    {
        curl_slist_free_all(m_headers);
        curl_easy_cleanup(m_easy);
    }
    BarePost(const BarePost&) = delete;
    BarePost& operator=(const BarePost&) = delete;

    const std::string& perform()
    {
        m_reply.clear();
        if (curl_easy_perform(m_easy) != CURLE_OK)
            throw std::runtime_error("the bare POST failed");
        return m_reply;
    }

private:
    CURL* m_easy;
    std::string m_body;
    curl_slist* m_headers;
    std::string m_reply;
};

} // namespace

// One request through the whole road (common parameters, signature, the transport, the envelope, the
// block on the main thread) against a bare libcurl POST of the same body to the same URL of the demo
// server, one after the other so that both meet the same machine.
static void BM_RequestRoadAgainstBarePost(benchmark::State& state)
{
    const DemoServerProcess server;
    platform::testing::TestEnvironment env;
    auto& environment = env.environment();
    // The app's own bundle, with the server's address given as the host gives it.
    environment.bundle = std::make_shared<platform::core::Bundle>(GAMEBOX_RESOURCES_DIR);
    environment.bundle->overrideInfoDictionaryKey("VAROBASEURL", server.baseURL());
    environment.transport = std::make_shared<platform::net::CurlTransport>(environment.runLoop);

    const auto parameters = CommonRequestParameters::forRequest({});
    BarePost bare(server.baseURL() + "/app/" + path,
        platform::net::Url::formEncode(platform::net::FormFields(parameters.begin(), parameters.end())));

    PairedFigures seconds;
    for (auto _ : state) {
        bool succeeded = false;
        const double road = secondsOf([&] {
            RequestHttpEngine::httpPOSTWithUrl(path, {}, [&](const nlohmann::json& reply) { succeeded = RequestHttpEngine::resultIsSuccess(reply); });
            env.runUntil([&] { return succeeded; });
        });
        std::string bareReply;
        const double bareOne = secondsOf([&] { bareReply = bare.perform(); });
        if (!succeeded || bareReply.find("\"code\":200") == std::string::npos) {
            state.SkipWithError("a request failed");
            return;
        }
        seconds.add(road, bareOne);
        state.SetIterationTime(road);
    }
    state.counters["road_us"] = seconds.measured() * 1e6;
    state.counters["bare_us"] = seconds.reference() * 1e6;
    state.counters["x_bare"] = seconds.ratio();
    state.counters["goal_x"] = 1.2;
}
BENCHMARK(BM_RequestRoadAgainstBarePost)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);
