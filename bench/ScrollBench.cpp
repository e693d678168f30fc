#include "support/PairedFigures.h"

#include "platform/testing/TestEnvironment.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

using namespace platform::ui;

namespace {

constexpr int manyItems = 100'000;
constexpr int fewItems = 100;
// A finger's scroll step between two frames.
constexpr double step = 7;

std::shared_ptr<TableView> tableOf(int rows)
{
    auto table = View::make<TableView>(Rect { 0, 0, 375, 812 });
    table->numberOfRows = [rows](int) { return rows; };
    table->setRowHeight(88);
    table->cellForRow = [](TableView& list, IndexPath) {
        auto cell = list.dequeueReusableCell("Row");
        return cell ? cell : View::make<TableViewCell>("Row");
    };
    table->layoutSubviews();
    return table;
}

std::shared_ptr<CollectionView> collectionOf(int items)
{
    CollectionViewFlowLayout layout;
    layout.itemSize = { 110, 150 };
    layout.minimumLineSpacing = 12;
    layout.minimumInteritemSpacing = 8;
    auto grid = View::make<CollectionView>(Rect { 0, 0, 375, 812 }, layout);
    grid->registerCell("Item", [] { return View::make<CollectionViewCell>(); });
    grid->numberOfItems = [items](int) { return items; };
    grid->cellForItem = [](CollectionView& list, IndexPath) { return list.dequeueReusableCell("Item"); };
    grid->layoutSubviews();
    return grid;
}

// One scroll step further down, from the top again at the end.
double secondsOfStep(ScrollView& list)
{
    const double room = list.contentSize().height - list.bounds().height();
    const double next = list.contentOffset().y + step > room ? 0 : list.contentOffset().y + step;
    const auto start = std::chrono::steady_clock::now();
    list.setContentOffset({ 0, next });
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template<typename MakeList>
void scrollManyAgainstFew(benchmark::State& state, MakeList makeList)
{
    platform::testing::TestEnvironment env;
    const auto many = makeList(manyItems);
    const auto few = makeList(fewItems);
    PairedFigures seconds;
    for (auto _ : state) {
        const double stepOfMany = secondsOfStep(*many);
        seconds.add(stepOfMany, secondsOfStep(*few));
        state.SetIterationTime(stepOfMany);
    }
    state.counters["step_100k_us"] = seconds.measured() * 1e6;
    state.counters["step_100_us"] = seconds.reference() * 1e6;
    state.counters["x_100"] = seconds.ratio();
}

} // namespace

// A scroll step of a list of 100,000 against the same step of a list of 100: a list that finds its
// visible rows by search costs the same whatever its length.
static void BM_ScrollStepOfATable(benchmark::State& state)
{
    scrollManyAgainstFew(state, tableOf);
}
BENCHMARK(BM_ScrollStepOfATable)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20000);

static void BM_ScrollStepOfACollection(benchmark::State& state)
{
    scrollManyAgainstFew(state, collectionOf);
}
BENCHMARK(BM_ScrollStepOfACollection)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20000);
