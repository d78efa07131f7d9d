// Cost of one tween update with many running float tweens, and of creating them.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tween/Tweens.h"

namespace {

using Engine::Tweens;

void BM_UpdateFloatTweens(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(count, 0.0f);
    // The tweens keep references to the elements, so the vector must not grow while they run.
    for (float& v : values)
        Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f)
            .SetLoops(-1, Engine::LoopType::Yoyo);
    for (auto _ : state) {
        Tweens::Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Drops the endless tweens before the vector they refer to goes away, and leaves none for the
    // next benchmark.
    Tweens::Clear();
}
BENCHMARK(BM_UpdateFloatTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CreateAndCompleteTweens(benchmark::State& state) {
    float value = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            Tweens::To([&value] { return value; }, [&value](float x) { value = x; }, 1.0f, 0.01f);
        // A step of 0.02 passes the whole duration of 0.01, so one update ends them and each
        // iteration starts with no tweens left over.
        Tweens::Update(0.02f, 0.02f);  // all complete and are recycled
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    // Removes whatever still refers to the local `value`.
    Tweens::Clear();
}
BENCHMARK(BM_CreateAndCompleteTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
