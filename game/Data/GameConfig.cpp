#include "game/Data/GameConfig.h"

#include <fmt/format.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/base/Debug.h"
#include "engine/platform/Resources.h"

namespace Data {
namespace {

using nlohmann::json;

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
    Reader(std::string_view fileName, const json& object, std::string path)
        : _fileName(fileName), _object(object), _path(std::move(path)) {
        if (!_object.is_object())
            Fail(_path.empty() ? "/" : _path,
                 "expected an object, got " + std::string(KindOf(_object)));
    }

    [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
        throw GameConfigError(fmt::format("{}: {}: {}", _fileName, path, what));
    }

    std::string PathOf(std::string_view key) const { return _path + "/" + std::string(key); }

    // The value under key, or null when absent (then the default stays).
    const json* Find(std::string_view key, bool required) {
        _known.insert(std::string(key));
        auto it = _object.find(key);
        if (it == _object.end()) {
            if (required) Fail(PathOf(key), "missing; the file must give it");
            return nullptr;
        }
        return &*it;
    }

    void Int(std::string_view key, std::int32_t& out, bool required = false) {
        if (const json* v = Find(key, required)) out = ToInt(*v, PathOf(key));
    }
    void Float(std::string_view key, float& out) {
        if (const json* v = Find(key, false)) out = ToFloat(*v, PathOf(key));
    }
    void Vector(std::string_view key, Engine::Vector3& out) {
        const json* v = Find(key, false);
        if (!v) return;
        Reader r(_fileName, *v, PathOf(key));
        r.Float("x", out.x);
        r.Float("y", out.y);
        r.Float("z", out.z);
        r.RejectUnknown();
    }
    void Colour(std::string_view key, Engine::Color& out) {
        const json* v = Find(key, false);
        if (!v) return;
        Reader r(_fileName, *v, PathOf(key));
        r.Float("r", out.r);
        r.Float("g", out.g);
        r.Float("b", out.b);
        r.Float("a", out.a);
        r.RejectUnknown();
    }
    void Resources(std::string_view key, GameResources& out) {
        const json* v = Find(key, true);
        Reader r(_fileName, *v, PathOf(key));
        r.Int("coins", out.coins, true);
        r.Int("woods", out.woods, true);
        r.RejectUnknown();
        if (out.coins < 0) r.Fail(r.PathOf("coins"), "a price cannot be negative");
        if (out.woods < 0) r.Fail(r.PathOf("woods"), "a price cannot be negative");
    }

    // A misspelt field would otherwise leave its default in place without a word.
    void RejectUnknown() const {
        for (auto it = _object.begin(); it != _object.end(); ++it)
            if (!_known.contains(it.key())) Fail(PathOf(it.key()), "unknown field");
    }

private:
    std::int32_t ToInt(const json& v, const std::string& path) const {
        if (v.is_number_integer()) {
            if (v.is_number_unsigned()) {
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
    float ToFloat(const json& v, const std::string& path) const {
        if (!v.is_number()) Fail(path, std::string("expected a number, got ") + KindOf(v));
        const double d = v.get<double>();
        if (d > std::numeric_limits<float>::max() || d < -std::numeric_limits<float>::max())
            Fail(path, "out of the range of a float");
        return static_cast<float>(d);
    }

    std::string_view _fileName;
    const json& _object;
    std::string _path;
    std::set<std::string, std::less<>> _known;
};

}  // namespace

std::int32_t GameConfig::GetLevelNumberForIndex(std::int32_t index) const {
    std::int32_t number = index + 1;
    if (number > levelsCount) {
        const std::int32_t cycleLength = levelsCount - firstLevelOfCycleNumber + 1;
        number = firstLevelOfCycleNumber + (number - firstLevelOfCycleNumber) % cycleLength;
    }
    return number;
}

LevelTemplate GameConfig::GetLevelForIndex(std::int32_t index) const {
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
        default:
            return GameResources(0, 0);
    }
}

void GameConfig::SaveCameraSettings(const Engine::Vector3& position, float size,
                                    const Engine::Vector3& planeSize) {
    cameraBasePosition = position;
    cameraBaseSize = size;
    planeBaseSizeX = planeSize.x;
    planeBaseSizeZ = planeSize.z;
}

GameConfig GameConfig::FromJson(const nlohmann::json& json, std::string_view fileName) {
    GameConfig c;
    Reader r(fileName, json, "");
    r.Int("levelsCount", c.levelsCount);
    r.Int("firstLevelOfCycleNumber", c.firstLevelOfCycleNumber);
    r.Float("changingCameraSizeStep", c.changingCameraSizeStep);
    r.Vector("cameraBasePosition", c.cameraBasePosition);
    r.Float("cameraBaseSize", c.cameraBaseSize);
    r.Float("planeBaseSizeX", c.planeBaseSizeX);
    r.Float("planeBaseSizeZ", c.planeBaseSizeZ);
    r.Vector("dragOffset", c.dragOffset);
    r.Vector("buildingsMarkOffset", c.buildingsMarkOffset);
    r.Vector("buildingsMarkScale", c.buildingsMarkScale);
    r.Colour("minusMarkColor", c.minusMarkColor);
    r.Colour("plusMarkColor", c.plusMarkColor);
    r.Vector("markSize", c.markSize);
    r.Vector("minusMarkOffset", c.minusMarkOffset);
    r.Vector("plusMarkOffset", c.plusMarkOffset);
    r.Vector("buttonsOffset", c.buttonsOffset);
    r.Float("buttonsSize", c.buttonsSize);
    r.Float("restoreCastleFarmerTime", c.restoreCastleFarmerTime);
    r.Int("maxNumberOfWoodsForFarmer", c.maxNumberOfWoodsForFarmer);
    r.Int("coinsForConquerEmptyTile", c.coinsForConquerEmptyTile);
    r.Int("coinsForConquerEnemyTile", c.coinsForConquerEnemyTile);
    r.Int("coinsForKillingUnit", c.coinsForKillingUnit);
    r.Int("coinsForDestroyingBuilding", c.coinsForDestroyingBuilding);
    r.Resources("priceForFarm", c.priceForFarm);
    r.Resources("priceForTower", c.priceForTower);
    r.Resources("priceForSpyShelter", c.priceForSpyShelter);
    r.Resources("priceForImproveCastle", c.priceForImproveCastle);
    r.Int("recoveryCoins", c.recoveryCoins);
    r.Int("recoveryWoods", c.recoveryWoods);
    r.Int("recoveryTiles", c.recoveryTiles);
    r.Float("recoveryTimeOffset", c.recoveryTimeOffset);
    r.Int("coinsAdReward", c.coinsAdReward);
    r.Int("woodsAdReward", c.woodsAdReward);
    r.Float("initCoinsRewardDelay", c.initCoinsRewardDelay);
    r.Float("adDuration", c.adDuration);
    r.Float("rewardAdCooldown", c.rewardAdCooldown);
    r.Float("tilesRatioToEnemiesAdTrigger", c.tilesRatioToEnemiesAdTrigger);
    r.Float("waitAfterLoad", c.waitAfterLoad);
    r.Float("hideSplashDelay", c.hideSplashDelay);
    r.Float("loadingSceneProgressPercent", c.loadingSceneProgressPercent);
    r.RejectUnknown();

    // The level cycle needs a level to start from inside the sequence.
    if (c.levelsCount < 1) r.Fail("/levelsCount", "must be at least 1");
    if (c.firstLevelOfCycleNumber < 1 || c.firstLevelOfCycleNumber > c.levelsCount)
        r.Fail("/firstLevelOfCycleNumber",
               fmt::format("must lie between 1 and levelsCount ({})", c.levelsCount));
    if (c.maxNumberOfWoodsForFarmer < 0) r.Fail("/maxNumberOfWoodsForFarmer", "cannot be negative");
    return c;
}

std::shared_ptr<const GameConfig> GameConfig::Load(std::string_view name) {
    const std::string fileName = std::string(name) + ".json";
    auto parsed = Engine::Resources::LoadJson(name);
    if (!parsed) {
        Engine::Debug::LogError(fmt::format("{}: could not be loaded", fileName));
        return nullptr;
    }
    try {
        return std::make_shared<const GameConfig>(FromJson(*parsed, fileName));
    } catch (const GameConfigError& error) {
        Engine::Debug::LogError(error.what());
        return nullptr;
    }
}

}  // namespace Data
