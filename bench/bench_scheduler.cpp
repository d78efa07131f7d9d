// Cost of the async scheduler with many pending waits: a frame's RunDue and scheduling.
#include <benchmark/benchmark.h>

#include <coroutine>

#include "engine/async/Async.h"
#include "tests/support/TimeTestAccess.h"

namespace {

using Engine::Scheduler;
using Engine::TimeTestAccess;

constexpr int kPending = 100000;
constexpr float kFrame = 1.0f / 60.0f;

// A task that waits forever in steps of `ms`, so the number pending stays the same.
Engine::Task<> Waiter(int ms) {
    while (true) co_await Engine::Delay(ms);
}

Engine::Task<> WaitOnce(int ms) {
    co_await Engine::Delay(ms);
}

// 100 000 tasks waiting between 1 and 100 s: a frame resumes the few that are due.
void BM_RunDueWithPendingDelays(benchmark::State& state) {
    TimeTestAccess::Reset();
    for (int i = 0; i < kPending; ++i) Waiter(1000 + (i * 7919) % 99000);
    for (auto _ : state) {
        TimeTestAccess::BeginFrame(kFrame);
        Scheduler::RunDue();
    }
    state.counters["pending"] = static_cast<double>(Scheduler::PendingCount());
    Scheduler::Clear();
}
BENCHMARK(BM_RunDueWithPendingDelays)->Unit(benchmark::kMicrosecond);

// The same with nothing due: the cost a frame pays just for having waits pending.
void BM_RunDueNothingDue(benchmark::State& state) {
    TimeTestAccess::Reset();
    for (int i = 0; i < kPending; ++i) Waiter(1000000 + i);
    for (auto _ : state) Scheduler::RunDue();
    Scheduler::Clear();
}
BENCHMARK(BM_RunDueNothingDue)->Unit(benchmark::kNanosecond);

// Registering 100 000 waits on a bare handle (the timer heap alone), then running them all.
void BM_ScheduleAndRunDelays(benchmark::State& state) {
    TimeTestAccess::Reset();
    const std::coroutine_handle<> noop = std::noop_coroutine();
    for (auto _ : state) {
        const double now = Engine::Time::realtimeSinceStartup();
        for (int i = 0; i < kPending; ++i)
            Scheduler::ResumeAtRealtime(now + ((i * 7919) % 1000) / 1000.0, noop);
        TimeTestAccess::BeginFrame(2.0f);
        Scheduler::RunDue();
    }
    state.SetItemsProcessed(state.iterations() * kPending);
}
BENCHMARK(BM_ScheduleAndRunDelays)->Unit(benchmark::kMillisecond);

// Starting 100 000 tasks that each wait once: coroutine frames included.
void BM_StartTasksWithDelay(benchmark::State& state) {
    TimeTestAccess::Reset();
    for (auto _ : state) {
        for (int i = 0; i < kPending; ++i) WaitOnce(i % 1000);
        TimeTestAccess::BeginFrame(2.0f);
        Scheduler::RunDue();
    }
    state.SetItemsProcessed(state.iterations() * kPending);
}
BENCHMARK(BM_StartTasksWithDelay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
