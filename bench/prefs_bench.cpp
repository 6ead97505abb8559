// What a save write costs the frame that makes it, and what the save costs the start of the game.
// Each change is written at once, and one player action is one transaction, so a single write and a
// whole buy must each stay far below a frame: the aim is under 0.1 ms. Read the median line of each.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/prefs_store.h"

namespace {

class TempSaveFolder {
public:
    TempSaveFolder() {
        char pattern[] = "/tmp/vx-prefs-bench-XXXXXX";
        if (mkdtemp(pattern)) path_ = pattern;
    }
    ~TempSaveFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    std::string save() const { return path_ + "/save.db"; }
    bool ok() const { return !path_.empty(); }
    // A fresh save in the folder, or none (the benchmark is marked skipped, with the reason).
    std::unique_ptr<eng::PrefsStore> open(benchmark::State& state) const {
        auto store = ok() ? eng::openSqlitePrefs(save(), {}, nullptr) : nullptr;
        if (!store) state.SkipWithError("cannot create a save in /tmp");
        return store;
    }

private:
    std::string path_;
};

void BM_SetString(benchmark::State& state) {
    TempSaveFolder folder;
    auto store = folder.open(state);
    if (!store) return;
    int i = 0;
    for (auto _ : state) store->setString("Key_Vantorix_MergeInfo", std::to_string(i++) + ";3;0;12;0;0;7;");
}
BENCHMARK(BM_SetString)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_SetInt(benchmark::State& state) {
    TempSaveFolder folder;
    auto store = folder.open(state);
    if (!store) return;
    int32_t i = 0;
    for (auto _ : state) store->setInt("Key_Vantorix_CurStage", i++);
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

// One quick buy as the game saves it: coins, the purchase count, the board, the quick-buy counter and
// the achievement counter, committed together.
void BM_BuyTransaction(benchmark::State& state) {
    TempSaveFolder folder;
    auto store = folder.open(state);
    if (!store) return;
    int i = 0;
    for (auto _ : state) {
        auto tx = store->batch();
        store->setString("Key_Vantorix_GoldNumber", std::to_string(1000000 - i));
        store->setString("Key_Vantorix_PayNumber",
                         std::to_string(i) + ";3;1;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;");
        store->setString("Key_Vantorix_MergeInfo", std::to_string(i % 40 + 1) + ";3;0;12;0;0;7;0;0;0;0;0;");
        store->setInt("Key_Corvane_FastBuyTimes", i % 6);
        store->setString("Key_Corvane_DayTaskDegree", "0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0," + std::to_string(i));
        ++i;
    }
    if (store->unsavedReason()) state.SkipWithError("the buys were not saved");
}
BENCHMARK(BM_BuyTransaction)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

// A save about the size of a real one: 60 keys of every kind, lists among them. Each iteration opens it
// (checks, loads everything) and closes it again.
void BM_OpenSave60Keys(benchmark::State& state) {
    TempSaveFolder folder;
    {
        auto store = folder.ok() ? eng::openSqlitePrefs(folder.save(), {}, nullptr) : nullptr;
        if (!store) {
            state.SkipWithError("cannot create a save in /tmp");
            return;
        }
        for (int k = 0; k < 20; ++k) {
            store->setInt("Key_Int_" + std::to_string(k), k * 1000);
            store->setFloat("Key_Float_" + std::to_string(k), static_cast<float>(k) / 3.f);
            store->setString("Key_List_" + std::to_string(k),
                             "1;0;0;2;0;4;0;0;1;1;0;0;3;0;0;0;2026-12-22T20:37:04");
        }
    }
    std::string notice;
    for (auto _ : state) {
        auto store = eng::openSqlitePrefs(folder.save(), {}, &notice);
        benchmark::DoNotOptimize(store.get());
        if (!store || store->entries().size() != 60) {
            state.SkipWithError("the save did not reopen whole");
            break;
        }
    }
}
BENCHMARK(BM_OpenSave60Keys)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
