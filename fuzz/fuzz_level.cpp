// libFuzzer target: a level file's text through the level loader.
#include "fuzz/FuzzCheck.h"
#include "game/Content/LevelLoader.h"

// A refusal only has to carry a well-formed error; an accepted level must meet every condition
// below.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto result = Content::LevelLoader::ParseText(Fuzz::Text(data, size), "Level 1.json");
    if (!result) {
        Fuzz::RequireCleanError(result.error(), "Level 1.json: ");
        return 0;
    }
    // What the builder trusts once the loader accepted a level.
    const Content::LevelFile& level = result.value();
    // Comes before the cell count so that the product there is at most 32 * 32 = 1024 and cannot
    // overflow.
    Fuzz::Require(level.columns >= 1 && level.columns <= 32 && level.rows >= 1 && level.rows <= 32,
                  "board size out of bounds");
    Fuzz::Require(level.cells.size() == static_cast<std::size_t>(level.columns * level.rows),
                  "cells do not fill the board");
    // NaN fails too, since both comparisons are false for it.
    Fuzz::Require(level.cameraSize > 0.0f && level.cameraSize <= 100.0f, "camera size");
    // Contents and unit homes must each stand on a real tile, not merely inside the board's
    // bounds.
    for (const auto& c : level.contents)
        Fuzz::Require(level.IsTile(c.column, c.row), "content off the board or on a hole");
    for (const auto& u : level.units)
        Fuzz::Require(level.IsTile(u.homeColumn, u.homeRow), "unit home off the board");
    return 0;
}
