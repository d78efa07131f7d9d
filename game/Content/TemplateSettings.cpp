/*
 * Turns the tuning of the object templates from JSON into a TemplateSettings, checking the values
 * against the bounds below. Load calls Read; Read and FromText parse their input and hand the
 * document to FromJson, which has ReadSettings fill the object section by section. The object
 * starts with its defaults, and only what the JSON gives is overwritten. A bad field travels as a
 * JsonReader::Error exception up to FromJson, which turns it into a failed Result.
 */
#include "game/Content/TemplateSettings.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/base/Debug.h"
#include "engine/platform/JsonText.h"
#include "game/Content/JsonReader.h"

namespace Content {

namespace {

using Gameplay::Units::UnitType;
using J = JsonReader;
using nlohmann::json;

// Bounds of the tuning: a tile is 1 world unit wide, so a size or an offset beyond ten tiles, a
// speed beyond 50 tiles a second or a clip longer than a minute is a typing error, and an
// unbounded one breaks the physics (an infinite box) or the frame loop.
constexpr float kMaxSize = 10.0f;
constexpr float kMaxOffset = 10.0f;
constexpr float kMaxSpeed = 50.0f;
constexpr float kMaxAngle = 180.0f;
constexpr float kMaxSeconds = 60.0f;

// A size: every component in (0, kMaxSize].
void ReadSize(const json& object, const std::string& path, std::string_view key,
              Engine::Vector3& out) {
    // PositiveVector3 never sees the old value, so a given size replaces all three components at
    // once; a missing key leaves the default alone.
    if (const json* v = J::Find(object, key))
        out = J::PositiveVector3(*v, J::Join(path, key), kMaxSize);
}

// The single-number counterpart of ReadSize. The bound is a parameter because sizes and clip
// lengths both come through here, with kMaxSize and kMaxSeconds.
void ReadPositive(const json& object, const std::string& path, std::string_view key, float& out,
                  float max) {
    if (const json* v = J::Find(object, key)) out = J::PositiveNumber(*v, J::Join(path, key), max);
}

void ReadUnit(const json& value, const std::string& path, TemplateSettings::UnitSettings& unit) {
    const json& o = J::Object(value, path);
    // A misspelt key would otherwise leave its default in place unnoticed. A new field therefore
    // needs its name in this list as well as a read below.
    J::RefuseUnknownKeys(o, path, {"speed", "randomAngle", "sphereRadius", "tapRadius"});
    // Zero is allowed here, unlike in a size: the default speed has y = 0, and a positive-only
    // check would refuse it.
    if (const json* v = J::Find(o, "speed"))
        unit.speed = J::Vector3In(*v, J::Join(path, "speed"), 0.0f, kMaxSpeed);
    if (const json* v = J::Find(o, "randomAngle"))
        unit.randomAngle = J::NumberIn(*v, J::Join(path, "randomAngle"), 0.0f, kMaxAngle);
    ReadPositive(o, path, "sphereRadius", unit.sphereRadius, kMaxSize);
    ReadPositive(o, path, "tapRadius", unit.tapRadius, kMaxSize);
}

void ReadBuilding(const json& value, const std::string& path,
                  TemplateSettings::BuildingSettings& building) {
    const json& o = J::Object(value, path);
    J::RefuseUnknownKeys(o, path, {"lives", "colliderSize", "unit"});
    // The castle's default of 3 is already the top of this range, so the file can lower it but not
    // raise it.
    if (const json* v = J::Find(o, "lives"))
        building.lives = J::IntIn(*v, J::Join(path, "lives"), 1, 3);
    ReadSize(o, path, "colliderSize", building.colliderSize);
    if (const json* v = J::Find(o, "unit")) {
        // The path is kept in a variable because both the type check and the unknown-name error
        // report it. Names match exactly: "spy" is accepted, "Spy" is refused.
        std::string unitPath = J::Join(path, "unit");
        std::string name = J::String(*v, unitPath);
        if (name == "farmer")
            building.unit = UnitType::Farmer;
        else if (name == "spy")
            building.unit = UnitType::Spy;
        else if (name == "warrior")
            building.unit = UnitType::Warrior;
        else
            J::Fail(unitPath, "unknown unit " + Engine::JsonText::QuoteText(name));
    }
}

// Sections are optional, and so are the fields in them: {"wood": {"size": 0.2}} changes woodSize
// and nothing else. After an exception `s` may be half filled, so the caller must drop it.
void ReadSettings(const json& root, TemplateSettings& s) {
    J::Object(root, "");
    // "notes" is accepted but not read below, so its content has no effect on the settings.
    J::RefuseUnknownKeys(root, "",
                         {"notes", "tile", "units", "buildings", "tree", "wood", "colors", "clips",
                          "effectDuration"});
    if (const json* tile = J::Find(root, "tile")) {
        const json& o = J::Object(*tile, "/tile");
        J::RefuseUnknownKeys(o, "/tile", {"boxSize", "volumeSize"});
        ReadSize(o, "/tile", "boxSize", s.tileBoxSize);
        ReadSize(o, "/tile", "volumeSize", s.tileVolumeSize);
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
        // An offset may point either way along an axis, hence the symmetric range; the default z
        // of -0.45 would fail a positive-only check.
        if (const json* v = J::Find(o, "unitOffset"))
            s.unitOffset = J::Vector3In(*v, "/buildings/unitOffset", -kMaxOffset, kMaxOffset);
        if (const json* v = J::Find(o, "castle")) ReadBuilding(*v, "/buildings/castle", s.castle);
        if (const json* v = J::Find(o, "farm")) ReadBuilding(*v, "/buildings/farm", s.farm);
        if (const json* v = J::Find(o, "spyShelter"))
            ReadBuilding(*v, "/buildings/spyShelter", s.spyShelter);
        if (const json* v = J::Find(o, "tower")) ReadBuilding(*v, "/buildings/tower", s.tower);
    }
    if (const json* tree = J::Find(root, "tree")) {
        const json& o = J::Object(*tree, "/tree");
        J::RefuseUnknownKeys(o, "/tree", {"colliderSize"});
        ReadSize(o, "/tree", "colliderSize", s.treeColliderSize);
    }
    if (const json* wood = J::Find(root, "wood")) {
        const json& o = J::Object(*wood, "/wood");
        J::RefuseUnknownKeys(o, "/wood", {"size"});
        ReadPositive(o, "/wood", "size", s.woodSize, kMaxSize);
    }
    if (const json* colors = J::Find(root, "colors")) {
        const json& o = J::Object(*colors, "/colors");
        J::RefuseUnknownKeys(o, "/colors", {"unowned", "main", "red", "purple", "yellow"});
        // Looks in the "colors" object only and leaves `out` alone when the key is absent. A given
        // colour replaces the whole old one, alpha included.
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
        // These keys are capitalised, unlike the others in the file; "build" in lower case would
        // be refused as unknown.
        J::RefuseUnknownKeys(o, "/clips", {"Build", "Collision", "Destroy", "Hammer", "Win"});
        ReadPositive(o, "/clips", "Build", s.buildClip, kMaxSeconds);
        ReadPositive(o, "/clips", "Collision", s.collisionClip, kMaxSeconds);
        ReadPositive(o, "/clips", "Destroy", s.destroyClip, kMaxSeconds);
        ReadPositive(o, "/clips", "Hammer", s.hammerClip, kMaxSeconds);
        ReadPositive(o, "/clips", "Win", s.winClip, kMaxSeconds);
    }
    // This one sits at the root of the document, not under "clips", though it has the same upper
    // bound as the clips.
    ReadPositive(root, "", "effectDuration", s.effectDuration, kMaxSeconds);
}

}  // namespace

// Returns a reference into this object, so it must not outlive the settings. Farmer leaves the
// switch and shares the final return with any value outside the named cases, so there is always a
// result.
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
    // A fresh local object keeps failures whole: when a later field is bad, the fields already
    // read are thrown away with it.
    TemplateSettings settings;
    try {
        ReadSettings(json, settings);
    } catch (const JsonReader::Error& e) {
        // Only here is the file name joined to the error; the readers above know just the path
        // inside the document. Other exception types are not caught and pass through to the
        // caller.
        return Result<TemplateSettings>::Fail(JsonReader::Format(fileName, e));
    }
    return Result<TemplateSettings>::Ok(settings);
}

Result<TemplateSettings> TemplateSettings::FromText(std::string_view text,
                                                    std::string_view fileName) {
    auto json = JsonReader::ParseText(text, fileName);
    // A syntax error ends here with the parser's own message, before any field is looked at.
    if (!json) return Result<TemplateSettings>::Fail(json.error());
    return FromJson(json.value(), fileName);
}

Result<TemplateSettings> TemplateSettings::Read(std::string_view name) {
    // The asset is looked up by its bare name, while messages use the name with its extension:
    // "Templates" is reported as "Templates.json".
    const std::string fileName = fmt::format("{}.json", name);
    auto json = JsonReader::ParseAsset(name, fileName);
    if (!json) return Result<TemplateSettings>::Fail(json.error());
    return FromJson(json.value(), fileName);
}

TemplateSettings TemplateSettings::Load(std::string_view name) {
    auto result = Read(name);
    if (!result) {
        Engine::Debug::LogError(result.error());
        // One bad field is enough to get the defaults for everything, not a mix of file values and
        // defaults.
        return {};
    }
    return result.value();
}

}  // namespace Content
