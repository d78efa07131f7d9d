#include "app/sim/runner/SimMatch.h"

#include <fmt/format.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <system_error>

#include "app/sim/autopilot/AdViewer.h"
#include "app/sim/runner/BoardText.h"
#include "app/sim/runner/LevelCheck.h"
#include "app/sim/runner/Names.h"
#include "app/sim/runner/Outcome.h"
#include "app/sim/runner/TraceLine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Random.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "game/Content/MainScene.h"
#include "game/Data/Constants.h"
#include "game/GameGUI/GUIController.h"
#include "game/GameGUI/Popovers/GUILostPopover.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/Controllers/MatchEvent.h"
#include "game/Gameplay/Controllers/MatchInvariants.h"
#include "sdk/Mediation/MediationSdk.h"

namespace Sim {

namespace {

namespace fs = std::filesystem;
using Gameplay::Controllers::GameController;
using Gameplay::Controllers::MatchEvent;
using Gameplay::Controllers::MatchEventKind;
using Gameplay::Model::Player;

// The prefs folder of one run: the given one, or a temporary one removed afterwards, so a
// player's progress is never touched.
class PrefsFolder {
public:
    explicit PrefsFolder(const std::string& dataDir) {
        if (!dataDir.empty()) {
            _path = dataDir;
            return;
        }
        std::string pattern = (fs::temp_directory_path() / "tilekeep-sim-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            _path = pattern;
            _temporary = true;
        }
    }
    ~PrefsFolder() {
        if (!_temporary) return;
        Engine::Prefs::SetDataFolder(_path / "released");
        std::error_code ignored;
        fs::remove_all(_path, ignored);
    }
    PrefsFolder(const PrefsFolder&) = delete;
    PrefsFolder& operator=(const PrefsFolder&) = delete;

    const fs::path& path() const { return _path; }

private:
    fs::path _path;
    bool _temporary = false;
};

// Leaves nothing of a match behind, so that the next one in the same process starts alike.
void ResetEngine() {
    Engine::SceneManager::UnloadAll();
    Engine::ObjectRegistry::Instance().DestroyAll();
    Engine::Physics::ResetAll();
}

// A whole number that fits an int, all of `text`.
std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// A finite number above 0, all of `text`: "nan" and "inf" read as numbers but are no time.
std::optional<double> PositiveSeconds(const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value) || value <= 0.0)
        return std::nullopt;
    return value;
}

// The numbers are read here rather than by CLI11, whose messages quote the limits of the type
// ("not in range 0.000000 to 1797693134862315708...") instead of what is expected.
void ReadNumbers(const std::string& level, const std::string& seed, const std::string& maxSeconds,
                 const std::string* board, SimOptions& options) {
    auto refuse = [](std::string_view what, const std::string& text) {
        throw CLI::ValidationError(fmt::format("{}, not \"{}\"", what, text));
    };
    auto levelNumber = WholeNumber(level);
    if (!levelNumber) refuse("--level must be a whole number from 1 to 2147483647", level);
    if (*levelNumber < 1) refuse("--level must be 1 or more", level);
    options.level = *levelNumber;
    auto seedNumber = WholeNumber(seed);
    if (!seedNumber) refuse("--seed must be a whole number", seed);
    options.seed = *seedNumber;
    auto seconds = PositiveSeconds(maxSeconds);
    if (!seconds) refuse("--max-seconds must be a number of seconds above 0", maxSeconds);
    options.maxSeconds = *seconds;
    if (board) {
        auto every = PositiveSeconds(*board);
        if (!every) refuse("--board must be a number of seconds above 0", *board);
        options.boardSeconds = *every;
    }
}

}  // namespace

std::optional<int> ParseOptions(int argc, const char* const* argv, SimOptions& options,
                                std::ostream& out, std::ostream& err) {
    CLI::App app{"tilekeep-sim: a headless, deterministic Tilekeep match", "tilekeep-sim"};
    std::string autopilot = "none";
    std::string level = std::to_string(options.level);
    std::string seed = std::to_string(options.seed);
    std::string maxSeconds = fmt::format("{}", options.maxSeconds);
    std::string board;
    app.add_option("--level", level, "level number, 1 or more")
        ->type_name("N")
        ->capture_default_str();
    app.add_option("--seed", seed, "seed of the engine's random generator")
        ->type_name("INT")
        ->capture_default_str();
    app.add_option("--max-seconds", maxSeconds, "game seconds before a timeout, above 0")
        ->type_name("SECONDS")
        ->capture_default_str();
    app.add_option("--autopilot", autopilot, "who plays the human player")
        ->check(CLI::IsMember({"none", "builder", "player"}))
        ->capture_default_str();
    auto* boardOption =
        app.add_option("--board", board,
                       "print the board at the start, every SECONDS of game time and at the end");
    boardOption->type_name("SECONDS");
    app.add_option("--trace", options.traceFile, "write every match event as a JSON line")
        ->type_name("FILE");
    app.add_option("--data-dir", options.dataDir, "prefs folder (default: a temporary one)")
        ->type_name("DIR");
    app.add_flag("--json", options.jsonOnly, "print only the JSON line");
    app.add_flag("--check-invariants", options.checkInvariants,
                 "check the board and the records after every fixed step; stop at a break");
    app.add_flag("--check-levels", options.checkLevels,
                 "check every level file against the loader and the rules, one line per "
                 "problem, and play nothing");
    bool noAds = false;
    app.add_flag("--no-ads", noAds, "play without the ads service (the match plays alike)");
    app.add_flag("--offline", options.offline,
                 "the device has no internet connection: only self-promotion ads show");
    app.add_flag("--second-chance", options.secondChance,
                 "when the human falls, watch a rewarded ad for a second chance");
    try {
        app.parse(argc, argv);
        ReadNumbers(level, seed, maxSeconds, boardOption->count() > 0 ? &board : nullptr, options);
        if (app.count("--trace") > 0 && options.traceFile.empty())
            throw CLI::ValidationError("--trace needs a file name");
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "tilekeep-sim: " << e.what() << "\n\n" << app.help();
        return 2;
    }
    options.autopilot = ParseAutopilotMode(autopilot).value_or(AutopilotMode::None);
    options.ads = !noAds;
    return std::nullopt;
}

std::optional<SimResult> RunMatch(const SimOptions& options, std::ostream& out, std::ostream& err) {
    const auto wallStart = std::chrono::steady_clock::now();

    // Without them every price would be 0: no match is better than a wrong one.
    if (const std::string problem = Content::MainScene::StartupProblem(); !problem.empty()) {
        err << "tilekeep-sim: " << problem << '\n';
        return std::nullopt;
    }

    std::ofstream trace;
    if (!options.traceFile.empty()) {
        trace.open(options.traceFile, std::ios::out | std::ios::trunc);
        if (!trace) {
            err << fmt::format("tilekeep-sim: cannot write the trace file \"{}\"\n",
                               options.traceFile);
            return std::nullopt;
        }
    }

    PrefsFolder prefs(options.dataDir);
    if (prefs.path().empty()) {
        err << "tilekeep-sim: cannot create a temporary prefs folder\n";
        return std::nullopt;
    }
    std::error_code error;
    fs::create_directories(prefs.path(), error);
    Engine::Prefs::SetDataFolder(prefs.path());
    // Said once here; the store does not repeat the same failure on every later save.
    if (const std::string problem = Engine::Prefs::WriteProblem(); !problem.empty())
        err << "tilekeep-sim: the progress will not be saved: " << problem << '\n';
    Engine::Prefs::SetInt(Data::Constants::Data::CurrentLevel, options.level - 1);

    ResetEngine();
    Engine::Random::InitState(options.seed);
    PrepareAds({options.ads, options.offline, options.seed});
    Content::RegisterScenes();

    SimResult result;
    result.level = options.level;
    result.seed = options.seed;
    {
        Engine::Runtime runtime;
        runtime.Start(Content::MainScene::Name);
        auto* controller = Engine::FindObjectOfType<GameController>();
        if (!controller) {
            err << "tilekeep-sim: \"Main Scene\" has no GameController\n";
            return std::nullopt;
        }
        Engine::Ref<GameController> controllerRef(controller);
        // Nobody points at a headless match: the interface's event system would only raycast the
        // HUD every frame.
        if (auto* events = Engine::FindObjectOfType<Engine::EventSystem>())
            events->SetEnabled(false);

        // The level is built on the first frame.
        const double startTime = Engine::Time::time();
        const double startRealtime = Engine::Time::realtimeSinceStartup();
        auto gameSeconds = [&] { return Engine::Time::time() - startTime; };
        auto realSeconds = [&] { return Engine::Time::realtimeSinceStartup() - startRealtime; };

        std::string ending;
        // The lost popover while a second chance is open: the shell has pressed watch-an-ad.
        using LostPopover = GameGUI::Popovers::GUILostPopover;
        Engine::Ref<LostPopover> secondChance;
        Outcome outcome;
        Engine::ScopedSubscription subscription =
            controller->matchEvent.Subscribe([&](const MatchEvent& event) {
                if (trace.is_open())
                    trace << TraceLine(event, gameSeconds(), realSeconds()) << '\n';
                outcome.Observe(event);
                if (event.kind != MatchEventKind::End || !ending.empty()) return;
                auto* gui = controller->guiController.Get();
                if (event.detail == "loss" && options.secondChance &&
                    result.secondChance == "none" && gui && gui->lostPopover) {
                    secondChance = gui->lostPopover;
                    secondChance->SetShellAnswer(LostPopover::LostPopoverResult::Recover);
                    return;
                }
                ending = std::string(event.detail);
            });
        AttachAutopilot(options.autopilot, *controller);
        const Engine::Ref<AdViewer> viewer(options.ads ? AttachAdViewer() : nullptr);

        std::string invariantBreak;
        if (options.checkInvariants)
            runtime.AddFixedStepHook([&] {
                if (!invariantBreak.empty() || !controllerRef || !controllerRef->CurrentLevelData())
                    return;
                const auto broken = Gameplay::Controllers::CheckMatchInvariants(*controllerRef);
                if (!broken) return;
                const auto cell = broken->tile ? TileCell(*broken->tile) : std::nullopt;
                invariantBreak = fmt::format(
                    "frame {} (t = {} s): {}{}", Engine::Time::frameCount(),
                    RoundSeconds(gameSeconds()), broken->rule,
                    cell ? fmt::format(", tile [{}, {}]", cell->first, cell->second) : "");
            });

        runtime.Frame();
        long long frames = 1;
        if (!controllerRef || !controllerRef->CurrentLevelData()) {
            err << fmt::format("tilekeep-sim: level {} cannot be built (see the log above)\n",
                               options.level);
            return std::nullopt;
        }
        std::vector<Player> players = controller->Players();
        std::sort(players.begin(), players.end());

        const bool boards = options.boardSeconds > 0.0 && !options.jsonOnly;
        double nextBoard = options.boardSeconds;
        long long boardFrame = frames;
        if (boards) out << BoardText(*controller, players, gameSeconds()) << '\n';

        while (ending.empty() && invariantBreak.empty() && gameSeconds() < options.maxSeconds &&
               controllerRef) {
            runtime.Frame();
            ++frames;
            if (secondChance && secondChance->TimesShown() > 0) {
                if (!secondChance->IsShown()) {
                    result.secondChance = "watched";
                    secondChance = nullptr;
                } else if (!secondChance->IsClosing()) {
                    // No ad, or one closed early: the player gives up.
                    result.secondChance = "refused";
                    ending = "loss";
                }
            }
            if (boards && gameSeconds() >= nextBoard && ending.empty()) {
                out << BoardText(*controller, players, gameSeconds()) << '\n';
                nextBoard += options.boardSeconds;
                boardFrame = frames;
            }
        }
        if (!controllerRef) {
            err << "tilekeep-sim: the GameController was destroyed during the match\n";
            return std::nullopt;
        }
        if (boards && boardFrame != frames)
            out << BoardText(*controller, players, gameSeconds()) << '\n';
        if (trace.is_open()) {
            // A full disk shows only when the buffer reaches it.
            errno = 0;
            trace.close();
            if (trace.fail()) {
                err << fmt::format("tilekeep-sim: cannot write the trace file \"{}\"{}\n",
                                   options.traceFile,
                                   errno ? fmt::format(": {}", std::strerror(errno)) : "");
                return std::nullopt;
            }
        }

        result.invariantBreak = invariantBreak;
        result.result = ending.empty() ? "timeout" : ending;
        if (result.result == "loss") result.decidedBy = outcome.DecidedBy();
        result.gameSeconds = gameSeconds();
        result.realSeconds = realSeconds();
        result.frames = frames;
        for (Player player : players)
            result.players.push_back(PlayerSummary::Of(*controller, player));
        result.ads = options.ads;
        for (const auto& request : Sdk::Mediation::MediationSdk::Instance().Requests()) {
            ++result.adRequests;
            if (request.operation.starts_with("show ") && request.operation != "show BANNER")
                ++result.adShows;
        }
        if (viewer) result.selfPromotionsClosed = viewer->ClosedAds();
    }
    ResetEngine();
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

std::string ResultJson(const SimResult& result) {
    using Json = nlohmann::ordered_json;
    Json json;
    json["level"] = result.level;
    json["seed"] = result.seed;
    json["result"] = result.result;
    json["game_seconds"] = RoundSeconds(result.gameSeconds);
    json["real_seconds"] = RoundSeconds(result.realSeconds);
    json["wall_seconds"] = RoundSeconds(result.wallSeconds);
    json["frames"] = result.frames;
    if (!result.decidedBy.empty()) json["decided_by"] = result.decidedBy;
    Json players = Json::object();
    for (const PlayerSummary& s : result.players) {
        Json p;
        p["alive"] = s.alive;
        p["tiles"] = s.tiles;
        p["coins"] = s.coins;
        p["woods"] = s.woods;
        p["buildings"] = s.buildings;
        p["units"] = s.units;
        p["castle_lives"] = s.castleLives;
        players[std::string(PlayerName(s.player))] = std::move(p);
    }
    json["players"] = std::move(players);
    if (result.ads)
        json["ads"] = {{"requests", result.adRequests},
                       {"shows", result.adShows},
                       {"self_promotions_closed", result.selfPromotionsClosed},
                       {"second_chance", result.secondChance}};
    return json.dump();
}

int SimMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    SimOptions options;
    if (auto code = ParseOptions(argc, argv, options, out, err)) return *code;
    if (options.checkLevels) return CheckLevels(out) == 0 ? 0 : 1;
    const auto result = RunMatch(options, out, err);
    if (!result) return 1;
    if (!result->invariantBreak.empty()) {
        err << "tilekeep-sim: invariant broken at " << result->invariantBreak << '\n';
        return 1;
    }
    out << ResultJson(*result) << std::endl;
    return 0;
}

}  // namespace Sim
