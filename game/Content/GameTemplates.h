#pragma once

#include <memory>

#include "engine/core/ObjectTemplate.h"
#include "game/Content/OwnerMaterials.h"
#include "game/Content/TemplateSettings.h"
#include "game/Gameplay/Buildings/BuildingType.h"
#include "game/Gameplay/Units/UnitType.h"

namespace Gameplay {
class ResourceItem;
}
namespace Gameplay::Bots {
class BotController;
}
namespace Gameplay::Buildings {
class Building;
}
namespace Gameplay::Tiles {
class Tile;
class TileBuildingsMarks;
}  // namespace Gameplay::Tiles
namespace Gameplay::Units {
class Unit;
}

namespace Content {

// The game's object templates (the original's prefabs), tuned by TemplateSettings. Copies of a
// template share its builder, so they stay valid after this object is gone.
class GameTemplates {
public:
    explicit GameTemplates(const TemplateSettings& settings);

    // Built once from assets/Templates.json.
    static std::shared_ptr<const GameTemplates> Shared();

    const TemplateSettings& Settings() const { return _settings; }
    const OwnerMaterials& Materials() const { return _materials; }

    const Engine::Template<Gameplay::Buildings::Building>& ForBuilding(
        Gameplay::Buildings::BuildingType type) const;
    const Engine::Template<Gameplay::Units::Unit>& ForUnit(Gameplay::Units::UnitType type) const;
    const Engine::ObjectTemplate& PreviewFor(Gameplay::Buildings::BuildingType type) const;

    Engine::Template<Gameplay::Tiles::Tile> tile;
    Engine::Template<Gameplay::ResourceItem> tree;
    Engine::Template<Gameplay::Units::Unit> farmer;
    Engine::Template<Gameplay::Units::Unit> spy;
    Engine::Template<Gameplay::Units::Unit> warrior;
    Engine::Template<Gameplay::Buildings::Building> castle;
    Engine::Template<Gameplay::Buildings::Building> farm;
    Engine::Template<Gameplay::Buildings::Building> spyShelter;
    Engine::Template<Gameplay::Buildings::Building> tower;
    // What follows the finger while a build button is dragged: the model alone, no colliders.
    Engine::ObjectTemplate farmPreview;
    Engine::ObjectTemplate spyShelterPreview;
    Engine::ObjectTemplate towerPreview;
    Engine::ObjectTemplate wood;
    Engine::Template<Gameplay::Tiles::TileBuildingsMarks> buildingsMark;
    Engine::Template<Gameplay::Bots::BotController> botController;

private:
    TemplateSettings _settings;
    OwnerMaterials _materials;
};

}  // namespace Content
