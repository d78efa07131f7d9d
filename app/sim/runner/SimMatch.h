#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/autopilot/Autopilot.h"
#include "app/sim/autopilot/PopoverPresser.h"
#include "app/sim/runner/PlayerSummary.h"

namespace Sim {

struct SimOptions {
    int level = 1;  // 1-based
    int seed = 1;
    double maxSeconds = 900.0;  // game time
    AutopilotMode autopilot = AutopilotMode::None;
    double boardSeconds = 0.0;  // 0: no boards
    std::string traceFile;
    std::string dataDir;  // empty: a temporary prefs folder
    bool jsonOnly = false;
    bool checkInvariants = false;  // after every fixed step; a break stops the match
    bool ads = true;               // the ads service and its stand-in network in the match
    bool offline = false;          // the device has no internet: self-promotion ads only
    // When the human falls: Accept presses the lost popover's watch-an-ad button once (a
    // watched rewarded ad brings the human back and the match goes on); Decline gives up.
    SecondChance secondChance = SecondChance::Decline;
    // 0: one match that ends with the level. N: N levels in a row, through the win and lost
    // popovers as a player goes (a level that runs out of time is restarted from the pause
    // popover), one report per level and one with the totals.
    int levels = 0;
    bool takeOffers = false;   // press the rewarded offers on the HUD when they show
    bool checkLevels = false;  // check the level files instead of playing
};

// Reads the command line into `options`. Returns an exit code when the program should stop
// at once: 0 after --help, 2 with the error and the usage on `err` for bad arguments.
std::optional<int> ParseOptions(int argc, const char* const* argv, SimOptions& options,
                                std::ostream& out, std::ostream& err);

struct SimResult {
    int level = 0;
    int seed = 0;
    std::string result;  // "win", "loss" or "timeout"
    double gameSeconds = 0.0;
    double realSeconds = 0.0;
    double wallSeconds = 0.0;
    long long frames = 0;
    std::vector<PlayerSummary> players;  // those in the match at the start, by player value
    std::string invariantBreak;          // with checkInvariants: the first break, if any
    // What the game asked of the stand-in network, and the self-promotion ads closed.
    bool ads = false;
    int adRequests = 0;
    int adShows = 0;
    int selfPromotionsClosed = 0;
    // "none", "watched" (the human came back) or "refused" (no ad, or closed early).
    std::string secondChance = "none";
    std::string decidedBy;  // a loss: who took the human's castle, and with what ("Red warrior")
};

// Plays one match of "Main Scene" on a virtual clock at 60 frames per second until it ends or
// `maxSeconds` of game time have passed. Boards go to `out` (unless jsonOnly), the trace to
// `traceFile`. Without a result the match could not start, and `err` says why.
std::optional<SimResult> RunMatch(const SimOptions& options, std::ostream& out, std::ostream& err);

// The one-line JSON report of a match.
std::string ResultJson(const SimResult& result);

// Plays options.levels levels in a row (see SimOptions::levels); the reports go to `out`.
// Returns the exit code.
int RunLevels(const SimOptions& options, std::ostream& out, std::ostream& err);

// The whole program: options, match, report. Returns the exit code.
int SimMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace Sim
