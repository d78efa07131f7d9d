/*
 * Numbers the sounds of the game. Each value is an index into the name table used by
 * AudioExtensions::ToName, so the two must change together.
 */
#pragma once

#include <cstdint>

namespace Audio {

enum class AudioName : std::int32_t {
    BuildingDestroyed = 0,
    ButtonClose = 1,
    ButtonRegular = 2,
    ButtonSpeedupClick = 3,
    CastleDestroyed = 4,
    CoinCollect = 5,
    FarmDeploy = 6,
    FarmerKilled = 7,
    GuardKilled = 8,
    LevelLose = 9,
    LevelVictory = 10,
    MusicGameplayLoop = 11,
    PauseWindowOpen = 12,
    SecondChanceOpen = 13,
    TowerDeploy = 14,
    WoodCollect = 15,
    WoodDelivered = 16,
    CellRotationDestroyedCastle = 17
};

}  // namespace Audio
