/*
 * Checks how template settings are read: the shipped file loads without logged errors, absent
 * fields fall back to defaults, and bad values are refused with a message that starts with the
 * file name and, for a field, its path. The three tests enter by different doors: Load takes the
 * shipped file, FromJson a parsed document, and FromText raw text, where syntax errors can also
 * appear. The last two take the file name as an argument, for use in messages.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Debug.h"
#include "engine/platform/Resources.h"
#include "game/Content/TemplateSettings.h"

namespace {

using Content::TemplateSettings;
using Gameplay::Units::UnitType;

TEST(TemplateSettingsTest, ShippedFileLoadsWithoutComplaint) {
    // The capture must exist before Load runs, or errors logged while loading would be missed.
    Engine::LogCapture log;
    TemplateSettings s = TemplateSettings::Load();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(s.castle.lives, 3);
    EXPECT_EQ(s.farm.lives, 1);
    EXPECT_EQ(s.castle.unit, UnitType::Farmer);
    EXPECT_EQ(s.farm.unit, UnitType::Farmer);
    EXPECT_EQ(s.spyShelter.unit, UnitType::Spy);
    EXPECT_EQ(s.tower.unit, UnitType::Warrior);
    EXPECT_EQ(s.warrior.speed, Engine::Vector3(2.0f, 0.0f, 2.5f));
    EXPECT_FLOAT_EQ(s.spy.sphereRadius, 0.25f);
}

TEST(TemplateSettingsTest, LeftOutFieldsKeepTheirDefaults) {
    // The document sets a single field of a single unit, so both a sibling unit and another
    // section have to come from the defaults.
    auto result = TemplateSettings::FromJson(
        nlohmann::json::parse(R"({"units": {"spy": {"randomAngle": 4}}})"), "Templates.json");
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_FLOAT_EQ(result.value().spy.randomAngle, 4.0f);
    // Compared with a default-constructed object instead of a number, so changing the default does
    // not break this check.
    EXPECT_FLOAT_EQ(result.value().farmer.randomAngle, TemplateSettings{}.farmer.randomAngle);
    EXPECT_EQ(result.value().castle.lives, 3);
}

// Among them values that once gave an infinite box (and a crash in the broad phase once a farm
// stood) or overflowed the stack: refused by path before any template is built.
TEST(TemplateSettingsTest, RefusesBadFieldsByPath) {
    // The text is a std::string because one case is put together at run time.
    struct Case {
        std::string json;
        const char* message;
    };
    // Paths count array elements from zero, so the 2 in [1, 0, 2] is /colors/red/2. The large
    // numbers fail at different stages: 1e400 overflows a double and stops the parser, 1e39 fits a
    // double but not a float, whose limit is about 3.4e38, and 2147483648 is one more than a
    // 32-bit int holds. The run of 100000 brackets must be refused for its depth, before its
    // missing closing brackets matter.
    const Case cases[] = {
        {R"([])", "Templates.json: expected an object, not array"},
        {R"({"buildings": {"castle": {"lives": 4}}})",
         "Templates.json: /buildings/castle/lives: must lie in 1..3, is 4"},
        {R"({"buildings": {"tower": {"unit": "knight"}}})",
         "Templates.json: /buildings/tower/unit: unknown unit \"knight\""},
        {R"({"units": {"farmer": {"speed": [1, 2]}}})",
         "Templates.json: /units/farmer/speed: expected [x, y, z], not [1,2]"},
        {R"({"units": {"farmer": {"sphereRadius": 0}}})",
         "Templates.json: /units/farmer/sphereRadius: must be positive, is 0"},
        {R"({"colors": {"red": [1, 0, 2]}})",
         "Templates.json: /colors/red/2: must lie in [0, 1], is 2"},
        {R"({"tiles": {}})", "Templates.json: /tiles: unknown field"},
        {R"({"buildings": {"farm": {"colliderSize": [0.4, 1e39, 0.4]}}})",
         "Templates.json: /buildings/farm/colliderSize/1: 1e+39 is beyond the range of a float"},
        {R"({"buildings": {"farm": {"colliderSize": [0.4, 11, 0.4]}}})",
         "Templates.json: /buildings/farm/colliderSize/1: must be at most 10, is 11"},
        {R"({"tree": {"colliderSize": [0.3, 0, 0.3]}})",
         "Templates.json: /tree/colliderSize/1: must be positive, is 0"},
        {R"({"tile": {"boxSize": )" + std::string(100000, '[') + "}}",
         "Templates.json: /tile/boxSize/0/0/0/0"},
        {R"({"wood": {"size": 1e400}})",
         "Templates.json: not valid JSON: number overflow parsing '1e400'"},
        {R"({"units": {"spy": {"speed": [1, 0, 51]}}})",
         "Templates.json: /units/spy/speed/2: must lie in [0, 50], is 51"},
        {R"({"units": {"spy": {"randomAngle": 181}}})",
         "Templates.json: /units/spy/randomAngle: must lie in [0, 180], is 181"},
        {R"({"clips": {"Win": 61}})", "Templates.json: /clips/Win: must be at most 60, is 61"},
        {R"({"buildings": {"unitOffset": [0, -11, 0]}})",
         "Templates.json: /buildings/unitOffset/1: must lie in [-10, 10], is -11"},
        {R"({"buildings": {"castle": {"lives": 2147483648}}})",
         "Templates.json: /buildings/castle/lives: 2147483648 is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto result = TemplateSettings::FromText(c.json, "Templates.json");
        ASSERT_FALSE(result.ok());
        // A prefix match again lets the message go on after the expected part, as the path of the
        // nested case does.
        EXPECT_EQ(result.error().rfind(c.message, 0), 0u) << result.error();
        // Guards the nested case: at two characters a level, a full path of 100000 "/0" steps
        // would be 200000 characters long.
        EXPECT_LT(result.error().size(), 300u);
    }
}

}  // namespace
