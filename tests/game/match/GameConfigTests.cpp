/*
 * Checks how the game configuration maps a stored level index to a level number, prices buildings,
 * and reads its JSON. The parsing tests start from a small document of prices, change one thing in
 * it, and expect either the parsed values or an error that begins with the file name and the path
 * of the field. FromJson and FromText report a bad document by throwing, while Load logs the error
 * and returns null. The last tests go through the resource root, which is shared state and is
 * therefore set back after each of them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Debug.h"
#include "engine/platform/Resources.h"
#include "game/Data/GameConfig.h"
#include "tests/support/ScratchAssets.h"

namespace {

using Data::GameConfig;
using Data::GameConfigError;
using Data::GameResources;
using Gameplay::Buildings::BuildingType;
using nlohmann::json;

TEST(GameConfigLevels, IndexMapsOntoLevelNumbersThenCycles) {
    const GameConfig config;  // 40 levels, the cycle from 8
    struct Case {
        int index;
        int number;
    };
    // Indexes count from 0 and level numbers from 1, so 0 to 39 give 1 to 40. After that, levels 8
    // to 40 repeat, a cycle of 33: index 40 gives 8, index 72 gives 40 and index 73 starts again
    // at 8.
    for (const Case& c : {Case{0, 1}, Case{6, 7}, Case{7, 8}, Case{39, 40}, Case{40, 8},
                          Case{41, 9}, Case{72, 40}, Case{73, 8}, Case{105, 40}, Case{106, 8}}) {
        EXPECT_EQ(config.GetLevelNumberForIndex(c.index), c.number) << "index " << c.index;
    }
}

// The stored index comes from the prefs file and may be anything.
TEST(GameConfigLevels, EveryStoredIndexMapsOntoALevelWithoutOverflow) {
    const GameConfig config;  // 40 levels, the cycle from 8
    struct Case {
        std::int32_t index;
        std::int32_t number;
    };
    // Negative indexes fall back to level 1. The largest index plus one no longer fits in 32 bits,
    // so the expected values are worked out in 64 bits: (2147483648 - 8) % 33 is 27, which gives
    // level 35, and the index before it gives 34.
    const Case cases[] = {
        {-1, 1},
        {std::numeric_limits<std::int32_t>::min(), 1},
        {std::numeric_limits<std::int32_t>::max(), 8 + (2147483648LL - 8) % 33},
        {std::numeric_limits<std::int32_t>::max() - 1, 8 + (2147483647LL - 8) % 33},
    };
    for (const Case& c : cases)
        EXPECT_EQ(config.GetLevelNumberForIndex(c.index), c.number) << "index " << c.index;
}

TEST(GameConfigLevels, CycleFollowsTheConfiguredBounds) {
    GameConfig config;
    config.levelsCount = 10;
    // With first and last level equal the cycle length is 1, the smallest divisor the remainder
    // can get, so index 500 still gives 10.
    config.firstLevelOfCycleNumber = 10;  // a cycle of one level
    EXPECT_EQ(config.GetLevelNumberForIndex(9), 10);
    EXPECT_EQ(config.GetLevelNumberForIndex(500), 10);
    config.firstLevelOfCycleNumber = 1;  // the whole sequence repeats
    EXPECT_EQ(config.GetLevelNumberForIndex(10), 1);
    // The 26th level played in a cycle of ten: 1 + (26 - 1) % 10 = 6.
    EXPECT_EQ(config.GetLevelNumberForIndex(25), 6);
}

TEST(GameConfigPrices, EachBuildingHasItsPriceAndACastleIsFree) {
    GameConfig config;
    config.priceForFarm = GameResources(10, 0);
    config.priceForSpyShelter = GameResources(15, 5);
    config.priceForTower = GameResources(20, 10);
    // The improvement price is set to a nonzero value to show that it does not leak into the price
    // of a Castle, which stays zero below.
    config.priceForImproveCastle = GameResources(30, 15);
    EXPECT_EQ(config.PriceForBuilding(BuildingType::Farm), GameResources(10, 0));
    EXPECT_EQ(config.PriceForBuilding(BuildingType::SpyShelter), GameResources(15, 5));
    EXPECT_EQ(config.PriceForBuilding(BuildingType::Tower), GameResources(20, 10));
    EXPECT_EQ(config.PriceForBuilding(BuildingType::Castle), GameResources(0, 0));
    // A number cast to the enum gets the zero price as well, not an exception.
    EXPECT_EQ(config.PriceForBuilding(static_cast<BuildingType>(9)), GameResources(0, 0));
}

TEST(GameConfigCamera, SaveCameraSettingsDropsThePlaneHeight) {
    GameConfig config;
    // Each number is different, so a swapped axis or argument would show up. The 7 is the plane's
    // height, which is not kept.
    config.SaveCameraSettings({3.0f, 4.0f, 5.0f}, 11.0f, {6.0f, 7.0f, 8.0f});
    EXPECT_EQ(config.CameraBasePosition(), Engine::Vector3(3.0f, 4.0f, 5.0f));
    EXPECT_FLOAT_EQ(config.CameraBaseSize(), 11.0f);
    EXPECT_FLOAT_EQ(config.PlaneBaseSizeX(), 6.0f);
    EXPECT_FLOAT_EQ(config.PlaneBaseSizeZ(), 8.0f);
}

// The four price blocks alone make a document that FromJson accepts. Each call builds a new
// object, so a test can edit its copy freely. The JSON library turns a braced list of pairs that
// start with a string into an object, not an array.
json Prices() {
    return json{{"priceForFarm", {{"coins", 10}, {"woods", 0}}},
                {"priceForTower", {{"coins", 20}, {"woods", 10}}},
                {"priceForSpyShelter", {{"coins", 15}, {"woods", 5}}},
                {"priceForImproveCastle", {{"coins", 30}, {"woods", 15}}}};
}

TEST(GameConfigJson, FieldsLeftOutKeepTheirDefaults) {
    const GameConfig defaults;
    const GameConfig read = GameConfig::FromJson(Prices(), "GameConfig.json");
    EXPECT_EQ(read.levelsCount, 40);
    EXPECT_EQ(read.firstLevelOfCycleNumber, 8);
    EXPECT_EQ(read.DragOffset(), Engine::Vector3(0.0f, 0.0f, 0.5f));
    EXPECT_EQ(read.BuildingsMarkOffset(), Engine::Vector3(0.0f, 0.17f, 0.0f));
    EXPECT_EQ(read.MinusMarkColor(), Engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(read.PlusMarkOffset(), Engine::Vector3(0.0f, -0.2f, 0.0f));
    EXPECT_FLOAT_EQ(read.RecoveryTimeOffset(), 0.08f);
    EXPECT_EQ(read.RecoveryTiles(), 8);
    EXPECT_EQ(read.CoinsForConquerEnemyTile(), 2);
    EXPECT_FLOAT_EQ(read.TilesRatioToEnemiesAdTrigger(), 2.0f);
    EXPECT_FLOAT_EQ(read.LoadingSceneProgressPercent(), 0.75f);
    // Unlike the values above, these two come from Prices() and show that the given fields are
    // read alongside the defaults.
    EXPECT_EQ(read.PriceForSpyShelter(), GameResources(15, 5));
    EXPECT_EQ(read.PriceForImproveCastle(), GameResources(30, 15));
}

TEST(GameConfigJson, ValuesInTheFileReplaceTheDefaults) {
    json file = Prices();
    file["levelsCount"] = 12;
    file["firstLevelOfCycleNumber"] = 3;
    // Whole numbers are accepted where a float is expected: 1 and 2 are read as 1.0f and 2.0f.
    file["dragOffset"] = {{"x", 1}, {"y", 2}, {"z", 3.5}};
    file["plusMarkColor"] = {{"r", 0.5}, {"g", 0.25}, {"b", 0}, {"a", 1}};
    file["restoreCastleFarmerTime"] = 2.5;
    file["coinsForKillingUnit"] = 4;
    const GameConfig read = GameConfig::FromJson(file, "GameConfig.json");
    EXPECT_EQ(read.levelsCount, 12);
    EXPECT_EQ(read.firstLevelOfCycleNumber, 3);
    EXPECT_EQ(read.DragOffset(), Engine::Vector3(1.0f, 2.0f, 3.5f));
    EXPECT_EQ(read.PlusMarkColor(), Engine::Color(0.5f, 0.25f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(read.RestoreCastleFarmerTime(), 2.5f);
    EXPECT_EQ(read.CoinsForKillingUnit(), 4);
}

TEST(GameConfigJson, ErrorsNameTheFileAndTheField) {
    struct Case {
        const char* what;
        json file;
        const char* message;
    };
    // Adds the field or replaces it if present, always on a new copy of the prices, so a case has
    // no other defect that could be reported first.
    auto with = [](const char* key, json value) {
        json file = Prices();
        file[key] = std::move(value);
        return file;
    };
    auto without = [](const char* key) {
        json file = Prices();
        file.erase(key);
        return file;
    };
    json badPrice = Prices();
    badPrice["priceForTower"]["woods"] = "ten";
    json missingWoods = Prices();
    missingWoods["priceForFarm"].erase("woods");
    json negativePrice = Prices();
    negativePrice["priceForFarm"]["coins"] = -1;
    // The x and y axes are valid, so the error has to name z and not just the vector.
    json badAxis = with("dragOffset", {{"x", 0}, {"y", 0}, {"z", "far"}});
    // The y and z axes are absent too, yet the error must be about the unknown w.
    json extraAxis = with("dragOffset", {{"x", 0}, {"w", 1}});

    // 4294967296 is 2 to the power 32, which would become 0 if cut down to 32 bits, so it must be
    // refused before any narrowing. The start of 41 is one past the default 40 levels. With zero
    // levels the default start of 8 is out of range as well, but the error must name levelsCount.
    const Case cases[] = {
        {"not an object", json::array({1, 2}), "Cfg.json: /: expected an object, got an array"},
        {"missing price", without("priceForFarm"), "Cfg.json: /priceForFarm: missing"},
        {"missing price part", missingWoods, "Cfg.json: /priceForFarm/woods: missing"},
        {"text for an integer", badPrice,
         "Cfg.json: /priceForTower/woods: expected an integer, got a string"},
        {"negative price", negativePrice, "Cfg.json: /priceForFarm/coins: a price cannot be"},
        {"fraction for an integer", with("levelsCount", 4.5),
         "Cfg.json: /levelsCount: expected an integer, got a number with a fraction"},
        {"integer out of range", with("recoveryCoins", 4294967296LL),
         "Cfg.json: /recoveryCoins: out of the range of a 32-bit integer"},
        {"text for a float", with("adDuration", "long"),
         "Cfg.json: /adDuration: expected a number, got a string"},
        {"bad vector axis", badAxis, "Cfg.json: /dragOffset/z: expected a number"},
        {"unknown vector axis", extraAxis, "Cfg.json: /dragOffset/w: unknown field"},
        {"vector as array", with("markSize", json::array({1, 2, 3})),
         "Cfg.json: /markSize: expected an object, got an array"},
        {"misspelt field", with("coinsForConquerEmtpyTile", 1),
         "Cfg.json: /coinsForConquerEmtpyTile: unknown field"},
        {"cycle start past the end", with("firstLevelOfCycleNumber", 41),
         "Cfg.json: /firstLevelOfCycleNumber: must lie between 1 and levelsCount (40)"},
        {"no levels", with("levelsCount", 0), "Cfg.json: /levelsCount: must lie in 1..10000, is 0"},
    };
    for (const Case& c : cases) {
        try {
            GameConfig::FromJson(c.file, "Cfg.json");
            // Reached only if nothing was thrown. It records the failure without ending the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const GameConfigError& error) {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test and the table may hold just the beginning of a message.
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u)
                << c.what << ": " << error.what();
        }
    }
}

// Values that overflowed, went infinite or aborted the program: refused with the field named.
TEST(GameConfigJson, RefusesValuesThatWouldBreakAMatch) {
    struct Case {
        std::string text;
        const char* message;
    };
    // Works on text because a parsed object cannot hold the same key twice or a number like 1e400.
    // Position 1 is just after the opening brace, so the new field comes before the prices.
    auto with = [](const std::string& field) {
        std::string text = Prices().dump();
        return text.insert(1, field + ", ");
    };
    // Several values sit one step past a limit, such as 10001 and 1025. 1e39 fits a double but not
    // a float, so the configuration refuses it, while 1e400 exceeds a double and already fails in
    // the parser. The 60000 open brackets must be refused at a path inside dragOffset, not
    // followed all the way down.
    const Case cases[] = {
        {with(R"("coinsForConquerEmptyTile": 2147483647)"),
         "Cfg.json: /coinsForConquerEmptyTile: must lie in 0..10000, is 2147483647"},
        {with(R"("coinsForKillingUnit": -1)"),
         "Cfg.json: /coinsForKillingUnit: must lie in 0..10000, is -1"},
        {with(R"("woodsAdReward": 10001)"), "Cfg.json: /woodsAdReward: must lie in 0..10000"},
        {with(R"("recoveryTiles": 1025)"), "Cfg.json: /recoveryTiles: must lie in 0..1024"},
        {with(R"("adDuration": 1e39)"), "Cfg.json: /adDuration: out of the range of a float"},
        {with(R"("waitAfterLoad": -0.5)"), "Cfg.json: /waitAfterLoad: must lie in [0, 3600]"},
        {with(R"("loadingSceneProgressPercent": 2)"),
         "Cfg.json: /loadingSceneProgressPercent: must lie in [0, 1], is 2"},
        {with(R"("markSize": {"x": 1e39})"), "Cfg.json: /markSize/x: out of the range of a float"},
        {with(R"("adDuration": 1e400)"), "Cfg.json: not valid JSON: number overflow parsing"},
        {with(R"("levelsCount": 10001)"), "Cfg.json: /levelsCount: must lie in 1..10000"},
        {with(R"("dragOffset": )" + std::string(60000, '[')), "Cfg.json: /dragOffset/0/0/0"},
        {with(R"("adDuration": 1, "adDuration": 2)"), "Cfg.json: /adDuration: given twice"},
        {R"({"priceForFarm": {"coins": 10001, "woods": 0}})",
         "Cfg.json: /priceForFarm/coins: must be at most 10000, is 10001"},
        {R"({"priceForFarm": )", "Cfg.json: not valid JSON: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            GameConfig::FromText(c.text, "Cfg.json");
            ADD_FAILURE() << "accepted";
        } catch (const GameConfigError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
            // Keeps the message short even for the deeply nested case, whose full path would run
            // to 60000 levels.
            EXPECT_LT(std::string(error.what()).size(), 300u);
        }
    }
}

class GameConfigAssetTest : public ::testing::Test {
protected:
    // The root is set through a static call and outlasts the test, so it is set back here even
    // when an assertion ended the body early.
    void TearDown() override { Engine::Resources::SetRoot({}); }
};

TEST_F(GameConfigAssetTest, ShippedConfigurationLoadsWithRealPrices) {
    const auto config = GameConfig::Load();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->levelsCount, 40);
    EXPECT_EQ(config->firstLevelOfCycleNumber, 8);
    // Castle is left out because its price is zero. Coins and woods are added together since one
    // of them may be zero, as the farm's woods are.
    for (BuildingType type : {BuildingType::Farm, BuildingType::SpyShelter, BuildingType::Tower}) {
        const GameResources price = config->PriceForBuilding(type);
        EXPECT_GT(price.coins + price.woods, 0) << static_cast<int>(type);
    }
    EXPECT_GT(config->priceForImproveCastle.coins, 0);
    // A first farm must come from conquest alone, at one coin per tile.
    EXPECT_EQ(config->priceForFarm.woods, 0);
    // At one coin per tile, a limit of 15 coins means a first farm takes at most 15 conquered
    // tiles.
    EXPECT_LE(config->priceForFarm.coins, 15);
    EXPECT_GT(config->cameraBaseSize, 0.0f);
}

TEST_F(GameConfigAssetTest, BrokenFileIsLoggedAndGivesNoConfiguration) {
    Engine::ScratchAssets assets;
    // The file is valid JSON with text where a number belongs, so the failure comes from checking
    // the field and not from parsing.
    assets.Write("GameConfig.json", R"({"priceForFarm": {"coins": "ten", "woods": 0}})");

    // Must exist before Load runs, because the error is logged during that call.
    Engine::LogCapture log;
    EXPECT_EQ(GameConfig::Load(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "GameConfig.json: /priceForFarm/coins: expected an integer"));
    // The name is passed without an extension, yet the logged error must mention Missing.json. An
    // absent file ends the same way as a broken one: null and a log entry, with no exception
    // reaching the caller.
    EXPECT_EQ(GameConfig::Load("Missing"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Missing.json"));
}

}  // namespace
