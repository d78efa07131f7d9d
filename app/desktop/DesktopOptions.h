#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "app/sim/autopilot/Autopilot.h"

namespace Desktop {

struct DesktopOptions {
    // 1-based; 0 keeps the stored CurrentLevel.
    int level = 0;
    std::optional<int> seed;
    int width = 540;
    int height = 960;
    std::string dataDir;
    Sim::AutopilotMode autopilot = Sim::AutopilotMode::None;
    // "main" (the game), "demo" (every model on one board) or "ui-demo" (every widget).
    std::string scene = "main";
    bool noFxaa = false;
    std::string screenshot;
    int frames = 120;
    int benchFrames = 0;
    // Above 0: the game plays this long in real time, then exits.
    double seconds = 0.0;
    bool ads = true;
    bool offline = false;  // the device has no internet connection: self-promotion ads only
    // JSON Lines of the match events, as the sim writes them.
    std::string traceFile;
    // Print where the HUD's buttons and the tiles are once the level can be played.
    bool printLayout = false;
    bool verbose = false;
    // The debug panel open from the start (F1 or the backquote key opens and closes it).
    bool debugPanel = false;
    // Opens a popover over the level once it can be played: "win", "lost", "defeat" or "pause"
    // (for screenshots and the frame benchmark).
    std::string popover;
};

// Parses the command line. Returns an exit code when the program should stop at once (0 after
// --help, 2 after a usage message for bad arguments), nothing to go on.
std::optional<int> ParseOptions(int argc, const char* const* argv, DesktopOptions& options,
                                std::ostream& out, std::ostream& err);

}  // namespace Desktop
