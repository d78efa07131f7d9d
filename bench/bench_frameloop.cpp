// Cost of one frame of the loop with many updating components.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/runtime/Runtime.h"

namespace {

class Spinner : public Engine::Component {
public:
    float angle = 0.0f;
    void Update() override { angle += 1.0f; }
};

// Overrides nothing, so each benchmark object also carries a component without an Update of its
// own.
class Idle : public Engine::Component {};

void BM_FrameWithUpdaters(benchmark::State& state) {
    Engine::Runtime runtime;
    for (int i = 0; i < state.range(0); ++i) {
        auto* go = Engine::GameObject::Create("spinner");
        go->AddComponent<Spinner>();
        go->AddComponent<Idle>();
    }
    // One frame runs before the timed loop, so what the first frame does for new objects stays out
    // of the result.
    runtime.Frame();
    for (auto _ : state) runtime.Frame();
    // Counts objects, not components: 50 iterations over 1000 objects are 50000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdaters)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroy(benchmark::State& state) {
    Engine::Runtime runtime;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            auto* go = Engine::GameObject::Create("temp");
            go->AddComponent<Spinner>();
            Engine::Destroy(go);
        }
        // Inside the timed loop, so the frame's work after the 1000 destroy calls is measured too.
        runtime.Frame();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CreateAndDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
