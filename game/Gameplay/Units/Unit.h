#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "game/Extensions/BoxDirection.h"
#include "game/Gameplay/Model/Player.h"
#include "game/Gameplay/Units/UnitType.h"

namespace Engine {
class Collider;
class Material;
class Renderer;
class Rigidbody;
class SphereCollider;
class Transform;
struct Collision;
}  // namespace Engine
namespace Gameplay::Buildings {
class Building;
}
namespace Gameplay::Controllers {
class GameController;
}
namespace Gameplay::Tiles {
class TileCollider;
}

namespace Gameplay::Units {

class ResourceCollector;
class UnitAnimator;

// A farmer, spy or warrior: walks straight at a constant speed, reports every contact to the
// match controller and bounces off what it hit.
class Unit final : public Engine::Component {
public:
    Unit();
    Unit(const Unit& other);
    ~Unit() override;

    // Authored.
    Engine::Vector3 speed{2.0f, 0.0f, 2.5f};
    bool isMovable = true;
    float randomAngle = 0.0f;
    std::vector<Engine::Ref<Engine::Renderer>> renderers;
    Gameplay::Units::UnitType unitType = Gameplay::Units::UnitType::Farmer;
    Model::Player owner = Model::Player::None;
    Engine::Ref<Engine::SphereCollider> sphereCollider;
    Engine::Ref<UnitAnimator> unitAnimator;
    Engine::Ref<Engine::Transform> unitModelTransform;
    Engine::Ref<Engine::Transform> deathTransform;
    Engine::LayerMask collisionMask;
    std::shared_ptr<Engine::Material> mainMaterial;
    std::shared_ptr<Engine::Material> redMaterial;
    std::shared_ptr<Engine::Material> purpleMaterial;
    std::shared_ptr<Engine::Material> yellowMaterial;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionStay(const Engine::Collision& collision) override;
    void OnCollisionExit(const Engine::Collision& collision) override;

    Model::Player Player() const;
    // Stores the owner and recolours.
    void SetPlayer(Model::Player player);
    Controllers::GameController* GameController() const;
    void SetGameController(Controllers::GameController* controller);
    Gameplay::Units::UnitType UnitType() const { return unitType; }
    Units::ResourceCollector* ResourceCollector() const;
    Buildings::Building* Building() const;
    void SetBuilding(Buildings::Building* building);
    Engine::Collider* Collider() const;
    bool IsWarrior() const { return unitType == Gameplay::Units::UnitType::Warrior; }
    bool IsSpy() const { return unitType == Gameplay::Units::UnitType::Spy; }
    bool IsFarmer() const { return unitType == Gameplay::Units::UnitType::Farmer; }

    // The multiplier always applies to the authored speed.
    void SetSpeedMultiplier(float speedMultiplier);
    float SpeedMultiplier() const { return _speedMultiplier; }
    void TurnBack();
    void OnAxe();
    void OnKilled();
    void OnWin();
    void OnDeath(bool onlyAnimation);
    void SetUnitActive(bool isUnitActive);
    void UpdateMaterials();

    void AddedToTileCollider(Tiles::TileCollider& tileCollider);
    void RemovedFromTileCollider(Tiles::TileCollider& tileCollider);
    void RemoveFromTileColliders();
    const std::vector<Engine::Ref<Tiles::TileCollider>>& TileColliders() const {
        return _tileColliders;
    }

    // Which player records list this unit (their serials), kept by the records themselves.
    bool IsListedIn(std::uint64_t record) const;
    void SetListedIn(std::uint64_t record, bool listed);

    // Reflects the heading about the normal and turns it by a random angle within randomAngle.
    void ChangeForward(Engine::Vector3 normal);
    // As above, with the heading the transform has now, already read.
    void ChangeForward(Engine::Vector3 normal, const Engine::Vector3& forward);
    // Resolves what the collider stands for and reports it; false when it is to be passed over.
    bool HandleHitWithCollider(Engine::Collider& collider);

private:
    static const std::vector<Extensions::BoxDirection>& AllSides();
    // What one fixed step's walk is made of: the local rotation, the parent's world rotation
    // (zeros for a root, whose flag is 0), the speed and the step's length. Compared as bits.
    struct StepBasis {
        Engine::Quaternion local;
        Engine::Quaternion above;
        Engine::Vector3 speed;
        float deltaTime = 0.0f;
        float hasParent = 0.0f;
    };
    StepBasis CurrentStepBasis(const Engine::Transform& t) const;
    bool IsEntered(const Engine::Collider& collider) const;
    void RemoveEntered(const Engine::Collider& collider);
    // The sides of the hit tile whose neighbour is this unit's owner's.
    void CollectOwnSides(const Engine::Collider& collider);
    // The layer is the first one named "Tile".
    static bool OnTileLayer(int layer);

    Engine::Ref<Controllers::GameController> _gameController;
    Engine::Ref<Buildings::Building> _building;
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Vector3 _initSpeed;
    float _speedMultiplier = 1.0f;
    std::vector<Engine::Ref<Engine::Collider>> _enteredColliders;
    Engine::Ref<Units::ResourceCollector> _resourceCollector;
    std::vector<Engine::Ref<Tiles::TileCollider>> _tileColliders;
    // A copy of a unit is listed in no record.
    struct Listings {
        std::vector<std::uint64_t> records;
        Listings() = default;
        Listings(const Listings&) {}
        Listings& operator=(const Listings&) { return *this; }
    };
    Listings _listings;
    bool _isInCollisionStay = false;
    float _collisionStayTime = 0.0f;
    float _stayTriggerTime = 0.08f;
    // The collision that already turned the unit in this physics step.
    const Engine::Collision* _currentCollision = nullptr;
    std::vector<Extensions::BoxDirection> _sides;
    // _sides holds AllSides().
    bool _sidesAreAll = false;
    // The walk of the last step that was upright, and what it was made of.
    StepBasis _stepBasis{};
    bool _stepKnown = false;
    Engine::Vector3 _step;
};

}  // namespace Gameplay::Units
