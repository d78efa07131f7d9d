#include "engine/async/Scheduler.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {

struct Timer {
    double due;
    std::uint64_t seq;
    std::coroutine_handle<> handle;
};

// Min-heap order: earliest due first, then first registered.
struct Later {
    bool operator()(const Timer& a, const Timer& b) const {
        return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
};

struct FrameWait {
    int frame;
    std::uint64_t seq;
    std::coroutine_handle<> handle;
};

// A microsecond of slack absorbs the rounding of clocks summed from frame steps, so that a
// wait of 1.5 s over frames of 0.1 s does not slip by a frame.
constexpr double kSlack = 1e-6;

std::vector<Timer> g_realtime;
std::vector<Timer> g_gameTime;
std::vector<FrameWait> g_frames;
std::vector<Timer> g_deferred;
std::uint64_t g_nextSeq = 0;
std::uint64_t g_clearCount = 0;
bool g_running = false;

Detail::FrameNode* g_firstFrame = nullptr;
Detail::FrameNode* g_lastFrame = nullptr;
std::size_t g_frameCount = 0;

void Push(std::vector<Timer>& heap, double due, std::coroutine_handle<> handle) {
    heap.push_back({due, g_nextSeq++, handle});
    std::push_heap(heap.begin(), heap.end(), Later{});
}

// Resumes the due timers of one heap that were registered before this RunDue began.
void RunHeap(std::vector<Timer>& heap, double now, std::uint64_t seqLimit) {
    // Most frames nothing is due: the heap is left alone.
    if (heap.empty() || heap.front().due > now) return;
    const std::uint64_t clears = g_clearCount;
    g_deferred.clear();
    while (!heap.empty() && heap.front().due <= now) {
        std::pop_heap(heap.begin(), heap.end(), Later{});
        Timer timer = heap.back();
        heap.pop_back();
        if (timer.seq >= seqLimit) {
            g_deferred.push_back(timer);
            continue;
        }
        timer.handle.resume();
        if (g_clearCount != clears) return;
    }
    for (const Timer& timer : g_deferred) {
        heap.push_back(timer);
        std::push_heap(heap.begin(), heap.end(), Later{});
    }
    g_deferred.clear();
}

void RunFrames(int frame, std::uint64_t seqLimit) {
    const std::uint64_t clears = g_clearCount;
    std::size_t done = 0;
    // Waits are appended in registration order, so the ones of earlier frames lead.
    while (done < g_frames.size() && g_frames[done].frame != frame &&
           g_frames[done].seq < seqLimit) {
        std::coroutine_handle<> handle = g_frames[done].handle;
        ++done;
        handle.resume();
        if (g_clearCount != clears) return;
    }
    g_frames.erase(g_frames.begin(), g_frames.begin() + static_cast<std::ptrdiff_t>(done));
}

}  // namespace

namespace Detail {

void RegisterFrame(FrameNode* node) {
    node->prev = g_lastFrame;
    node->next = nullptr;
    if (g_lastFrame) {
        g_lastFrame->next = node;
    } else {
        g_firstFrame = node;
    }
    g_lastFrame = node;
    ++g_frameCount;
}

void UnregisterFrame(FrameNode* node) {
    if (!node->handle) return;
    if (node->prev) {
        node->prev->next = node->next;
    } else {
        g_firstFrame = node->next;
    }
    if (node->next) {
        node->next->prev = node->prev;
    } else {
        g_lastFrame = node->prev;
    }
    node->handle = nullptr;
    --g_frameCount;
}

}  // namespace Detail

void Scheduler::RunDue() {
    if (g_running) return;
    g_running = true;
    const std::uint64_t seqLimit = g_nextSeq;
    const std::uint64_t clears = g_clearCount;
    RunHeap(g_realtime, Time::realtimeSinceStartup() + kSlack, seqLimit);
    if (g_clearCount == clears) RunHeap(g_gameTime, Time::time() + kSlack, seqLimit);
    if (g_clearCount == clears) RunFrames(Time::frameCount(), seqLimit);
    g_running = false;
}

void Scheduler::Clear() {
    ++g_clearCount;
    g_realtime.clear();
    g_gameTime.clear();
    g_frames.clear();
    g_deferred.clear();
    // Destroying a frame unlinks it; its locals' destructors may not start new tasks for long.
    while (g_firstFrame) g_firstFrame->handle.destroy();
}

std::size_t Scheduler::PendingCount() {
    return g_realtime.size() + g_gameTime.size() + g_frames.size();
}

std::size_t Scheduler::LiveTaskCount() {
    return g_frameCount;
}

void Scheduler::ResumeAtRealtime(double due, std::coroutine_handle<> handle) {
    Push(g_realtime, due, handle);
}

void Scheduler::ResumeAtGameTime(double due, std::coroutine_handle<> handle) {
    Push(g_gameTime, due, handle);
}

void Scheduler::ResumeNextFrame(std::coroutine_handle<> handle) {
    g_frames.push_back({Time::frameCount(), g_nextSeq++, handle});
}

}  // namespace Engine
