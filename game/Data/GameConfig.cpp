/*
 * Loads the game's tuning from JSON, checks it, and answers questions about levels and prices.
 * Load calls Read, and Read and FromText parse their input and pass the document to FromJson,
 * which takes the fields through a Reader. The Reader remembers the keys it was asked for, so its
 * check for unknown fields has to follow the last read. Inside FromJson errors are GameConfigError
 * exceptions; Read turns them into a failed Result and Load into a logged error and a null
 * pointer, while FromText lets them through.
 */
#include "game/Data/GameConfig.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/base/Debug.h"
#include "engine/platform/JsonText.h"
#include "game/Content/JsonReader.h"

namespace Data {
namespace {

using nlohmann::json;

// Words for the "expected ..., got ..." messages. The fraction case is separate so that 2.5 in an
// integer field gets a message that tells the reason; signed and unsigned integers fall to the
// default.
const char* KindOf(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        case json::value_t::number_float:
            return "a number with a fraction";
        default:
            return "a number";
    }
}

// Reads the fields of one JSON object, naming the file and the JSON path of whatever is wrong.
class Reader {
public:
    // The Reader keeps a reference to the object and a view of the file name, so both must outlive
    // it. Anything but an object is refused at once, since the later lookups and the walk over the
    // keys rely on one. The root has an empty path and is shown as "/".
    Reader(std::string_view fileName, const json& object, std::string path)
        : _fileName(fileName), _object(object), _path(std::move(path)) {
        if (!_object.is_object())
            Fail(_path.empty() ? "/" : _path,
                 "expected an object, got " + std::string(KindOf(_object)));
    }

    // Callers count on this not returning: ToInt ends with a call to it, and Resources uses the
    // pointer of a required field without a null test.
    [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
        throw GameConfigError(fmt::format("{}: {}: {}", _fileName, path, what));
    }

    // Nested readers are given this as their own path, so an error deep in a vector or a price
    // still shows the full way from the root.
    std::string PathOf(std::string_view key) const {
        return _path + "/" + Engine::JsonText::Key(key);
    }

    // The value under key, or null when absent (then the default stays).
    const json* Find(std::string_view key, bool required) {
        // Recorded before the lookup, so asking for a key is what makes it known. A field that is
        // never asked for is refused by RejectUnknown.
        _known.insert(std::string(key));
        auto it = _object.find(key);
        if (it == _object.end()) {
            if (required) Fail(PathOf(key), "missing; the file must give it");
            return nullptr;
        }
        return &*it;
    }

    void Int(std::string_view key, std::int32_t& out, std::int32_t min, std::int32_t max,
             bool required = false) {
        const json* v = Find(key, required);
        if (!v) return;
        // The conversion comes first, so the range test below works on a true 32-bit value. `out`
        // is written only after both pass.
        const std::int32_t value = ToInt(*v, PathOf(key));
        if (value < min || value > max)
            Fail(PathOf(key), fmt::format("must lie in {}..{}, is {}", min, max, value));
        out = value;
    }
    void Float(std::string_view key, float& out, float min, float max) {
        const json* v = Find(key, false);
        if (!v) return;
        const float value = ToFloat(*v, PathOf(key));
        if (value < min || value > max)
            Fail(PathOf(key), fmt::format("must lie in [{}, {}], is {}", min, max, value));
        out = value;
    }
    void Vector(std::string_view key, Engine::Vector3& out, float min, float max) {
        const json* v = Find(key, false);
        if (!v) return;
        // The components are optional one by one: {"x": 1} changes x and keeps the defaults of y
        // and z. The nested Reader has its own set of known keys, so it needs its own
        // RejectUnknown.
        Reader r(_fileName, *v, PathOf(key));
        r.Float("x", out.x, min, max);
        r.Float("y", out.y, min, max);
        r.Float("z", out.z, min, max);
        r.RejectUnknown();
    }
    void Colour(std::string_view key, Engine::Color& out) {
        const json* v = Find(key, false);
        if (!v) return;
        Reader r(_fileName, *v, PathOf(key));
        // Channels run from 0 to 1, so a value on the 0 to 255 scale such as 200 is refused. A
        // colour without "a" keeps its default alpha.
        r.Float("r", out.r, 0.0f, 1.0f);
        r.Float("g", out.g, 0.0f, 1.0f);
        r.Float("b", out.b, 0.0f, 1.0f);
        r.Float("a", out.a, 0.0f, 1.0f);
        r.RejectUnknown();
    }
    void Resources(std::string_view key, GameResources& out, std::int32_t max) {
        // Prices have no fallback: the field and both of its parts must be in the file, even when
        // an amount is 0. Find throws when one is missing, so the pointers below are not null.
        const json* v = Find(key, true);
        Reader r(_fileName, *v, PathOf(key));
        // Pairs each key with a pointer to its member, so both amounts go through the same checks.
        // The member is written before the range tests, which does no lasting harm because a
        // failure abandons the whole config.
        for (auto [part, value] :
             {std::pair{"coins", &out.coins}, std::pair{"woods", &out.woods}}) {
            const json* amount = r.Find(part, true);
            *value = r.ToInt(*amount, r.PathOf(part));
            if (*value < 0) r.Fail(r.PathOf(part), "a price cannot be negative");
            if (*value > max)
                r.Fail(r.PathOf(part), fmt::format("must be at most {}, is {}", max, *value));
        }
        r.RejectUnknown();
    }

    // A misspelt field would otherwise leave its default in place without a word.
    void RejectUnknown() const {
        // Call this after the last read: a valid field that had not been asked for yet would be
        // reported as unknown.
        for (auto it = _object.begin(); it != _object.end(); ++it)
            if (!_known.contains(it.key())) Fail(PathOf(it.key()), "unknown field");
    }

    std::int32_t ToInt(const json& v, const std::string& path) const {
        // This test is true for unsigned numbers too, so they are sorted out inside it. A number
        // written as 5.0 is stored as floating point and is refused, even though it is whole.
        if (v.is_number_integer()) {
            if (v.is_number_unsigned()) {
                // Compared as unsigned 64-bit because a value above the signed 64-bit maximum
                // would turn negative in the branch below and could slip past its upper limit.
                const auto u = v.get<std::uint64_t>();
                if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                    Fail(path, "out of the range of a 32-bit integer");
                return static_cast<std::int32_t>(u);
            }
            const auto i = v.get<std::int64_t>();
            if (i < std::numeric_limits<std::int32_t>::min() ||
                i > std::numeric_limits<std::int32_t>::max())
                Fail(path, "out of the range of a 32-bit integer");
            return static_cast<std::int32_t>(i);
        }
        Fail(path, std::string("expected an integer, got ") + KindOf(v));
    }

private:
    float ToFloat(const json& v, const std::string& path) const {
        // Integers are welcome here: 3 and 3.0 give the same float.
        if (!v.is_number()) Fail(path, std::string("expected a number, got ") + KindOf(v));
        const double d = v.get<double>();
        // Checked while still a double, because converting a value beyond float's range, such as
        // 1e39, is undefined behaviour.
        if (d > std::numeric_limits<float>::max() || d < -std::numeric_limits<float>::max())
            Fail(path, "out of the range of a float");
        return static_cast<float>(d);
    }

    // A view, not a copy: the text belongs to whoever called FromJson.
    std::string_view _fileName;
    const json& _object;
    std::string _path;
    // Grows with each Find, whether or not the key was present.
    std::set<std::string, std::less<>> _known;
};

// The bounds of the tuning, chosen far from what breaks: a coin or wood amount (reward or
// price) up to 10 000 needs over 200 000 payments before a 32-bit total overflows; a wait or a
// duration up to an hour; a distance or a size up to 1 000 world units (a board is at most 32).
constexpr std::int32_t kMaxAmount = 10000;
constexpr std::int32_t kMaxLevels = 10000;
// 1024, the number of tiles on a full board of the largest size.
constexpr std::int32_t kMaxTiles = 32 * 32;
constexpr float kMaxSeconds = 3600.0f;
constexpr float kMaxDistance = 1000.0f;
constexpr float kMaxRatio = 1000.0f;

}  // namespace

// Maps a running index from 0 to a level number from 1. The levels play once in order, then those
// from firstLevelOfCycleNumber to levelsCount repeat.
std::int32_t GameConfig::GetLevelNumberForIndex(std::int32_t index) const {
    // Whatever the prefs hold: a negative index starts at level 1 and a huge one stays in the
    // cycle, counted in 64 bits so that index + 1 cannot overflow.
    const std::int64_t number = std::max<std::int64_t>(index, 0) + 1;
    if (number <= levelsCount) return static_cast<std::int32_t>(number);
    // At least 1 as long as the first cycle level does not exceed levelsCount, which FromJson
    // enforces; a length of 0 would make the remainder below a division by zero.
    const std::int64_t cycleLength = levelsCount - firstLevelOfCycleNumber + 1;
    // With 10 levels and a cycle from level 3, the length is 8. Index 10 is number 11 and gives 3
    // + 8 % 8 = 3; index 17 is number 18 and gives 3 + 15 % 8 = 10; index 18 starts again at 3.
    return static_cast<std::int32_t>(firstLevelOfCycleNumber +
                                     (number - firstLevelOfCycleNumber) % cycleLength);
}

LevelTemplate GameConfig::GetLevelForIndex(std::int32_t index) const {
    // The asset name has a space and no leading zeros: index 0 loads "Level 1".
    return LoadLevelTemplate("Level " + std::to_string(GetLevelNumberForIndex(index)));
}

GameResources GameConfig::PriceForBuilding(Gameplay::Buildings::BuildingType building) const {
    using Gameplay::Buildings::BuildingType;
    switch (building) {
        case BuildingType::Farm:
            return priceForFarm;
        case BuildingType::SpyShelter:
            return priceForSpyShelter;
        case BuildingType::Tower:
            return priceForTower;
        // Other building types cost nothing here. The castle improvement has its own price field,
        // which this method does not return.
        default:
            return GameResources(0, 0);
    }
}

// Changes this object in memory only; nothing is written to the JSON file. The height of the
// plane, planeSize.y, is dropped.
void GameConfig::SaveCameraSettings(const Engine::Vector3& position, float size,
                                    const Engine::Vector3& planeSize) {
    cameraBasePosition = position;
    cameraBaseSize = size;
    planeBaseSizeX = planeSize.x;
    planeBaseSizeZ = planeSize.z;
}

GameConfig GameConfig::FromJson(const nlohmann::json& json, std::string_view fileName) {
    GameConfig c;
    // The empty path marks the root of the document.
    Reader r(fileName, json, "");
    // Each call names the field, the member it fills and its limits. A field left out keeps the
    // member's default, so those defaults are not tested against the limits here.
    r.Int("levelsCount", c.levelsCount, 1, kMaxLevels);
    r.Int("firstLevelOfCycleNumber", c.firstLevelOfCycleNumber, 1, kMaxLevels);
    r.Float("changingCameraSizeStep", c.changingCameraSizeStep, 0.0f, kMaxDistance);
    r.Vector("cameraBasePosition", c.cameraBasePosition, -kMaxDistance, kMaxDistance);
    r.Float("cameraBaseSize", c.cameraBaseSize, 0.0f, kMaxDistance);
    r.Float("planeBaseSizeX", c.planeBaseSizeX, 0.0f, kMaxDistance);
    r.Float("planeBaseSizeZ", c.planeBaseSizeZ, 0.0f, kMaxDistance);
    r.Vector("dragOffset", c.dragOffset, -kMaxDistance, kMaxDistance);
    r.Vector("buildingsMarkOffset", c.buildingsMarkOffset, -kMaxDistance, kMaxDistance);
    r.Vector("buildingsMarkScale", c.buildingsMarkScale, 0.0f, kMaxDistance);
    r.Colour("minusMarkColor", c.minusMarkColor);
    r.Colour("plusMarkColor", c.plusMarkColor);
    r.Vector("markSize", c.markSize, 0.0f, kMaxDistance);
    r.Vector("minusMarkOffset", c.minusMarkOffset, -kMaxDistance, kMaxDistance);
    r.Vector("plusMarkOffset", c.plusMarkOffset, -kMaxDistance, kMaxDistance);
    r.Vector("buttonsOffset", c.buttonsOffset, -kMaxDistance, kMaxDistance);
    r.Float("buttonsSize", c.buttonsSize, 0.0f, kMaxDistance);
    r.Float("restoreCastleFarmerTime", c.restoreCastleFarmerTime, 0.0f, kMaxSeconds);
    r.Int("maxNumberOfWoodsForFarmer", c.maxNumberOfWoodsForFarmer, 0, kMaxAmount);
    r.Int("coinsForConquerEmptyTile", c.coinsForConquerEmptyTile, 0, kMaxAmount);
    r.Int("coinsForConquerEnemyTile", c.coinsForConquerEnemyTile, 0, kMaxAmount);
    r.Int("coinsForKillingUnit", c.coinsForKillingUnit, 0, kMaxAmount);
    r.Int("coinsForDestroyingBuilding", c.coinsForDestroyingBuilding, 0, kMaxAmount);
    // These four prices are the only fields the file has to give.
    r.Resources("priceForFarm", c.priceForFarm, kMaxAmount);
    r.Resources("priceForTower", c.priceForTower, kMaxAmount);
    r.Resources("priceForSpyShelter", c.priceForSpyShelter, kMaxAmount);
    r.Resources("priceForImproveCastle", c.priceForImproveCastle, kMaxAmount);
    r.Int("recoveryCoins", c.recoveryCoins, 0, kMaxAmount);
    r.Int("recoveryWoods", c.recoveryWoods, 0, kMaxAmount);
    r.Int("recoveryTiles", c.recoveryTiles, 0, kMaxTiles);
    r.Float("recoveryTimeOffset", c.recoveryTimeOffset, 0.0f, kMaxSeconds);
    r.Int("coinsAdReward", c.coinsAdReward, 0, kMaxAmount);
    r.Int("woodsAdReward", c.woodsAdReward, 0, kMaxAmount);
    r.Float("initCoinsRewardDelay", c.initCoinsRewardDelay, 0.0f, kMaxSeconds);
    r.Float("adDuration", c.adDuration, 0.0f, kMaxSeconds);
    r.Float("rewardAdCooldown", c.rewardAdCooldown, 0.0f, kMaxSeconds);
    r.Float("tilesRatioToEnemiesAdTrigger", c.tilesRatioToEnemiesAdTrigger, 0.0f, kMaxRatio);
    r.Float("waitAfterLoad", c.waitAfterLoad, 0.0f, kMaxSeconds);
    r.Float("hideSplashDelay", c.hideSplashDelay, 0.0f, kMaxSeconds);
    // A fraction from 0 to 1 in spite of the name: half is 0.5, not 50.
    r.Float("loadingSceneProgressPercent", c.loadingSceneProgressPercent, 0.0f, 1.0f);
    // Runs once all the fields have been asked for. The cross-check below also has to wait, since
    // either of its two numbers may come from the file or from a default.
    r.RejectUnknown();

    // The level cycle needs a level to start from inside the sequence.
    if (c.firstLevelOfCycleNumber > c.levelsCount)
        r.Fail("/firstLevelOfCycleNumber",
               fmt::format("must lie between 1 and levelsCount ({})", c.levelsCount));
    return c;
}

GameConfig GameConfig::FromText(std::string_view text, std::string_view fileName) {
    auto json = Content::JsonReader::ParseText(text, fileName);
    // Unlike Read, this reports failure by throwing, for syntax errors as well as for bad fields.
    if (!json) throw GameConfigError(json.error());
    return FromJson(json.value(), fileName);
}

Content::Result<std::shared_ptr<const GameConfig>> GameConfig::Read(std::string_view name) {
    using Loaded = Content::Result<std::shared_ptr<const GameConfig>>;
    const std::string fileName = std::string(name) + ".json";
    auto json = Content::JsonReader::ParseAsset(name, fileName);
    if (!json) return Loaded::Fail(json.error());
    try {
        // The config is shared as const, so holders of the pointer cannot change it through
        // SaveCameraSettings.
        return Loaded::Ok(std::make_shared<const GameConfig>(FromJson(json.value(), fileName)));
    } catch (const GameConfigError& error) {
        // Only GameConfigError becomes a failed Result; any other exception leaves Read.
        return Loaded::Fail(error.what());
    }
}

std::shared_ptr<const GameConfig> GameConfig::Load(std::string_view name) {
    auto result = Read(name);
    if (!result) {
        Engine::Debug::LogError(result.error());
        // There is no fallback to defaults, so callers must test the pointer before using it.
        return nullptr;
    }
    return result.value();
}

}  // namespace Data
