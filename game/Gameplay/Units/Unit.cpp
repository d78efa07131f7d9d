/*
 * Moves a unit in fixed steps and turns it when it hits something. FixedUpdate keeps it upright
 * and walks it along its forward axis; trigger and collision events report the contact through
 * HandleHitWithCollider to the game controller, then turn the unit through ChangeForward. The
 * entered colliders stop one contact from being handled twice and are released on exit. Awake must
 * run first, since it finds the body that is moved and the base speed. Death, deactivation and
 * destruction also take the unit off the tiles that list it.
 */
#include "game/Gameplay/Units/Unit.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Random.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "game/Extensions/ContactPointExtensions.h"
#include "game/Extensions/QuaternionExtensions.h"
#include "game/Gameplay/Buildings/Building.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/Model/OwnerColor.h"
#include "game/Gameplay/ResourceItem.h"
#include "game/Gameplay/Tiles/Tile.h"
#include "game/Gameplay/Tiles/TileCollider.h"
#include "game/Gameplay/Units/ResourceCollector.h"
#include "game/Gameplay/Units/UnitAnimator.h"
#include "game/Utils/SceneObjectRef.h"

namespace Gameplay::Units {

using Engine::Quaternion;
using Engine::Vector3;
using Extensions::BoxDirection;

Unit::Unit() = default;
Unit::Unit(const Unit& other) = default;
Unit::~Unit() = default;

const std::vector<BoxDirection>& Unit::AllSides() {
    static const std::vector<BoxDirection> sides{BoxDirection::Left, BoxDirection::Right,
                                                 BoxDirection::Forward, BoxDirection::Backward};
    return sides;
}

void Unit::Awake() {
    _rigidbody = GetComponent<Engine::Rigidbody>();
    // SetSpeedMultiplier scales this copy, so it has to be called after Awake to work from the
    // authored speed.
    _initSpeed = speed;
    _resourceCollector = GetComponent<Units::ResourceCollector>();
}

// A farmer starts with a random heading; the others face the kingdom position the controller
// gives, or the world origin when there is no controller.
void Unit::Start() {
    Engine::Transform& t = transform();
    if (IsFarmer()) {
        const int yaw = Engine::Random::Range(0, 360);
        t.SetRotation(Quaternion::Euler(0.0f, static_cast<float>(yaw), 0.0f));
        return;
    }
    const Vector3 position = t.position();
    const Vector3 target =
        GameController() ? GameController()->GetClosestKingdomPositionToPosition(owner, position)
                         : Vector3::zero;
    // The target's height is ignored so that it can't tilt the unit. From (1, 0, 2) to (4, 5, 6)
    // with a level forward, the heading is (3, 0, 4).
    const Vector3 heading(target.x - position.x, t.forward().y, target.z - position.z);
    // A unit standing on its target has no direction to face and keeps its rotation.
    if (heading.sqrMagnitude() >= Vector3::kEpsilonSqr) t.SetForward(heading);
}

Unit::StepBasis Unit::CurrentStepBasis(const Engine::Transform& t) const {
    // The fields are 4 + 4 + 3 + 1 + 1 floats, 52 bytes. Padding would hold undefined bytes and
    // make equal bases look different.
    static_assert(sizeof(StepBasis) == 13 * sizeof(float), "compared byte for byte");
    const Engine::Transform* parent = t.parent();
    return {t.localRotation(), parent ? parent->rotation() : Quaternion(0.0f, 0.0f, 0.0f, 0.0f),
            speed, Engine::Time::fixedDeltaTime(), parent ? 1.0f : 0.0f};
}

namespace {
// Whether two 52-byte step bases hold the same bytes: three 16-byte blocks and the last 4.
bool SameBytes(const void* a, const void* b) {
#if defined(__SSE2__)
    const auto* p = static_cast<const char*>(a);
    const auto* q = static_cast<const char*>(b);
    const auto block = [&](int at) {
        return _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + at)));
    };
    // Equal bytes give zero under xor, and the or keeps every difference from bytes 0 to 47. The
    // mask is 0xffff only if all 16 merged bytes are zero. As in the memcmp branch, 0.0 and -0.0
    // count as different, which merely costs a fresh calculation.
    const __m128i diff = _mm_or_si128(_mm_or_si128(block(0), block(16)), block(32));
    std::uint32_t x, y;
    std::memcpy(&x, p + 48, 4);
    std::memcpy(&y, q + 48, 4);
    return _mm_movemask_epi8(_mm_cmpeq_epi8(diff, _mm_setzero_si128())) == 0xffff && x == y;
#else
    return std::memcmp(a, b, 13 * sizeof(float)) == 0;
#endif
}
}  // namespace

// Runs in a fixed order: straighten the rotation, clear the velocity, then move. The walk is
// derived from the forward axis, so it must come after the straightening.
void Unit::FixedUpdate() {
    Engine::Transform& t = transform();
    // A world rotation is the parent's times the local one: with the same rotations, speed and
    // step as a step before that was upright already, the heading and the walk are that
    // step's, bit for bit.
    const StepBasis basis = CurrentStepBasis(t);
    const bool known = _stepKnown && SameBytes(&basis, &_stepBasis);
    bool upright = true;
    if (!known) {
        const Quaternion rotation = t.rotation();
        // A turn about the vertical alone is upright already; the Euler round trip would only
        // add rounding (and touch the transform every step).
        constexpr float kTilt = 1e-7f;
        if (std::fabs(rotation.x) > kTilt || std::fabs(rotation.z) > kTilt) {
            Quaternion turned = Extensions::QuaternionExtensions::WithEulerX(rotation, 0.0f);
            turned = Extensions::QuaternionExtensions::WithEulerZ(turned, 0.0f);
            t.SetRotation(turned);
            // The basis was read before this correction and still holds the tilted rotation, so
            // this step's walk must not be reused for it. The next step reads the corrected
            // rotation and can be kept.
            upright = false;
        }
    }

    Engine::Rigidbody* body = _rigidbody.Get();
    // Clears what contacts added to the velocity, leaving MovePosition as the source of the walk.
    if (body) body->SetVelocity(Vector3::zero);
    if (_isInCollisionStay) _collisionStayTime += Engine::Time::fixedDeltaTime();
    if (isMovable && body) {
        if (!known) {
            // Speed scales each world axis separately. With the default speed and a step of 0.02,
            // facing +Z moves the unit 0.05 and facing +X moves it 0.04.
            _step = Vector3::Scale(t.forward(), speed) * Engine::Time::fixedDeltaTime();
            _stepBasis = basis;
            _stepKnown = upright;
        }
        // The body is this object's own (Awake found it there): its position is the
        // transform's, read inline.
        body->MovePosition(t.position() + _step);
    }
    // The next step's first new collision may turn the unit again.
    _currentCollision = nullptr;
}

void Unit::OnDestroy() {
    RemoveFromTileColliders();
}

Model::Player Unit::Player() const {
    return owner;
}

void Unit::SetPlayer(Model::Player player) {
    owner = player;
    UpdateMaterials();
}

Controllers::GameController* Unit::GameController() const {
    return _gameController.Get();
}
void Unit::SetGameController(Controllers::GameController* controller) {
    _gameController = controller;
}
Units::ResourceCollector* Unit::ResourceCollector() const {
    return _resourceCollector.Get();
}
Buildings::Building* Unit::Building() const {
    return _building.Get();
}
void Unit::SetBuilding(Buildings::Building* building) {
    _building = building;
}
Engine::Collider* Unit::Collider() const {
    return sphereCollider.Get();
}

// Multipliers don't build up: 2 followed by 0.5 leaves half the base speed. FixedUpdate notices
// the new speed because it is part of the step basis.
void Unit::SetSpeedMultiplier(float speedMultiplier) {
    _speedMultiplier = speedMultiplier;
    speed = _initSpeed * speedMultiplier;
    if (unitAnimator) unitAnimator->SetSpeed(speedMultiplier);
}

void Unit::TurnBack() {
    Engine::Transform& t = transform();
    t.SetRotation(
        Quaternion::LookRotation(Quaternion::AngleAxis(180.0f, Vector3::up) * t.forward()));
}

void Unit::OnAxe() {
    if (unitAnimator) unitAnimator->AnimateAxe();
}

void Unit::OnKilled() {
    if (unitAnimator) unitAnimator->AnimateKill();
}

void Unit::OnWin() {
    isMovable = false;
    if (unitAnimator) unitAnimator->AnimateWin();
}

// With onlyAnimation the unit plays its death but goes on walking and colliding. Otherwise it is
// hidden, stopped and taken out of contact at once, while the object itself stays for the effect.
void Unit::OnDeath(bool onlyAnimation) {
    if (onlyAnimation) {
        if (unitAnimator) unitAnimator->AnimateDeath();
        return;
    }
    if (unitModelTransform) {
        unitModelTransform->SetLocalPosition(Vector3::zero);
        unitModelTransform->SetLocalRotation(Quaternion::identity);
        unitModelTransform->gameObject().SetActive(false);
    }
    if (unitAnimator) {
        unitAnimator->StopMovement();
        unitAnimator->AnimateDeath();
    }
    isMovable = false;
    if (sphereCollider) sphereCollider->SetEnabled(false);
    if (_resourceCollector && _resourceCollector->Container())
        _resourceCollector->Container()->gameObject().SetActive(false);
    // The object outlives this call by four seconds, and the tiles must not count it during that
    // time.
    RemoveFromTileColliders();
    // The death effect plays meanwhile.
    Engine::Destroy(&gameObject(), 4.0f);
}

// Deactivation also drops the carried resources and the tile listings. Activation brings back
// neither; it only restores movement, model, collider and container.
void Unit::SetUnitActive(bool isUnitActive) {
    isMovable = isUnitActive;
    if (unitModelTransform) unitModelTransform->gameObject().SetActive(isUnitActive);
    if (sphereCollider) sphereCollider->SetEnabled(isUnitActive);
    if (_resourceCollector && _resourceCollector->Container())
        _resourceCollector->Container()->gameObject().SetActive(isUnitActive);
    if (isUnitActive) return;
    if (_resourceCollector) _resourceCollector->ClearResources();
    RemoveFromTileColliders();
}

void Unit::UpdateMaterials() {
    // An unowned unit keeps whatever its renderers show.
    if (owner == Model::Player::None) return;
    // The first material fills the unowned place, which the return above leaves without use.
    const auto& material = Model::ForOwner(owner, mainMaterial, mainMaterial, redMaterial,
                                           purpleMaterial, yellowMaterial);
    for (const auto& renderer : renderers)
        if (renderer) renderer->SetMaterial(material);
}

void Unit::AddedToTileCollider(Tiles::TileCollider& tileCollider) {
    const bool listed =
        std::any_of(_tileColliders.begin(), _tileColliders.end(),
                    [&](const Engine::Ref<Tiles::TileCollider>& t) { return t == &tileCollider; });
    if (!listed) _tileColliders.emplace_back(&tileCollider);
}

void Unit::RemovedFromTileCollider(Tiles::TileCollider& tileCollider) {
    auto it =
        std::find_if(_tileColliders.begin(), _tileColliders.end(),
                     [&](const Engine::Ref<Tiles::TileCollider>& t) { return t == &tileCollider; });
    if (it != _tileColliders.end()) _tileColliders.erase(it);
}

// A repeated call, as when OnDestroy follows OnDeath, finds no entry for this unit on tiles that
// have already dropped it.
void Unit::RemoveFromTileColliders() {
    for (const auto& tileCollider : _tileColliders)
        if (tileCollider) tileCollider->UnitDestroyed(*this);
}

bool Unit::IsListedIn(std::uint64_t record) const {
    const auto& records = _listings.records;
    return std::find(records.begin(), records.end(), record) != records.end();
}

// Repeating a call has no further effect, so a record is held at most once and one removal is
// enough.
void Unit::SetListedIn(std::uint64_t record, bool listed) {
    auto& records = _listings.records;
    const auto it = std::find(records.begin(), records.end(), record);
    if (listed && it == records.end()) records.push_back(record);
    if (!listed && it != records.end()) records.erase(it);
}

bool Unit::IsEntered(const Engine::Collider& collider) const {
    return std::any_of(_enteredColliders.begin(), _enteredColliders.end(),
                       [&](const Engine::Ref<Engine::Collider>& c) { return c == &collider; });
}

void Unit::RemoveEntered(const Engine::Collider& collider) {
    auto it = std::find_if(_enteredColliders.begin(), _enteredColliders.end(),
                           [&](const Engine::Ref<Engine::Collider>& c) { return c == &collider; });
    if (it != _enteredColliders.end()) _enteredColliders.erase(it);
    // Colliders destroyed while in contact leave nothing behind.
    std::erase_if(_enteredColliders, [](const Engine::Ref<Engine::Collider>& c) { return !c; });
}

// One linked object may be a tile, a building and a resource at once, and each part is reported in
// turn. The result is true even when nothing was recognised, so plain obstacles still turn the
// unit.
bool Unit::HandleHitWithCollider(Engine::Collider& collider) {
    Controllers::GameController* controller = GameController();
    if (auto* link = collider.gameObject().GetComponent<Utils::SceneObjectRef>()) {
        // Held as a Ref: a report may destroy what it names.
        const Engine::Ref<Engine::GameObject> target = link->RefObject;
        // The target is tested again before each kind because the report before it may have
        // destroyed the object.
        if (target) {
            if (auto* tile = target->GetComponent<Tiles::Tile>()) {
                // Spies pass over all tiles and other units over their owner's. Returning here
                // also skips the building and resource checks on the same target.
                if (IsSpy() || tile->GetOwner() == owner) return false;
                if (controller) controller->UnitCollidedWithTile(*this, *tile);
            }
        }
        if (target) {
            if (auto* building = target->GetComponent<Buildings::Building>())
                if (controller) controller->UnitCollidedWithBuilding(*this, *building);
        }
        if (target) {
            if (auto* item = target->GetComponent<Gameplay::ResourceItem>())
                if (controller) controller->UnitCollidedWithResource(*this, *item);
        }
    }
    if (auto* other = collider.gameObject().GetComponent<Unit>())
        if (other != this && controller) controller->UnitCollidedWithUnit(*this, *other);
    return true;
}

void Unit::OnTriggerEnter(Engine::Collider& other) {
    if (!isMovable) return;
    // A tile's trigger volume only lists units and is no obstacle; it must not be recorded as
    // entered or turn the unit.
    if (other.gameObject().GetComponent<Tiles::TileCollider>()) return;
    if (IsEntered(other)) {
        Engine::Debug::Log(gameObject().name() + " already collided with " +
                           other.gameObject().name());
        return;
    }
    _enteredColliders.emplace_back(&other);

    const Vector3 position = transform().position();
    // The cast takes no scale from the transform, so the collider's radius is scaled here, by x
    // alone.
    const float radius =
        sphereCollider ? sphereCollider->radius() * transform().localScale().x : 0.0f;
    const Vector3 direction = other.transform().position() - position;
    // A trigger event carries no contact normal, so a sphere cast towards the other collider, at
    // most 5 units long, supplies one.
    const std::vector<Engine::RaycastHit> hits =
        Engine::Physics::SphereCastAll(position, radius, direction, 5.0f, collisionMask);
    const auto hit = std::find_if(hits.begin(), hits.end(), [&](const Engine::RaycastHit& h) {
        return h.collider == &other;
    });
    // Without a hit there is neither a report nor a turn, yet the collider stays entered until it
    // is left.
    if (hit == hits.end()) return;
    const Vector3 normal = hit->normal;
    if (HandleHitWithCollider(other)) ChangeForward(normal);
}

void Unit::OnTriggerExit(Engine::Collider& other) {
    RemoveEntered(other);
}

bool Unit::OnTileLayer(int layer) {
    // The first layer named "Tile" can only be this one if this one has that name: the name
    // is read first, as most contacts are with other layers.
    static constexpr std::string_view kTile = "Tile";
    // An index outside the layer range is never handed to HasName.
    if (layer < 0 || layer >= Engine::LayerMask::kLayerCount)
        return Engine::LayerMask::NameToLayer(kTile) == layer;
    // Both tests are needed when layers share the name: if 5 and 9 are both called Tile, 9 passes
    // the first test and fails the second.
    return Engine::LayerMask::HasName(layer, kTile) &&
           Engine::LayerMask::NameToLayer(kTile) == layer;
}

// Fills _sides for the normal lookup in OnCollisionEnter. Anything but a linked object on the tile
// layer allows all four sides. For a tile whose Backward and Left neighbours belong to the owner,
// the result is Backward and Left; a link without a tile gives an empty list.
void Unit::CollectOwnSides(const Engine::Collider& collider) {
    const auto* link = collider.gameObject().GetComponent<Utils::SceneObjectRef>();
    if (!link || !OnTileLayer(collider.gameObject().layer())) {
        // The flag saves copying the same four sides again on repeated contacts with other
        // objects.
        if (!_sidesAreAll) _sides.assign(AllSides().begin(), AllSides().end());
        _sidesAreAll = true;
        return;
    }
    _sides.clear();
    _sidesAreAll = false;
    const Tiles::Tile* tile =
        link->RefObject ? link->RefObject->GetComponent<Tiles::Tile>() : nullptr;
    if (!tile) return;
    const auto own = [&](const Tiles::Tile* neighbour) {
        return neighbour && neighbour->GetOwner() == owner;
    };
    if (own(tile->ForwardTile())) _sides.push_back(BoxDirection::Forward);
    if (own(tile->RightTile())) _sides.push_back(BoxDirection::Right);
    if (own(tile->BackwardTile())) _sides.push_back(BoxDirection::Backward);
    if (own(tile->LeftTile())) _sides.push_back(BoxDirection::Left);
}

void Unit::OnCollisionEnter(const Engine::Collision& collision) {
    if (!isMovable || !collision.collider) return;
    Engine::Collider& collider = *collision.collider;
    if (IsEntered(collider)) {
        Engine::Debug::Log(gameObject().name() + " already collided with " +
                           collider.gameObject().name());
        return;
    }
    // The report may destroy the collider; the Ref then turns null and the contact is dropped
    // before anything touches it.
    const Engine::Ref<Engine::Collider> hit(&collider);
    // The result is ignored: a solid contact turns the unit even where a trigger would be passed
    // over.
    HandleHitWithCollider(collider);
    if (!hit) return;
    _enteredColliders.push_back(hit);

    // Read after the report, so a change of tile owner made by it already counts.
    CollectOwnSides(collider);
    // Only the first collision that begins in a physics step turns the unit.
    if (_currentCollision) return;
    // The pointer serves as a flag and is never followed, so the collision need not outlive this
    // call. It is set before the contacts are checked, so a collision without contacts also uses
    // up this step's turn.
    _currentCollision = &collision;
    if (collision.contacts.empty()) return;
    const Vector3 forward = transform().forward();
    ChangeForward(Extensions::ContactPointExtensions::GetHitMeshNormal(collision.contacts.front(),
                                                                       forward, _sides),
                  forward);
}

// Turns a unit that stays pressed against something. FixedUpdate adds up the time: with a step of
// 0.03 the sums are 0.03, 0.06 and 0.09, so the third one passes the 0.08 limit. All sides are
// allowed here, whatever was hit.
void Unit::OnCollisionStay(const Engine::Collision& collision) {
    _isInCollisionStay = true;
    if (_collisionStayTime < _stayTriggerTime) return;
    // Reset before the contacts are checked, so an event without contacts also starts a full new
    // wait.
    _collisionStayTime = 0.0f;
    if (collision.contacts.empty()) return;
    const Vector3 forward = transform().forward();
    ChangeForward(Extensions::ContactPointExtensions::GetHitMeshNormal(collision.contacts.front(),
                                                                       forward, AllSides()),
                  forward);
}

void Unit::OnCollisionExit(const Engine::Collision& collision) {
    _isInCollisionStay = false;
    if (collision.collider) RemoveEntered(*collision.collider);
}

void Unit::ChangeForward(Vector3 normal) {
    ChangeForward(normal, transform().forward());
}

void Unit::ChangeForward(Vector3 normal, const Vector3& forward) {
    // A normal too short to give a direction is replaced by world +X, so the reflection still has
    // an axis.
    if (normal.sqrMagnitude() < Vector3::kEpsilonSqr) normal = Vector3(1.0f, 0.0f, 0.0f);
    // Facing (0, 0, 1) with a normal of about (-0.71, 0, -0.71), the unit is turned to (-1, 0, 0).
    Vector3 reflected = Vector3::Reflect(forward, normal);
    const float angle = Engine::Random::Range(-randomAngle, randomAngle);
    reflected = Quaternion::AngleAxis(angle, Vector3::up) * reflected;
    // Dropping y keeps the new heading level even if the normal was sloped.
    transform().SetRotation(Quaternion::LookRotation(Vector3(reflected.x, 0.0f, reflected.z)));
}

}  // namespace Gameplay::Units
