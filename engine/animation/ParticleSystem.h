#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace Engine {

// The timing of a particle effect: playing, paused or stopped, with a playback time. The
// particles themselves are the renderer's business; it reads startColor, time() and the
// counters to draw them.
class ParticleSystem : public Component {
public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    float duration = 5.0f;  // seconds of one cycle
    bool loop = true;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    float simulationSpeed = 1.0f;
    Color startColor = Color::white;

    // Each call also reaches the particle systems of active children, as the original's
    // default withChildren does; systems on inactive objects are left alone. Play resumes a
    // paused system and leaves a playing one alone.
    void Play(bool withChildren = true);
    // Stops emitting: no longer playing, time back to 0.
    void Stop(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);

    bool isPlaying() const { return _state == State::Playing; }
    bool isPaused() const { return _state == State::Paused; }
    bool isStopped() const { return _state == State::Stopped; }
    bool isEmitting() const { return isPlaying(); }
    // Seconds into the current cycle.
    float time() const { return _time; }
    void SetTime(float seconds);

    // How often it started from stopped, and how often it was cleared: effects that come and
    // go within a frame still show up here.
    int playCount() const { return _playCount; }
    int clearCount() const { return _clearCount; }

    // Advances by deltaTime * simulationSpeed; a non-looping system stops after its duration.
    void Advance(float deltaTime);

    // Playing systems on active objects, in creation order.
    static const std::vector<ParticleSystem*>& Active() { return s_active; }

    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };

    template <class Fn>
    void ForEach(bool withChildren, Fn fn);
    void PlaySelf();
    void StopSelf();
    void Track(bool on);

    static inline std::vector<ParticleSystem*> s_active;

    State _state = State::Stopped;
    float _time = 0.0f;
    int _playCount = 0;
    int _clearCount = 0;
    bool _tracked = false;
};

}  // namespace Engine
