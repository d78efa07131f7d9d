#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Random.h"

namespace Engine {

// One live particle as it is now. Position and velocity are in the system's simulation space
// (its local space, or the world for ParticleSimulationSpace::World); size in the same units.
struct Particle {
    Vector3 position;
    float size = 1.0f;
    Color color = Color::white;
    float rotation = 0.0f;  // degrees about the axis facing the viewer
    Vector3 velocity;
    float startSize = 1.0f;
    Color startColor = Color::white;
    float angularVelocity = 0.0f;  // degrees per second
    float age = 0.0f;              // seconds lived
    float lifetime = 1.0f;         // seconds it lives in all
};

// A value drawn between min and max (both included) for every new particle.
struct ParticleRange {
    float min = 0.0f;
    float max = 0.0f;

    constexpr ParticleRange() = default;
    constexpr ParticleRange(float value) : min(value), max(value) {}  // NOLINT: a constant
    constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}
    constexpr float Lerp(float t) const { return min + (max - min) * t; }
};

// `count` particles at `time` into the cycle, repeated cycleCount times every repeatInterval.
struct ParticleBurst {
    float time = 0.0f;
    int minCount = 30;
    int maxCount = 30;
    int cycleCount = 1;
    float repeatInterval = 0.01f;
};

// Where particles start and where they head, in the system's local space.
enum class ParticleShapeType {
    Cone,    // from a disc across the local up axis, within shapeAngle of up
    Circle,  // from a disc in the local x-y plane, straight outwards
};

enum class ParticleSimulationSpace {
    Local,  // particles move with the system's object
    World,  // particles stay where they were emitted
};

// A particle effect: playing, paused or stopped with a playback time, emitting particles by
// rate and bursts from a shape and moving them under gravity. Each system draws from a
// generator of its own, seeded when it starts playing (from Random::DeriveSeed, or from
// randomSeed), so effects never change the game's draws and a seed gives the same particles.
// Stopping ends emission; particles already out live their lifetime unless cleared.
// A particle keeps only how it started: its flight is worked out from its age when Particles()
// is read (exact for any frame length, gravity taken as the system is turned then), so a step
// costs next to nothing where no one draws.
class ParticleSystem : public Component {
public:
    // Standard gravity, as gravityModifier scales it (world units per second squared, down).
    static constexpr float kGravity = 9.81f;

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    float duration = 5.0f;  // seconds of one cycle
    bool loop = true;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    float simulationSpeed = 1.0f;
    int maxParticles = 1000;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;

    ParticleRange startLifetime = 5.0f;  // seconds
    ParticleRange startSpeed = 5.0f;     // units per second
    ParticleRange startSize = 1.0f;
    ParticleRange startRotation = 0.0f;    // degrees
    ParticleRange angularVelocity = 0.0f;  // degrees per second
    Color startColor = Color::white;
    // When set, each particle takes a colour between startColor and this one.
    std::optional<Color> startColorMax;
    // When not empty, each particle takes one of these instead (confetti).
    std::vector<Color> startColors;
    float gravityModifier = 0.0f;

    float rateOverTime = 10.0f;  // particles per second while playing
    std::vector<ParticleBurst> bursts;

    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float shapeAngle = 25.0f;  // degrees, cone only
    float shapeRadius = 1.0f;
    // 1 emits from the whole disc, 0 from its rim only.
    float radiusThickness = 1.0f;

    // Over the particle's age from 0 to 1: a colour multiplying its start colour (4 floats) and
    // a factor on its start size (1 float). Empty curves change nothing.
    AnimationCurve colorOverLifetime;
    AnimationCurve sizeOverLifetime;

    bool useAutoRandomSeed = true;
    int randomSeed = 0;  // used when useAutoRandomSeed is false
    // False when something else (an interface component) draws the particles.
    bool drawInWorld = true;

    // Each call also reaches the particle systems of active children, as the original's
    // default withChildren does; systems on inactive objects are left alone. Play resumes a
    // paused system and leaves a playing one alone.
    void Play(bool withChildren = true);
    // Stops emitting: no longer playing, time back to 0.
    void Stop(bool withChildren = true);
    void Pause(bool withChildren = true);
    // Removes every live particle.
    void Clear(bool withChildren = true);
    // Emits `count` particles at once (also while stopped), up to maxParticles.
    void Emit(int count);

    bool isPlaying() const { return _state == State::Playing; }
    bool isPaused() const { return _state == State::Paused; }
    bool isStopped() const { return _state == State::Stopped; }
    bool isEmitting() const { return isPlaying(); }
    // Seconds into the current cycle.
    float time() const { return _time; }
    void SetTime(float seconds);

    std::span<const Particle> Particles() const;
    int particleCount() const { return static_cast<int>(_particles.size()); }

    // How often it started from stopped, and how often it was cleared: effects that come and
    // go within a frame still show up here.
    int playCount() const { return _playCount; }
    int clearCount() const { return _clearCount; }

    // Advances by deltaTime * simulationSpeed: ages the live particles, then emits what the
    // rate and bursts give over the step. A non-looping system stops after its duration; a
    // paused one stands still.
    void Advance(float deltaTime);

    // Systems on active objects that play or still have particles, in creation order.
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
    void UpdateTracking();
    void RemoveDead();
    void ClearParticles();
    // Emits what falls into [from, to) of the cycle; particles emitted at t are aged by
    // frameEnd - t. `closed` also takes bursts at `to`.
    void EmitOver(float from, float to, float frameEnd, bool closed);
    void EmitOne(float age);
    Vector3 Gravity() const;

    static inline std::vector<ParticleSystem*> s_active;

    State _state = State::Stopped;
    float _time = 0.0f;
    float _emitCarry = 0.0f;  // the fraction of the next rate particle already due
    int _playCount = 0;
    int _clearCount = 0;
    bool _tracked = false;
    // Where and how a particle started, beside it in _particles.
    struct Origin {
        double born;  // on _clock
        Vector3 position;
        Vector3 velocity;
        float rotation;
    };

    RandomGenerator _random;
    double _clock = 0.0;  // seconds simulated since the system last had no particles
    double _nextDeath = 0.0;
    std::vector<Origin> _origins;
    mutable std::vector<Particle> _particles;
    mutable bool _particlesStale = false;
};

}  // namespace Engine
