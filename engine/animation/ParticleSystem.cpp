/*
 * Runs particle effects on a clock of their own: Advance moves the clock, drops the dead and hands
 * stretches of the cycle to EmitOver, which turns rate and bursts into EmitOne calls carrying the
 * age a particle has reached by the end of the step. EmitOne stores the start in _origins and an
 * entry at the same index in _particles, so both must keep the same length and order. Particles()
 * works out current values on the first read after a change. Playback and emission finish in
 * UpdateTracking, which keeps s_active to enabled systems that play or hold particles.
 */
#include "engine/animation/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace Engine {

namespace {

// Loops a single long step may run through before the rest is skipped.
constexpr int kMaxCyclesPerAdvance = 4;

}  // namespace

// Copies settings only: playback state, particles, counters and _tracked keep their defaults, so a
// copy of a playing system is stopped and unlisted. A new setting must be added here by hand.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      duration(other.duration),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      useUnscaledTime(other.useUnscaledTime),
      simulationSpeed(other.simulationSpeed),
      maxParticles(other.maxParticles),
      simulationSpace(other.simulationSpace),
      startLifetime(other.startLifetime),
      startSpeed(other.startSpeed),
      startSize(other.startSize),
      startRotation(other.startRotation),
      angularVelocity(other.angularVelocity),
      startColor(other.startColor),
      startColorMax(other.startColorMax),
      startColors(other.startColors),
      gravityModifier(other.gravityModifier),
      rateOverTime(other.rateOverTime),
      bursts(other.bursts),
      shapeType(other.shapeType),
      shapeAngle(other.shapeAngle),
      shapeRadius(other.shapeRadius),
      radiusThickness(other.radiusThickness),
      colorOverLifetime(other.colorOverLifetime),
      sizeOverLifetime(other.sizeOverLifetime),
      useAutoRandomSeed(other.useAutoRandomSeed),
      randomSeed(other.randomSeed),
      drawInWorld(other.drawInWorld) {}

ParticleSystem::~ParticleSystem() {
    // s_active holds raw pointers, so a tracked system has to leave it before it dies.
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
        p.UpdateTracking();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        ++p._clearCount;
        p.ClearParticles();
        p.UpdateTracking();
    });
}

void ParticleSystem::PlaySelf() {
    if (_state == State::Playing || !gameObject().activeInHierarchy()) return;
    // Resuming from a pause skips this block, so time, carry and the random sequence go on where
    // they were.
    if (_state == State::Stopped) {
        _time = 0.0f;
        _emitCarry = 0.0f;
        _random.InitState(useAutoRandomSeed ? Random::DeriveSeed() : randomSeed);
        ++_playCount;
    }
    _state = State::Playing;
    UpdateTracking();
}

void ParticleSystem::StopSelf() {
    _state = State::Stopped;
    _time = 0.0f;
    UpdateTracking();
}

void ParticleSystem::SetTime(float seconds) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. The time jumped over emits nothing.
    _time = std::clamp(seconds, 0.0f, std::max(0.0f, duration));
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne(0.0f);
    UpdateTracking();
}

// The clock moves before anything is emitted, because EmitOne dates births back from the clock at
// the end of the step; the other order would age new particles twice. Removing the dead first also
// frees their places under maxParticles.
void ParticleSystem::Advance(float deltaTime) {
    if (_state == State::Paused) return;
    const float step = std::max(0.0f, deltaTime * simulationSpeed);
    if (!_origins.empty()) {
        _clock += step;
        _particlesStale = true;
        if (_clock >= _nextDeath) RemoveDead();
    }
    // A stopped system comes here until its last particle dies, then leaves the active list.
    if (_state != State::Playing) {
        UpdateTracking();
        return;
    }

    const float from = _time;
    _time += step;
    if (_time < duration) {
        EmitOver(from, _time, step, false);
        return;
    }
    if (loop && duration > 0.0f) {
        EmitOver(from, duration, step, false);
        // Time from the start of the next cycle to the end of the step. With duration 1, from 0.8
        // and step 2.5, _time is 3.3: the rest of the first cycle is emitted, then whole cycles
        // with ages 2.3 and 1.3, then the last 0.3.
        float ageAtStart = step - (duration - from);
        const int cycles = std::min(static_cast<int>(_time / duration), kMaxCyclesPerAdvance);
        for (int k = 1; k < cycles; ++k, ageAtStart -= duration)
            EmitOver(0.0f, duration, ageAtStart, false);
        // Taken from the full time, so the position in the cycle stays right even when cycles were
        // skipped.
        _time = std::fmod(_time, duration);
        EmitOver(0.0f, _time, _time, false);
    } else {
        // The closed end lets a burst placed exactly at duration fire. A looping system with no
        // duration also lands here: its bursts at 0 fire once and it stops.
        EmitOver(from, std::max(0.0f, duration), step, true);
        StopSelf();
    }
}

void ParticleSystem::EmitOver(float from, float to, float ageAtFrom, bool closed) {
    if (rateOverTime > 0.0f && to > from) {
        // With rate 10, carry 0.5 and a stretch of 0.2 s, due is 2.5: two particles at 0.05 and
        // 0.15 s, and 0.5 carried on. The carry makes the spacing independent of the frame length.
        const float due = _emitCarry + rateOverTime * (to - from);
        const int count = static_cast<int>(due);
        for (int j = 1; j <= count; ++j) {
            const float at = (static_cast<float>(j) - _emitCarry) / rateOverTime;
            EmitOne(ageAtFrom - at);
        }
        _emitCarry = due - static_cast<float>(count);
    }
    for (const ParticleBurst& burst : bursts) {
        const int cycles = std::max(1, burst.cycleCount);
        for (int c = 0; c < cycles; ++c) {
            const float at = burst.time + static_cast<float>(c) * burst.repeatInterval;
            // A burst on the boundary between two stretches belongs to the later one, so it fires
            // once.
            if (at < from || at > to || (at == to && !closed)) continue;
            const int count =
                _random.Range(burst.minCount, std::max(burst.minCount, burst.maxCount) + 1);
            for (int i = 0; i < count; ++i) EmitOne(ageAtFrom - (at - from));
        }
    }
    UpdateTracking();
}

// For local simulation the world's downward pull is turned into the object's axes, so particles of
// a tilted object still fall down in the world.
Vector3 ParticleSystem::Gravity() const {
    if (gravityModifier == 0.0f) return Vector3::zero;
    const Vector3 world(0.0f, -kGravity * gravityModifier, 0.0f);
    return simulationSpace == ParticleSimulationSpace::World
               ? world
               : transform().InverseTransformDirection(world);
}

namespace {

// Works from the start values, not the last result, so repeated reads do not compound the factors.
void ApplyOverLifetime(Particle& p, const AnimationCurve& color, const AnimationCurve& size) {
    const float t = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
    p.size = size.empty() ? p.startSize : p.startSize * size.Evaluate(t);
    p.color = color.empty() ? p.startColor : p.startColor * color.EvaluateColor(t);
}

}  // namespace

void ParticleSystem::EmitOne(float age) {
    // Every particle takes the same draws in the same order, whatever the settings.
    const float lifetime = startLifetime.Lerp(_random.value());
    const float speed = startSpeed.Lerp(_random.value());
    const float size = startSize.Lerp(_random.value());
    const float rotation = startRotation.Lerp(_random.value());
    const float spin = angularVelocity.Lerp(_random.value());
    const float mix = _random.value();
    const RandomGenerator::Point2 q = _random.insideUnitCircle();
    // Both rejections come after the draws, so a particle turned away does not shift the random
    // values of later ones.
    if (static_cast<int>(_particles.size()) >= maxParticles) return;
    age = std::max(0.0f, age);
    // Its whole life fell within the step.
    if (age >= lifetime) return;

    Color color = startColor;
    if (!startColors.empty()) {
        const auto n = startColors.size();
        // With 4 colours a mix of 0.6 gives index 2; the min keeps a mix of 1 on the last colour.
        color = startColors[std::min(n - 1, static_cast<std::size_t>(mix * static_cast<float>(n)))];
    } else if (startColorMax) {
        color = Color::LerpUnclamped(startColor, *startColorMax, mix);
    }

    // A direction in the disc and how far out (0 centre, 1 rim) the particle starts.
    const float rho = std::sqrt(q.x * q.x + q.y * q.y);
    // At the very centre there is no direction to normalise, so local x is used.
    const float dx = rho > 1e-6f ? q.x / rho : 1.0f;
    const float dy = rho > 1e-6f ? q.y / rho : 0.0f;
    const float thickness = std::clamp(radiusThickness, 0.0f, 1.0f);
    // Squeezes the disc into a ring: thickness 0.25 and rho 0.4 give 0.85 of the radius.
    const float out = 1.0f - thickness + thickness * rho;
    const float radius = shapeRadius * out;
    Vector3 position;
    Vector3 direction;
    if (shapeType == ParticleShapeType::Circle) {
        position = Vector3(dx * radius, dy * radius, 0.0f);
        direction = Vector3(dx, dy, 0.0f);
    } else {
        // The tilt grows outwards: at 25 degrees, halfway out leans 12.5 and the centre goes
        // straight up. The direction has length 1, so the speed is not altered.
        const float tilt = std::clamp(shapeAngle, 0.0f, 90.0f) * out * Mathf::Deg2Rad;
        position = Vector3(dx * radius, 0.0f, dy * radius);
        direction = Vector3(dx * std::sin(tilt), std::cos(tilt), dy * std::sin(tilt));
    }
    if (simulationSpace == ParticleSimulationSpace::World) {
        position = transform().TransformPoint(position);
        direction = transform().TransformDirection(direction);
    }

    // No particle refers to the clock any more, so it can restart; a birth dated back from here is
    // negative.
    if (_origins.empty()) _clock = 0.0;
    // A system's first particle takes room for a burst's worth, not grown one by one to it.
    if (_origins.capacity() == 0) {
        // maxParticles is above zero here, or the cap check would have returned, so the cast
        // cannot wrap.
        const auto room = static_cast<std::size_t>(std::min(maxParticles, 32));
        _origins.reserve(room);
        _particles.reserve(room);
    }
    const double born = _clock - static_cast<double>(age);
    const double death = born + static_cast<double>(lifetime);
    // _nextDeath is left over from earlier particles when the list is empty, so it is replaced
    // without comparing.
    if (_origins.empty() || death < _nextDeath) _nextDeath = death;
    _origins.push_back({born, position, direction * speed, rotation});
    Particle& p = _particles.emplace_back();
    p.startSize = size;
    p.startColor = color;
    p.angularVelocity = spin;
    p.lifetime = lifetime;
    _particlesStale = true;
}

// Closes the gaps in both lists in one pass, keeping emission order, and finds the next earliest
// death among the survivors.
void ParticleSystem::RemoveDead() {
    std::size_t kept = 0;
    _nextDeath = 0.0;
    for (std::size_t i = 0; i < _origins.size(); ++i) {
        const double death = _origins[i].born + static_cast<double>(_particles[i].lifetime);
        if (_clock >= death) continue;
        if (kept == 0 || death < _nextDeath) _nextDeath = death;
        // Up to the first dead one each particle already stands in its place.
        if (kept != i) {
            _origins[kept] = _origins[i];
            _particles[kept] = _particles[i];
        }
        ++kept;
    }
    _origins.resize(kept);
    _particles.resize(kept);
}

void ParticleSystem::ClearParticles() {
    _origins.clear();
    _particles.clear();
}

std::span<const Particle> ParticleSystem::Particles() const {
    // The span returned is valid until particles are next added or removed.
    if (_particlesStale) {
        _particlesStale = false;
        const Vector3 gravity = Gravity();
        for (std::size_t i = 0; i < _particles.size(); ++i) {
            const Origin& o = _origins[i];
            Particle& p = _particles[i];
            const float age = static_cast<float>(_clock - o.born);
            p.age = age;
            p.velocity = o.velocity + gravity * age;
            // Start speed 5 upwards under gravity 9.81 gives, at age 1, a height of 5 - 4.905 =
            // 0.095 and a velocity of -4.81.
            p.position = o.position + o.velocity * age + gravity * (0.5f * age * age);
            p.rotation = o.rotation + p.angularVelocity * age;
            ApplyOverLifetime(p, colorOverLifetime, sizeOverLifetime);
        }
    }
    return _particles;
}

void ParticleSystem::UpdateTracking() {
    Track(isActiveAndEnabled() && (_state == State::Playing || !_origins.empty()));
}

// Inserts by instance ID to keep the list sorted. Advance can reach this, so a loop over Active()
// that advances systems must allow for entries shifting.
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
    // PlaySelf checks only that the object is active, so a system may already be playing here; it
    // needs listing, not a restart.
    if (_state == State::Playing) {
        UpdateTracking();
    } else if (playOnAwake) {
        PlaySelf();
    }
}

void ParticleSystem::OnDisable() {
    // A deactivated effect is gone; it starts again on activation if it plays on awake.
    ClearParticles();
    _state = State::Stopped;
    _time = 0.0f;
    // Leaves the list directly, whatever isActiveAndEnabled reports during the callback.
    Track(false);
}

}  // namespace Engine
