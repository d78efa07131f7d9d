#include "game/Content/TemplateSettings.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/base/Debug.h"
#include "engine/platform/Resources.h"
#include "game/Content/JsonReader.h"

namespace Content {

namespace {

using Gameplay::Units::UnitType;
using J = JsonReader;
using nlohmann::json;

void ReadVector(const json& object, const std::string& path, std::string_view key,
                Engine::Vector3& out) {
    if (const json* v = J::Find(object, key)) out = J::Vector3(*v, J::Join(path, key));
}

void ReadPositive(const json& object, const std::string& path, std::string_view key, float& out) {
    if (const json* v = J::Find(object, key)) out = J::PositiveNumber(*v, J::Join(path, key));
}

void ReadUnit(const json& value, const std::string& path, TemplateSettings::UnitSettings& unit) {
    const json& o = J::Object(value, path);
    J::RefuseUnknownKeys(o, path, {"speed", "randomAngle", "sphereRadius", "tapRadius"});
    ReadVector(o, path, "speed", unit.speed);
    if (const json* v = J::Find(o, "randomAngle"))
        unit.randomAngle = J::NonNegativeNumber(*v, J::Join(path, "randomAngle"));
    ReadPositive(o, path, "sphereRadius", unit.sphereRadius);
    ReadPositive(o, path, "tapRadius", unit.tapRadius);
}

void ReadBuilding(const json& value, const std::string& path,
                  TemplateSettings::BuildingSettings& building) {
    const json& o = J::Object(value, path);
    J::RefuseUnknownKeys(o, path, {"lives", "colliderSize", "unit"});
    if (const json* v = J::Find(o, "lives")) {
        std::string livesPath = J::Join(path, "lives");
        building.lives = J::Int(*v, livesPath);
        if (building.lives < 1 || building.lives > 3)
            J::Fail(livesPath, fmt::format("must lie in 1..3, is {}", building.lives));
    }
    ReadVector(o, path, "colliderSize", building.colliderSize);
    if (const json* v = J::Find(o, "unit")) {
        std::string unitPath = J::Join(path, "unit");
        std::string name = J::String(*v, unitPath);
        if (name == "farmer")
            building.unit = UnitType::Farmer;
        else if (name == "spy")
            building.unit = UnitType::Spy;
        else if (name == "warrior")
            building.unit = UnitType::Warrior;
        else
            J::Fail(unitPath, fmt::format("unknown unit \"{}\"", name));
    }
}

void Read(const json& root, TemplateSettings& s) {
    J::Object(root, "");
    J::RefuseUnknownKeys(root, "",
                         {"notes", "tile", "units", "buildings", "tree", "wood", "colors", "clips",
                          "effectDuration"});
    if (const json* tile = J::Find(root, "tile")) {
        const json& o = J::Object(*tile, "/tile");
        J::RefuseUnknownKeys(o, "/tile", {"boxSize", "volumeSize"});
        ReadVector(o, "/tile", "boxSize", s.tileBoxSize);
        ReadVector(o, "/tile", "volumeSize", s.tileVolumeSize);
    }
    if (const json* units = J::Find(root, "units")) {
        const json& o = J::Object(*units, "/units");
        J::RefuseUnknownKeys(o, "/units", {"farmer", "spy", "warrior"});
        if (const json* v = J::Find(o, "farmer")) ReadUnit(*v, "/units/farmer", s.farmer);
        if (const json* v = J::Find(o, "spy")) ReadUnit(*v, "/units/spy", s.spy);
        if (const json* v = J::Find(o, "warrior")) ReadUnit(*v, "/units/warrior", s.warrior);
    }
    if (const json* buildings = J::Find(root, "buildings")) {
        const json& o = J::Object(*buildings, "/buildings");
        J::RefuseUnknownKeys(o, "/buildings",
                             {"unitOffset", "castle", "farm", "spyShelter", "tower"});
        ReadVector(o, "/buildings", "unitOffset", s.unitOffset);
        if (const json* v = J::Find(o, "castle")) ReadBuilding(*v, "/buildings/castle", s.castle);
        if (const json* v = J::Find(o, "farm")) ReadBuilding(*v, "/buildings/farm", s.farm);
        if (const json* v = J::Find(o, "spyShelter"))
            ReadBuilding(*v, "/buildings/spyShelter", s.spyShelter);
        if (const json* v = J::Find(o, "tower")) ReadBuilding(*v, "/buildings/tower", s.tower);
    }
    if (const json* tree = J::Find(root, "tree")) {
        const json& o = J::Object(*tree, "/tree");
        J::RefuseUnknownKeys(o, "/tree", {"colliderSize"});
        ReadVector(o, "/tree", "colliderSize", s.treeColliderSize);
    }
    if (const json* wood = J::Find(root, "wood")) {
        const json& o = J::Object(*wood, "/wood");
        J::RefuseUnknownKeys(o, "/wood", {"size"});
        ReadPositive(o, "/wood", "size", s.woodSize);
    }
    if (const json* colors = J::Find(root, "colors")) {
        const json& o = J::Object(*colors, "/colors");
        J::RefuseUnknownKeys(o, "/colors", {"unowned", "main", "red", "purple", "yellow"});
        auto read = [&](std::string_view key, Engine::Color& out) {
            if (const json* v = J::Find(o, key)) out = J::Color(*v, J::Join("/colors", key));
        };
        read("unowned", s.unownedColor);
        read("main", s.mainColor);
        read("red", s.redColor);
        read("purple", s.purpleColor);
        read("yellow", s.yellowColor);
    }
    if (const json* clips = J::Find(root, "clips")) {
        const json& o = J::Object(*clips, "/clips");
        J::RefuseUnknownKeys(o, "/clips", {"Build", "Collision", "Destroy", "Hammer", "Win"});
        ReadPositive(o, "/clips", "Build", s.buildClip);
        ReadPositive(o, "/clips", "Collision", s.collisionClip);
        ReadPositive(o, "/clips", "Destroy", s.destroyClip);
        ReadPositive(o, "/clips", "Hammer", s.hammerClip);
        ReadPositive(o, "/clips", "Win", s.winClip);
    }
    ReadPositive(root, "", "effectDuration", s.effectDuration);
}

}  // namespace

const TemplateSettings::UnitSettings& TemplateSettings::ForUnit(UnitType type) const {
    switch (type) {
        case UnitType::Spy:
            return spy;
        case UnitType::Warrior:
            return warrior;
        case UnitType::Farmer:
            break;
    }
    return farmer;
}

Result<TemplateSettings> TemplateSettings::FromJson(const nlohmann::json& json,
                                                    std::string_view fileName) {
    TemplateSettings settings;
    try {
        Read(json, settings);
    } catch (const JsonReader::Error& e) {
        return Result<TemplateSettings>::Fail(JsonReader::Format(fileName, e));
    }
    return Result<TemplateSettings>::Ok(settings);
}

TemplateSettings TemplateSettings::Load(std::string_view name) {
    std::string fileName = fmt::format("{}.json", name);
    auto json = Engine::Resources::LoadJson(name);
    if (!json) {
        Engine::Debug::LogError(
            fmt::format("{}: cannot be loaded, the templates keep their defaults", fileName));
        return {};
    }
    auto result = FromJson(*json, fileName);
    if (!result) {
        Engine::Debug::LogError(result.error());
        return {};
    }
    return result.value();
}

}  // namespace Content
