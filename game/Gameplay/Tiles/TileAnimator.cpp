/*
 * Animates the platform piece of a tile that changes hands. RotateAnimateOwning recolours the
 * tile, turns the conqueror's position into an angle and leaves the turn to Flip, which waits on
 * _currentOwnAnimation so that flips of one tile run one after another. ScaleAnimateOwning and
 * PushAnimateOwning share OwningEffect, which builds a sequence and returns it to the caller.
 * Awake has to run first, since it finds the tile and the setter that gives the current platform.
 */
#include "game/Gameplay/Tiles/TileAnimator.h"

#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "game/Extensions/MaterialExtensions.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Gameplay/Tiles/TileComponentsSetter.h"
#include "game/Gameplay/Units/Unit.h"

namespace Gameplay::Tiles {

namespace {

// Lives as long as the program, so Profile can hand out a reference to it when no profile is set.
const Animation_Profiles::TileAnimatorProfile kDefaultProfile;

}  // namespace

TileAnimator::TileAnimator() = default;
// A copy starts with no flip of its own.
TileAnimator::TileAnimator(const TileAnimator& other) : Component(other), profile(other.profile) {}
TileAnimator::~TileAnimator() = default;

void TileAnimator::Awake() {
    _tile = GetComponent<Tile>();
    _tileComponentsSetter = GetComponent<TileComponentsSetter>();
}

const Animation_Profiles::TileAnimatorProfile& TileAnimator::Profile() const {
    return profile ? *profile : kDefaultProfile;
}

// The four ranges cover all that atan2 can give, and the last return takes both ends, above 135
// and below -135. A conqueror offset by x 1, z 2 is seen at about 63 degrees and gets -360 about
// x; exactly 45 does too.
Engine::Vector3 TileAnimator::FlipEulerAngles(float angle) {
    if (angle >= 45.0f && angle <= 135.0f) return {-360.0f, 0.0f, 0.0f};
    if (angle >= -45.0f && angle < 45.0f) return {0.0f, 0.0f, -360.0f};
    if (angle >= -135.0f && angle < -45.0f) return {360.0f, 0.0f, 0.0f};
    return {0.0f, 0.0f, 360.0f};
}

Engine::Task<> TileAnimator::RotateAnimateOwning(Units::Unit* owner) {
    if (_tile && _tileComponentsSetter) _tileComponentsSetter->UpdateMaterials(*_tile);
    // Where the conqueror stood when it took the tile: it may be gone once the flip can start.
    const float angle = owner ? GetAngleToPoint(owner->transform().position()) : 90.0f;
    return Flip(Engine::Ref<TileAnimator>(this), angle);
}

// Static, with a Ref taken by value, because the component may be destroyed while the coroutine is
// suspended; self is therefore tested again after each wait.
Engine::Task<> TileAnimator::Flip(Engine::Ref<TileAnimator> self, float angle) {
    // Flips of one tile queue up: each waits until no earlier one is turning the platform.
    while (self && self->_currentOwnAnimation.IsActive() &&
           !self->_currentOwnAnimation.IsComplete()) {
        try {
            // Several flips may wait on the same tween. The first to resume stores a new one, so
            // the others must go round the loop and wait again.
            co_await self->_currentOwnAnimation.AwaitCompletion();
        } catch (const std::exception&) {
            // A failed wait gives up the turn only; the new colour was applied before Flip was
            // called.
            co_return;
        }
    }
    if (!self || !self->_tileComponentsSetter) co_return;
    // Asked for after the wait, as the platform piece may have changed meanwhile.
    Engine::MeshRenderer* platform = self->_tileComponentsSetter->GetCurrentPlatformRenderer();
    if (!platform) co_return;

    Engine::Transform& turning = platform->transform();
    const Engine::Quaternion start = turning.rotation();
    Engine::Vector3 euler = FlipEulerAngles(angle);
    // Keeps the platform's heading, so the turn is about x or z only.
    euler.y = turning.eulerAngles().y;
    const auto& p = self->Profile();
    Engine::Ref<Engine::Transform> turned(&turning);
    self->_currentOwnAnimation =
        Engine::DORotate(turning, euler, p.rotationDuration, Engine::RotateMode::FastBeyond360)
            .SetEase(p.rotationEase)
            // A full turn ends where it began; landing exactly there keeps the next flip from
            // reading 359.99 degrees and turning twice.
            .OnComplete([turned, start] {
                if (turned) turned->SetRotation(start);
            });
}

// A point straight along positive z gives 90 degrees and one along positive x gives 0; height
// plays no part.
float TileAnimator::GetAngleToPoint(const Engine::Vector3& conquerPosition) const {
    const Engine::Vector3 at = transform().position();
    return std::atan2(conquerPosition.z - at.z, conquerPosition.x - at.x) * 180.0f /
           Engine::Mathf::PI;
}

Engine::Sequence TileAnimator::ScaleAnimateOwning() {
    return OwningEffect(false);
}

Engine::Sequence TileAnimator::PushAnimateOwning() {
    return OwningEffect(true);
}

Engine::Sequence TileAnimator::OwningEffect(bool lift) {
    Engine::Sequence sequence = Engine::Tweens::Sequence();
    Engine::MeshRenderer* platform =
        _tileComponentsSetter ? _tileComponentsSetter->GetCurrentPlatformRenderer() : nullptr;
    if (!platform) return sequence;
    const auto& p = Profile();
    // Each half takes half the duration: with the default 0.3 seconds, 0.15 out and 0.15 back.
    const float half = 0.5f * p.duration;

    // The owners' materials are shared by every tile: the glow goes on a copy of this piece's
    // own, which takes the new owner's colour half-way and gives way to the shared one at the end.
    const auto own = std::make_shared<Engine::Material>(
        platform->material() ? *platform->material() : Engine::Material("Tile"));
    // The keyword is switched on for the private copy, so other tiles with the shared material do
    // not glow.
    own->EnableKeyword(EmissionKeyword);
    if (!own->HasProperty("_EmissionColor"))
        own->SetColor("_EmissionColor", Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    platform->SetMaterial(own);

    Engine::Transform& moved = platform->transform();
    Engine::Ref<Engine::MeshRenderer> renderer(platform);
    Engine::Ref<Tile> tile = _tile;
    Engine::Ref<TileComponentsSetter> setter = _tileComponentsSetter;

    if (p.animateEmission) sequence.Append(Extensions::DOEmissionColor(own, p.emissionColor, half));
    // The height is read while the sequence is built. With moveY at -0.1 a platform at 0 goes to
    // 0.1, and the way back below aims at 0 because nothing has moved yet.
    const Engine::Tween down = lift ? Engine::DOMoveY(moved, moved.position().y - p.moveY, half)
                                    : Engine::DOScale(moved, p.targetScale, half);
    if (p.animateEmission)
        sequence.Join(down);
    else
        sequence.Append(down);
    sequence.AppendCallback([tile, setter, renderer, own] {
        if (!tile || !setter) return;
        // UpdateMaterials puts the owner's material on the renderer; its colour is copied from
        // there before the glowing copy goes back on.
        setter->UpdateMaterials(*tile);
        if (!renderer) return;
        if (const auto& owner = renderer->material()) own->SetColor(owner->color());
        renderer->SetMaterial(own);
    });
    if (p.animateEmission)
        sequence.Append(
            Extensions::DOEmissionColor(own, Engine::Color(0.0f, 0.0f, 0.0f, 1.0f), half));
    const Engine::Tween back = lift ? Engine::DOMoveY(moved, moved.position().y, half)
                                    : Engine::DOScale(moved, 1.0f, half);
    if (p.animateEmission)
        sequence.Join(back);
    else
        sequence.Append(back);
    // Ends on the owner's material again; own lives until then because the callbacks hold it.
    sequence.AppendCallback([tile, setter, own] {
        own->DisableKeyword(EmissionKeyword);
        if (tile && setter) setter->UpdateMaterials(*tile);
    });
    return sequence;
}

}  // namespace Gameplay::Tiles
