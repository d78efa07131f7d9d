#include "engine/animation/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace Engine {

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      duration(other.duration),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      useUnscaledTime(other.useUnscaledTime),
      simulationSpeed(other.simulationSpeed),
      startColor(other.startColor) {}

ParticleSystem::~ParticleSystem() {
    Track(false);
}

template <class Fn>
void ParticleSystem::ForEach(bool withChildren, Fn fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    // Systems on inactive objects are left alone, as the original does.
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>()) fn(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.StopSelf(); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        if (p._state == State::Playing) p._state = State::Paused;
        p.Track(false);
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { ++p._clearCount; });
}

void ParticleSystem::PlaySelf() {
    if (_state == State::Playing || !gameObject().activeInHierarchy()) return;
    if (_state == State::Stopped) {
        _time = 0.0f;
        ++_playCount;
    }
    _state = State::Playing;
    Track(isActiveAndEnabled());
}

void ParticleSystem::StopSelf() {
    _state = State::Stopped;
    _time = 0.0f;
    Track(false);
}

void ParticleSystem::SetTime(float seconds) {
    _time = std::clamp(seconds, 0.0f, std::max(0.0f, duration));
}

void ParticleSystem::Advance(float deltaTime) {
    if (_state != State::Playing) return;
    _time += std::max(0.0f, deltaTime * simulationSpeed);
    if (_time < duration) return;
    if (loop && duration > 0.0f) {
        _time = std::fmod(_time, duration);
    } else {
        StopSelf();
    }
}

void ParticleSystem::Track(bool on) {
    if (on == _tracked) return;
    _tracked = on;
    if (on) {
        auto at = std::upper_bound(s_active.begin(), s_active.end(), this,
                                   [](const ParticleSystem* a, const ParticleSystem* b) {
                                       return a->GetInstanceID() < b->GetInstanceID();
                                   });
        s_active.insert(at, this);
    } else {
        std::erase(s_active, this);
    }
}

void ParticleSystem::OnEnable() {
    if (_state == State::Playing) {
        Track(true);
    } else if (playOnAwake) {
        PlaySelf();
    }
}

void ParticleSystem::OnDisable() {
    // A deactivated effect is gone; it starts again on activation if it plays on awake.
    StopSelf();
}

}  // namespace Engine
