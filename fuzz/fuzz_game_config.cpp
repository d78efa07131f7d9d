// libFuzzer target: GameConfig.json's text through the configuration loader.
#include <cmath>

#include "fuzz/FuzzCheck.h"
#include "game/Data/GameConfig.h"

// Text must either give a configuration that keeps the promises below or be refused with a
// GameConfigError. Any other exception leaves this function and counts as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const Data::GameConfig config =
            Data::GameConfig::FromText(Fuzz::Text(data, size), "GameConfig.json");
        // This also proves that there is at least one level.
        Fuzz::Require(config.firstLevelOfCycleNumber >= 1 &&
                          config.firstLevelOfCycleNumber <= config.levelsCount,
                      "level cycle out of bounds");
        // Every stored level index maps onto a level of the configuration.
        for (std::int32_t index : {-2147483647 - 1, -1, 0, 1, 39, 40, 2147483647}) {
            // The indices include both ends of the 32-bit range, where negating or adding one
            // would overflow.
            const std::int32_t number = config.GetLevelNumberForIndex(index);
            Fuzz::Require(number >= 1 && number <= config.levelsCount, "level number");
        }
        Fuzz::Require(config.priceForFarm.coins >= 0 && config.priceForTower.woods >= 0,
                      "negative price");
        // Catches infinities as well as NaN.
        Fuzz::Require(std::isfinite(config.adDuration) && std::isfinite(config.markSize.x),
                      "non-finite tuning");
    } catch (const Data::GameConfigError& error) {
        Fuzz::RequireCleanError(error.what(), "GameConfig.json: ");
    }
    return 0;
}
