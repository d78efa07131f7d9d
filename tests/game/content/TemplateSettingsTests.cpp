#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/base/Debug.h"
#include "engine/platform/Resources.h"
#include "game/Content/TemplateSettings.h"

namespace {

using Content::TemplateSettings;
using Gameplay::Units::UnitType;

TEST(TemplateSettingsTest, ShippedFileLoadsWithoutComplaint) {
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
    auto result = TemplateSettings::FromJson(
        nlohmann::json::parse(R"({"units": {"spy": {"randomAngle": 4}}})"), "Templates.json");
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_FLOAT_EQ(result.value().spy.randomAngle, 4.0f);
    EXPECT_FLOAT_EQ(result.value().farmer.randomAngle, TemplateSettings{}.farmer.randomAngle);
    EXPECT_EQ(result.value().castle.lives, 3);
}

TEST(TemplateSettingsTest, RefusesBadFieldsByPath) {
    struct Case {
        const char* json;
        const char* message;
    };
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto result = TemplateSettings::FromJson(nlohmann::json::parse(c.json), "Templates.json");
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), c.message);
    }
}

}  // namespace
