#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/Content/Result.h"
#include "game/Gameplay/Units/UnitType.h"

namespace Content {

// The tuning of the object templates, read from assets/Templates.json; a field the file leaves
// out keeps the default below.
class TemplateSettings {
public:
    struct UnitSettings {
        Engine::Vector3 speed{2.0f, 0.0f, 2.5f};
        float randomAngle = 10.0f;
        float sphereRadius = 0.25f;
        // The tap area is larger than the body so that a finger finds the unit.
        float tapRadius = 0.45f;
    };
    struct BuildingSettings {
        int lives = 1;
        Engine::Vector3 colliderSize{0.5f, 1.0f, 0.5f};
        Gameplay::Units::UnitType unit = Gameplay::Units::UnitType::Farmer;
    };

    Engine::Vector3 tileBoxSize{1.0f, 1.0f, 1.0f};
    Engine::Vector3 tileVolumeSize{0.9f, 1.0f, 0.9f};

    UnitSettings farmer;
    UnitSettings spy;
    UnitSettings warrior;

    // Where a building's unit starts, from the building's origin: in front of its collider.
    Engine::Vector3 unitOffset{0.0f, 0.25f, -0.45f};
    BuildingSettings castle{3, {0.5f, 1.0f, 0.5f}, Gameplay::Units::UnitType::Farmer};
    BuildingSettings farm{1, {0.4f, 1.0f, 0.4f}, Gameplay::Units::UnitType::Farmer};
    BuildingSettings spyShelter{1, {0.4f, 1.0f, 0.4f}, Gameplay::Units::UnitType::Spy};
    BuildingSettings tower{1, {0.4f, 1.0f, 0.4f}, Gameplay::Units::UnitType::Warrior};

    Engine::Vector3 treeColliderSize{0.3f, 1.0f, 0.3f};
    float woodSize = 0.1f;

    Engine::Color unownedColor{0.82f, 0.80f, 0.72f, 1.0f};
    Engine::Color mainColor{0.20f, 0.45f, 0.95f, 1.0f};
    Engine::Color redColor{0.90f, 0.20f, 0.18f, 1.0f};
    Engine::Color purpleColor{0.58f, 0.28f, 0.80f, 1.0f};
    Engine::Color yellowColor{0.96f, 0.80f, 0.15f, 1.0f};

    // Clip lengths in seconds, by animator trigger.
    float buildClip = 0.5f;
    float collisionClip = 0.3f;
    float destroyClip = 0.6f;
    float hammerClip = 0.5f;
    float winClip = 1.0f;
    float effectDuration = 1.0f;

    const UnitSettings& ForUnit(Gameplay::Units::UnitType type) const;

    static Result<TemplateSettings> FromJson(const nlohmann::json& json, std::string_view fileName);
    static Result<TemplateSettings> FromText(std::string_view text, std::string_view fileName);
    // Loads "<name>.json" through Engine::Resources; the error names the file and the field.
    static Result<TemplateSettings> Read(std::string_view name = "Templates");
    // Read, or the defaults with the error logged. The programs refuse to start a match
    // without the file (MainScene::StartupProblem), so the defaults serve only tests.
    static TemplateSettings Load(std::string_view name = "Templates");
};

}  // namespace Content
