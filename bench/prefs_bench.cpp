// Preferences store costs. Targets: a cached read <= 200 ns; the end-of-frame commit of one
// pending write <= 100 us; Save() after one write is reported (it waits for the disk).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

// A store in a fresh directory, filled like the game's: a score of keys.
struct DiskStore {
    DiskStore() {
        engine::Log::SetEchoToStderr(false);
        char pattern[] = "/tmp/hh-prefs-bench-XXXXXX";
        dir = mkdtemp(pattern);
        store = std::make_unique<engine::PreferenceStore>(dir);
        for (int i = 0; i < 20; ++i) store->SetInt("UnlockedCharacter" + std::to_string(i), i);
        store->SetInt("TotalCoinsEarned", 350);
        store->SetFloat("SoundLevel", 1);
        store->SetString("PostponeTime", "0");
        store->Save();
    }
    ~DiskStore() {
        store.reset();
        std::filesystem::remove_all(dir);
    }
    std::string dir;
    std::unique_ptr<engine::PreferenceStore> store;
};

void BM_CachedRead(benchmark::State& state) {
    DiskStore s;
    int32_t sum = 0;
    for (auto _ : state) {
        sum += s.store->GetInt("TotalCoinsEarned", 0);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_CachedRead);

void BM_CachedReadString(benchmark::State& state) {
    DiskStore s;
    for (auto _ : state) benchmark::DoNotOptimize(s.store->GetString("PostponeTime", "0"));
}
BENCHMARK(BM_CachedReadString);

// What the end of a frame costs when the frame wrote one value.
void BM_FrameCommitOfOneWrite(benchmark::State& state) {
    DiskStore s;
    int32_t coins = 0;
    for (auto _ : state) {
        s.store->SetInt("TotalCoinsEarned", ++coins);
        s.store->CommitPending();
    }
}
BENCHMARK(BM_FrameCommitOfOneWrite)->Unit(benchmark::kMicrosecond);

// A frame that wrote nothing.
void BM_FrameCommitOfNothing(benchmark::State& state) {
    DiskStore s;
    for (auto _ : state) s.store->CommitPending();
}
BENCHMARK(BM_FrameCommitOfNothing);

// A flush: durable against power loss, so it waits for the disk.
void BM_SaveAfterOneWrite(benchmark::State& state) {
    DiskStore s;
    int32_t level = 0;
    for (auto _ : state) {
        s.store->SetInt("UnlockedLevel", ++level % 11);
        s.store->Save();
    }
}
BENCHMARK(BM_SaveAfterOneWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
