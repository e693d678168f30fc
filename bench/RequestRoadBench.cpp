#include "support/DemoServerProcess.h"

#include "foundation/net/CommonRequestParameters.h"
#include "foundation/net/RequestHttpEngine.h"
#include "platform/core/Bundle.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/Url.h"
#include "platform/testing/TestEnvironment.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <vector>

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

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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

    std::vector<double> roads, bares, ratios;
    for (auto _ : state) {
        bool succeeded = false;
        const double road = secondsOf([&] {
            RequestHttpEngine::httpPOSTWithUrl(path, {}, [&](const nlohmann::json& reply) { succeeded = RequestHttpEngine::resultIsSuccess(reply); });
            env.runUntil([&] { return succeeded; });
        });
        std::string bareReply;
        const double bareOne = secondsOf([&] { bareReply = bare.perform(); });
        if (!succeeded || bareReply.find("\"code\":200") == std::string::npos)
            state.SkipWithError("a request failed");
        roads.push_back(road);
        bares.push_back(bareOne);
        ratios.push_back(road / bareOne);
        state.SetIterationTime(road);
    }
    // Medians: a busy machine stalls some exchanges of either kind for far longer than the rest.
    state.counters["road_us"] = median(roads) * 1e6;
    state.counters["bare_us"] = median(bares) * 1e6;
    state.counters["x_bare"] = median(ratios);
}
BENCHMARK(BM_RequestRoadAgainstBarePost)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);
static void BM_Probe_Parameters(benchmark::State& state)
{
    platform::testing::TestEnvironment env;
    env.environment().bundle = std::make_shared<platform::core::Bundle>(GAMEBOX_RESOURCES_DIR);
    for (auto _ : state)
        benchmark::DoNotOptimize(CommonRequestParameters::forRequest({}));
}
BENCHMARK(BM_Probe_Parameters);
