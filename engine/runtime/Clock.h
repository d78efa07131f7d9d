#pragma once

#include <chrono>

namespace Engine {

// The source of real time for the frame loop.
class IClock {
public:
    virtual ~IClock() = default;
    // Called once at the start of every frame, before Now().
    virtual void BeginFrame() {}
    // Seconds since an arbitrary start.
    virtual double Now() = 0;
};

// The desktop's clock.
class WallClock final : public IClock {
public:
    double Now() override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now() - _start).count();
    }

private:
    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

// The sim's and the tests' clock: every frame lasts exactly frameSeconds of real time.
class VirtualClock final : public IClock {
public:
    explicit VirtualClock(double frameSeconds = 1.0 / 60.0) : _frameSeconds(frameSeconds) {}
    void BeginFrame() override { ++_frames; }
    double Now() override { return static_cast<double>(_frames) * _frameSeconds; }
    double frameSeconds() const { return _frameSeconds; }
    void SetFrameSeconds(double seconds) { _frameSeconds = seconds; }

private:
    double _frameSeconds;
    long long _frames = 0;
};

}  // namespace Engine
