#include "support/AppRun.h"
#include "support/DemoServerProcess.h"
#include "support/FirstLaunchTour.h"
#include "support/PairedFigures.h"
#include "support/ProcessTreeMemory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// From the tab bar: the trade tab asks for a login, the one-tap carrier login gives it, and the trade
// page shows (the first web page of the run); then the earn tab's page, then a general page pushed
// from the mine tab (the coupons, which log in through a page code as every operator page does).
constexpr char throughThePages[] = R"(tap-tab 1
expect 其他方式登录
tap 本机号码一键登录
expect 138****8000
tap-at 187 249
expect 《仙侠奇缘》80 级账号
tap-tab 3
expect 做任务赚金币
wait 2
tap-tab 4
tap 代金券
expect 充值游戏时自动抵扣
)";
// The steps of throughThePages whose ends the figures are read between, counted from its first.
constexpr std::size_t loginConfirmed = 4;
constexpr std::size_t tradePageShown = 5;
constexpr std::size_t earnTabTapped = 6;
constexpr std::size_t earnPageShown = 7;
constexpr std::size_t couponsPushed = 10;
constexpr std::size_t couponsShown = 11;
// How many steps firstLaunchToTheTabBar takes.
constexpr std::size_t tabBarSteps = 8;

// From the tab bar: a game's detail page from the feed, then, with `andAPage`, one of its articles,
// which is the operator's web page. The article is the run's first page: on a busy machine the
// engine's start may outlast a step's patience, so the run waits on the page as long either way.
std::string toADetailPage(bool andAPage)
{
    std::string tour = std::string(firstLaunchToTheTabBar) + "tap 剑侠风云\nexpect 御剑飞行\n";
    if (andAPage)
        tour += "tap 活动6\ntap 新春登录送元宝，累计七天领坐骑\nwait 10\nexpect 累计登录七天可领取限定坐骑\n";
    else
        tour += "wait 10\n";
    return tour + "wait 1\n";
}

constexpr double pageTextGoalMilliseconds = 300;
constexpr double earnTabGoalMilliseconds = 300;
constexpr double firstPageGoalMilliseconds = 1000;
constexpr double appPeakGoalMegabytes = 80;
constexpr double wholeAppGoalMegabytes = 300;

} // namespace

// The operator's pages as a user meets them in one run: the first web page after the login (the
// engine started in the background while the tab bar was shown), the earn tab's page after its tap
// and a general page after its push, each until its own text is on screen; the whole app's memory
// (the app, the web and network processes, the private X server) while the trade and earn pages are
// open. Each time includes the page code's request and reply, which every operator page waits for.
static void BM_WebPagesUntilTheirTextIsOnScreen(benchmark::State& state)
{
    const DemoServerProcess server;
    std::vector<double> firstPage;
    std::vector<double> earnTab;
    std::vector<double> generalPage;
    std::vector<double> wholeApp;
    std::vector<double> xServer;
    std::vector<double> webProcesses;
    for (auto _ : state) {
        ProcessTreeMemory twoPages;
        const auto run = AppRun::alongTour(std::string(firstLaunchToTheTabBar) + throughThePages, server.baseURL(),
            [&](std::size_t step, pid_t app) {
                if (step == tabBarSteps + earnPageShown)
                    twoPages = ProcessTreeMemory::of(app);
            });
        if (!run.passed || run.secondsToStepEnd.size() < tabBarSteps + couponsShown + 1) {
            state.SkipWithError("the tour failed");
            return;
        }
        const auto between = [&](std::size_t from, std::size_t to) {
            return (run.secondsToStepEnd[tabBarSteps + to] - run.secondsToStepEnd[tabBarSteps + from]) * 1e3;
        };
        firstPage.push_back(between(loginConfirmed, tradePageShown));
        earnTab.push_back(between(earnTabTapped, earnPageShown));
        generalPage.push_back(between(couponsPushed, couponsShown));
        wholeApp.push_back(megabytes(twoPages.proportionalKilobytes()));
        xServer.push_back(megabytes(twoPages.proportionalKilobytesOfNamed("Xvfb")));
        webProcesses.push_back(static_cast<double>(twoPages.countNamed("WebKitWebProces")));
        state.SetIterationTime(run.secondsToStepEnd.back());
    }
    state.counters["first_page_ms"] = median(firstPage);
    state.counters["first_page_goal_ms"] = firstPageGoalMilliseconds;
    state.counters["earn_tab_ms"] = median(earnTab);
    state.counters["earn_tab_goal_ms"] = earnTabGoalMilliseconds;
    state.counters["general_page_ms"] = median(generalPage);
    state.counters["general_page_goal_ms"] = pageTextGoalMilliseconds;
    state.counters["whole_app_two_pages_MB"] = median(wholeApp);
    state.counters["of_it_x_server_MB"] = median(xServer);
    state.counters["whole_app_goal_MB"] = wholeAppGoalMegabytes;
    state.counters["web_processes_max"] = webProcesses.empty() ? 0 : *std::max_element(webProcesses.begin(), webProcesses.end());
}
BENCHMARK(BM_WebPagesUntilTheirTextIsOnScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

// The most memory the app's own process holds with the feed, a game's detail page and one of its
// articles (a web page) open, against the same run without the article.
static void BM_AppPeakWithTheFeedADetailPageAndAWebPage(benchmark::State& state)
{
    const DemoServerProcess server;
    PairedFigures peaks;
    for (auto _ : state) {
        const auto withPage = AppRun::alongTour(toADetailPage(true), server.baseURL());
        const auto without = AppRun::alongTour(toADetailPage(false), server.baseURL());
        if (!withPage.passed || !without.passed) {
            state.SkipWithError("a tour failed");
            return;
        }
        peaks.add(megabytes(withPage.peakResidentKilobytes), megabytes(without.peakResidentKilobytes));
        state.SetIterationTime(withPage.secondsToStepEnd.back());
    }
    state.counters["with_page_MB"] = peaks.measured();
    state.counters["without_page_MB"] = peaks.reference();
    state.counters["goal_MB"] = appPeakGoalMegabytes;
}
BENCHMARK(BM_AppPeakWithTheFeedADetailPageAndAWebPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
