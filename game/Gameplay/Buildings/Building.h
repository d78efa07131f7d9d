#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/Gameplay/Buildings/BuildingType.h"
#include "game/Gameplay/Model/Player.h"

namespace Engine {
class BoxCollider;
class Material;
class MeshRenderer;
}  // namespace Engine
namespace Gameplay::Tiles {
class Tile;
}
namespace Gameplay::Units {
class Unit;
}

namespace Gameplay::Buildings {

class BaseBuildingAnimator;
class CastleLevelSetter;

// A castle, farm, spy shelter or tower: an owner, up to three lives and the one unit living in it.
class Building final : public Engine::Component {
public:
    Building();
    Building(const Building& other);
    ~Building() override;

    static constexpr int MaxLives = 3;

    // Authored.
    BuildingType type = BuildingType::Castle;
    Model::Player owner = Model::Player::None;
    int numberOfLives = 1;
    Engine::Ref<Units::Unit> unit;
    std::vector<Engine::Ref<Engine::MeshRenderer>> meshRenderers;
    Engine::Ref<BaseBuildingAnimator> buildingAnimator;
    Engine::Ref<Engine::BoxCollider> boxCollider;
    std::shared_ptr<Engine::Material> mainMaterial;
    std::shared_ptr<Engine::Material> redMaterial;
    std::shared_ptr<Engine::Material> purpleMaterial;
    std::shared_ptr<Engine::Material> yellowMaterial;

    void Awake() override;
    void Start() override;

    BuildingType Type() const { return type; }
    Model::Player Owner() const { return owner; }
    // Also hands the owner to the unit and recolours.
    void SetOwner(Model::Player player);
    int NumberOfLives() const { return numberOfLives; }
    Units::Unit* Unit() const;
    Tiles::Tile* Tile() const;
    void SetTile(Tiles::Tile* tile);
    Buildings::CastleLevelSetter* CastleLevelSetter() const;
    void SetCastleLevelSetter(Buildings::CastleLevelSetter* setter);

    bool IsCastle() const { return type == BuildingType::Castle; }
    bool IsFarm() const { return type == BuildingType::Farm; }
    bool IsMaxNumberOfLifes() const { return numberOfLives == MaxLives; }

    void IncreaseLife();
    void DecreaseLife();
    void UpdateMaterials();
    void UpdateUnit();
    void SetUnit(Units::Unit* newUnit);
    void OnBuilt();
    void OnCollisionWithUnit();
    // Plays the destruction, hides the meshes, leaves the tile; the object goes 3 s later.
    void DestroyBuilding();

private:
    Engine::Ref<Tiles::Tile> _tile;
    Engine::Ref<Buildings::CastleLevelSetter> _castleLevelSetter;
};

}  // namespace Gameplay::Buildings
