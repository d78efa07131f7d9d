/*
 * Drives coroutine tasks by hand and checks when they resume, what they return and when their
 * frames are freed. Time does not pass by itself: a test sets its waits going, then calls Frame,
 * which moves the clock through TimeTestAccess and lets Scheduler::RunDue resume what is due.
 * Waits on Delay, WaitForSeconds and NextFrame sit in the scheduler, while waits on a
 * CompletionSource resume inside the call that completes it. Clock and scheduler are reached
 * through static calls and outlive a test, so the AsyncTest fixture cleans up around each one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/Async.h"
#include "engine/base/Debug.h"
#include "engine/core/Object.h"
#include "tests/support/TimeTestAccess.h"

namespace Engine {
namespace {

class AsyncTest : public ::testing::Test {
protected:
    void SetUp() override { TimeTestAccess::Reset(); }
    void TearDown() override {
        // Some tests end with a task still suspended, such as the endless loop in
        // WaitRegisteredDuringRunDueRunsInTheNextOne. Its closure and the locals it refers to are
        // gone by now, so a later test must not resume it.
        Scheduler::Clear();
        TimeTestAccess::Reset();
    }

    // One frame as the runtime runs it: the clock advances, then due continuations resume.
    static void Frame(float dt = 0.1f) {
        TimeTestAccess::BeginFrame(dt);
        Scheduler::RunDue();
    }
};

// Counts destructions, to see when a frame's locals go.
struct Probe {
    explicit Probe(int& counter) : counter(&counter) {}
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    ~Probe() { ++*counter; }
    int* counter;
};

Task<> WaitMs(int ms, bool& done) {
    co_await Delay(ms);
    done = true;
}

TEST_F(AsyncTest, DelayFollowsRealTimeWhateverTheTimeScale) {
    for (float scale : {1.0f, 2.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        TimeTestAccess::Reset();
        Time::SetTimeScale(scale);
        bool done = false;
        Task<> task = WaitMs(1500, done);
        for (int frame = 1; frame < 15; ++frame) Frame(0.1f);
        EXPECT_FALSE(done) << "after 1.4 s";
        Frame(0.1f);
        EXPECT_TRUE(done) << "after 1.5 s";
        EXPECT_TRUE(task.IsCompleted());
    }
}

// Even a wait of 0 ms suspends and is queued. RunDue is called without moving the clock, which
// shows that the wait is due already and needs no new frame.
TEST_F(AsyncTest, ZeroDelayResumesInTheNextRunDueNotAtOnce) {
    bool done = false;
    WaitMs(0, done);
    EXPECT_FALSE(done);
    EXPECT_EQ(Scheduler::PendingCount(), 1u);
    Scheduler::RunDue();
    EXPECT_TRUE(done);
    EXPECT_EQ(Scheduler::PendingCount(), 0u);
}

TEST_F(AsyncTest, WaitForSecondsUsesScaledTimeAndStopsAtScaleZero) {
    bool done = false;
    // A coroutine lambda keeps its captures in the closure object, not in its frame. The closure
    // is therefore a named local that outlives the waits; calling a temporary would leave the
    // resumed body with dangling captures.
    auto wait = [&]() -> Task<> {
        co_await WaitForSeconds(1.0f);
        done = true;
    };
    // At scale 0 the hundred frames are 10 s of real time but no game time. At scale 2 each frame
    // adds 0.2 s, so four give 0.8 s and the fifth reaches 1.0 s.
    Time::SetTimeScale(0.0f);
    wait();
    for (int i = 0; i < 100; ++i) Frame(0.1f);
    EXPECT_FALSE(done);
    Time::SetTimeScale(2.0f);
    for (int i = 0; i < 4; ++i) Frame(0.1f);
    EXPECT_FALSE(done) << "0.8 s of game time";
    Frame(0.1f);
    EXPECT_TRUE(done) << "1.0 s of game time";
}

TEST_F(AsyncTest, NextFrameWaitsForALaterFrame) {
    std::vector<int> resumedAt;
    auto loop = [&]() -> Task<> {
        for (int i = 0; i < 3; ++i) {
            // The first wait is registered in frame 1, so RunDue in that frame leaves it alone.
            // Each resume registers the next wait in the frame it runs in, which gives 2, 3 and 4,
            // one step per frame.
            co_await NextFrame();
            resumedAt.push_back(Time::frameCount());
        }
    };
    TimeTestAccess::BeginFrame(0.1f);  // frame 1, as if started in Update
    loop();
    Scheduler::RunDue();
    EXPECT_TRUE(resumedAt.empty()) << "same frame";
    Frame();
    Frame();
    Scheduler::RunDue();  // a second RunDue in frame 3 finds nothing new
    Frame();
    EXPECT_EQ(resumedAt, (std::vector<int>{2, 3, 4}));
}

TEST_F(AsyncTest, ResumesByDueTimeThenRegistrationOrder) {
    std::vector<std::string> order;
    auto wait = [&](int ms, std::string name) -> Task<> {
        co_await Delay(ms);
        order.push_back(name);
    };
    wait(300, "c");
    wait(100, "a1");
    wait(200, "b");
    wait(100, "a2");
    wait(0, "zero");
    // One frame of 1 s makes the five waits due together, so the order is the scheduler's own: 0,
    // 100, 100, 200, 300 ms, with a1 ahead of a2 because it was registered first.
    Frame(1.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"zero", "a1", "a2", "b", "c"}));
}

TEST_F(AsyncTest, WaitRegisteredDuringRunDueRunsInTheNextOne) {
    int steps = 0;
    auto spin = [&]() -> Task<> {
        while (true) {
            // Each resume queues a wait that is due at once. RunDue must leave it for the next
            // call, or it would never return from this loop.
            co_await Delay(0);
            ++steps;
        }
    };
    spin();
    for (int i = 1; i <= 5; ++i) {
        Scheduler::RunDue();
        EXPECT_EQ(steps, i);
    }
}

TEST_F(AsyncTest, DiscardedTaskFrameLivesUntilItEndsAndIsFreedAfter) {
    int destroyed = 0;
    bool done = false;
    auto work = [&]() -> Task<> {
        Probe probe(destroyed);
        co_await Delay(100);
        done = true;
    };
    work();  // the Task is dropped here
    EXPECT_EQ(Scheduler::LiveTaskCount(), 1u);
    EXPECT_EQ(destroyed, 0);
    Frame(0.1f);
    EXPECT_TRUE(done);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(Scheduler::LiveTaskCount(), 0u);
}

Task<int> AddLater(int a, int b) {
    co_await Delay(100);
    co_return a + b;
}

Task<int> Immediate(int value) {
    co_return value;
}

TEST_F(AsyncTest, AwaitingAnotherTaskGetsItsResult) {
    std::vector<int> seen;
    auto outer = [&]() -> Task<int> {
        seen.push_back(co_await Immediate(1));  // finished: no suspension
        seen.push_back(co_await AddLater(2, 3));
        co_return seen.back() * 10;
    };
    // The call runs outer up to its second await, so 1 is seen before any frame. One frame then
    // completes AddLater with 2 + 3 = 5 and, in the same RunDue, resumes outer, which returns 5 *
    // 10 = 50.
    Task<int> task = outer();
    EXPECT_EQ(seen, std::vector<int>{1}) << "awaiting a finished task continues at once";
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_THROW(task.Result(), std::logic_error);
    Frame(0.1f);
    EXPECT_EQ(seen, (std::vector<int>{1, 5}));
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 50);
}

TEST_F(AsyncTest, TwoTasksMayAwaitTheSameTask) {
    Task<int> shared = AddLater(20, 1);
    std::vector<int> got;
    auto waiter = [&]() -> Task<> { got.push_back(co_await shared); };
    waiter();
    waiter();
    Frame(0.1f);
    EXPECT_EQ(got, (std::vector<int>{21, 21}));
}

TEST_F(AsyncTest, AwaitingAFaultedTaskRethrowsAndLogsNothing) {
    LogCapture log;
    auto failLater = []() -> Task<int> {
        co_await Delay(100);
        throw std::runtime_error("late");
    };
    auto failAtOnce = []() -> Task<> {
        throw MissingReferenceException("gone");
        // Never reached, but a co_return in the body is what makes this lambda a coroutine.
        // Without it the exception would leave the call itself instead of being stored in the
        // task.
        co_return;
    };
    std::vector<std::string> caught;
    auto awaiter = [&]() -> Task<> {
        try {
            co_await failAtOnce();
        } catch (const MissingReferenceException& e) {
            caught.push_back(e.what());
        }
        try {
            co_await failLater();
        } catch (const std::runtime_error& e) {
            caught.push_back(e.what());
        }
    };
    Task<> task = awaiter();
    Frame(0.1f);
    EXPECT_EQ(caught, (std::vector<std::string>{"gone", "late"}));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AsyncTest, ThrowingDetachedTaskLogsOneErrorAndOthersGoOn) {
    LogCapture log;
    int ticks = 0;
    auto ticker = [&]() -> Task<> {
        for (int i = 0; i < 5; ++i) {
            co_await NextFrame();
            ++ticks;
        }
    };
    // Throws in the second frame, while ticker still has three to go; ticks reaching 5 shows that
    // the fault does not stop the scheduler. The faulted frame is freed as well, hence no live
    // task at the end.
    auto thrower = []() -> Task<> {
        co_await NextFrame();
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    ticker();
    thrower();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unhandled exception in task: boom"));
    EXPECT_EQ(Scheduler::LiveTaskCount(), 0u);
}

TEST_F(AsyncTest, HeldTaskFaultIsLoggedOnlyIfDroppedUnobserved) {
    LogCapture log;
    auto fail = []() -> Task<> {
        co_await Delay(0);
        throw std::runtime_error("kept");
    };
    {
        // This task is asked for its state and exception before it goes out of scope, so no error
        // is logged. The second one is asked nothing, and its error appears when the handle is
        // dropped, not when the task throws.
        Task<> observed = fail();
        Scheduler::RunDue();
        EXPECT_TRUE(observed.IsFaulted());
        EXPECT_NE(observed.Exception(), nullptr);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    {
        Task<> ignored = fail();
        Scheduler::RunDue();
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << "still held: it may yet be awaited";
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(AsyncTest, CompletionSourceFirstResultWins) {
    CompletionSource<int> source;
    CompletionSource<int> copy = source;
    std::vector<int> got;
    auto waiter = [&]() -> Task<> { got.push_back(co_await source.Task()); };
    waiter();
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(copy.TrySetResult(7));
    EXPECT_EQ(got, std::vector<int>{7}) << "waiters resume inside TrySetResult";
    EXPECT_FALSE(source.TrySetResult(8));
    EXPECT_FALSE(source.TrySetException(std::make_exception_ptr(std::runtime_error("x"))));
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_EQ(source.Task().Result(), 7);
    waiter();  // already complete: continues at once
    EXPECT_EQ(got, (std::vector<int>{7, 7}));
}

TEST_F(AsyncTest, CompletionSourceFaultAndCancelReachTheAwaiter) {
    LogCapture log;
    std::vector<std::string> outcome;
    auto waiter = [&](Task<> task) -> Task<> {
        try {
            co_await task;
            outcome.push_back("ok");
        } catch (const TaskCanceledException&) {
            outcome.push_back("canceled");
        } catch (const std::exception& e) {
            outcome.push_back(e.what());
        }
    };
    CompletionSource<> ok, canceled, faulted;
    waiter(ok.Task());
    waiter(canceled.Task());
    waiter(faulted.Task());
    // The sources are completed in the reverse of the order in which they were awaited; outcome
    // follows the completions, since each call resumes its waiter before returning.
    EXPECT_TRUE(faulted.TrySetException(std::make_exception_ptr(std::runtime_error("bad"))));
    EXPECT_TRUE(canceled.TrySetCanceled());
    EXPECT_FALSE(canceled.TrySetResult());
    EXPECT_TRUE(ok.TrySetResult());
    EXPECT_EQ(outcome, (std::vector<std::string>{"bad", "canceled", "ok"}));
    EXPECT_TRUE(canceled.Task().IsCanceled());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AsyncTest, ResumedWaiterMayDestroyTheSourceOthersAwait) {
    struct Owner {
        CompletionSource<> done;
    };
    auto owner = std::make_unique<Owner>();
    std::vector<std::string> order;
    // Resumes inside TrySetResult and destroys the source that call is working on. The remaining
    // waiters must be kept somewhere that outlives the source, or second would be lost.
    auto first = [&]() -> Task<> {
        co_await owner->done.Task();
        order.push_back("first");
        owner.reset();
    };
    auto second = [&](Task<> task) -> Task<> {
        co_await task;
        order.push_back("second");
    };
    first();
    second(owner->done.Task());
    owner->done.TrySetResult();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(owner, nullptr);
}

TEST_F(AsyncTest, ClearDestroysSuspendedFramesWithoutResumingThem) {
    int destroyed = 0;
    bool resumed = false;
    CompletionSource<> never;
    auto onDelay = [&]() -> Task<> {
        Probe probe(destroyed);
        co_await Delay(10000);
        resumed = true;
    };
    auto onSource = [&]() -> Task<> {
        Probe probe(destroyed);
        co_await never.Task();
        resumed = true;
    };
    auto onTask = [&](Task<> inner) -> Task<> {
        Probe probe(destroyed);
        co_await inner;
        resumed = true;
    };
    for (int i = 0; i < 3; ++i) onDelay();
    onSource();
    onTask(onDelay());
    auto frameWait = [&]() -> Task<> {
        Probe probe(destroyed);
        co_await NextFrame();
        resumed = true;
    };
    Task<> kept = frameWait();
    // Seven frames: three delays, one on the source, onTask with its inner delay, and frameWait.
    // Five are pending, as onSource waits on the source and onTask on another task, and neither of
    // these sits in the scheduler.
    EXPECT_EQ(Scheduler::LiveTaskCount(), 7u);
    EXPECT_EQ(Scheduler::PendingCount(), 5u);

    Scheduler::Clear();
    EXPECT_EQ(destroyed, 7);
    EXPECT_EQ(Scheduler::LiveTaskCount(), 0u);
    EXPECT_EQ(Scheduler::PendingCount(), 0u);
    EXPECT_FALSE(kept.IsCompleted());

    // Nothing is left to resume: completing the source or running frames is harmless.
    EXPECT_TRUE(never.TrySetResult());
    for (int i = 0; i < 3; ++i) Frame(10.0f);
    EXPECT_FALSE(resumed);
}

TEST_F(AsyncTest, WhenAllWaitsForEveryTaskThenRethrowsTheFirstFault) {
    std::vector<Task<int>> tasks;
    // Results keep the order of the tasks passed in, not that of completion: Immediate is done
    // first, yet its 5 stays in the middle.
    tasks.push_back(AddLater(1, 1));
    tasks.push_back(Immediate(5));
    tasks.push_back(AddLater(3, 4));
    Task<std::vector<int>> all = WhenAll(std::move(tasks));
    EXPECT_FALSE(all.IsCompleted());
    Frame(0.1f);
    ASSERT_TRUE(all.IsCompleted());
    EXPECT_EQ(all.Result(), (std::vector<int>{2, 5, 7}));

    CompletionSource<> a, b;
    Task<> both = WhenAll({a.Task(), b.Task()});
    a.TrySetException(std::make_exception_ptr(std::runtime_error("a failed")));
    EXPECT_FALSE(both.IsCompleted()) << "still waits for b";
    b.TrySetResult();
    EXPECT_TRUE(both.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(both.Exception()), std::runtime_error);
}

}  // namespace
}  // namespace Engine
