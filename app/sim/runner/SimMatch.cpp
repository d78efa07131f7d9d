/*
 * Plays headless matches from a command line and reports them as text and JSON. SimMain parses the
 * options and takes one path: the level check, a run of several levels or a single match. Both
 * playing paths set up the prefs folder, reset the engine, seed the random generator, prepare the
 * ads and register the scenes before a Runtime starts, then step it frame by frame. Event
 * callbacks write shared locals such as the ending, and the frame loop reads them after each
 * frame. Once the Runtime's scope has closed, ResetEngine clears up for the next match.
 */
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
#include "game/Data/GameConfig.h"
#include "game/Data/LevelData.h"
#include "game/GameGUI/GUIController.h"
#include "game/GameGUI/Popovers/GUILostPopover.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/Controllers/MatchEvent.h"
#include "game/Gameplay/Controllers/MatchInvariants.h"
#include "game/Services/GameServices.h"
#include "game/Services/ProgressService.h"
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
    // mkdtemp fills in the X's of the pattern in place and creates the folder. If it fails the
    // path stays empty, and that is the sign callers test for. A given folder is used as it is and
    // never removed.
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
        // The prefs store is pointed away from the folder's own files before they are deleted. The
        // error code makes remove_all report a failure instead of throwing, since an exception
        // must not leave a destructor.
        Engine::Prefs::SetDataFolder(_path / "released");
        std::error_code ignored;
        fs::remove_all(_path, ignored);
    }
    // With copies, two owners would remove the same temporary folder.
    PrefsFolder(const PrefsFolder&) = delete;
    PrefsFolder& operator=(const PrefsFolder&) = delete;

    const fs::path& path() const { return _path; }
    bool temporary() const { return _temporary; }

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
    // "12x" parses as 12 but leaves ptr short of the end, so it is refused. An empty text, a
    // leading plus and a number too big for an int fail through ec.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// A finite number above 0, all of `text`: "nan" and "inf" read as numbers but are no time.
std::optional<double> PositiveSeconds(const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Exponents are allowed, so "1e3" reads as 1000, while "1e400" fails as out of range.
    if (ec != std::errc() || ptr != end || !std::isfinite(value) || value <= 0.0)
        return std::nullopt;
    return value;
}

// The numbers are read here rather than by CLI11, whose messages quote the limits of the type
// ("not in range 0.000000 to 1797693134862315708...") instead of what is expected.
void ReadNumbers(const std::string& level, const std::string& seed, const std::string& maxSeconds,
                 const std::string* board, SimOptions& options) {
    // This throws every time it is called, so the values after each check are dereferenced only
    // when they exist. The error type is one that ParseOptions catches.
    auto refuse = [](std::string_view what, const std::string& text) {
        throw CLI::ValidationError(fmt::format("{}, not \"{}\"", what, text));
    };
    auto levelNumber = WholeNumber(level);
    if (!levelNumber) refuse("--level must be a whole number from 1 to 2147483647", level);
    if (*levelNumber < 1) refuse("--level must be 1 or more", level);
    // Each option is stored as soon as it is read, so a refusal further down leaves the earlier
    // ones already changed.
    options.level = *levelNumber;
    auto seedNumber = WholeNumber(seed);
    if (!seedNumber) refuse("--seed must be a whole number", seed);
    options.seed = *seedNumber;
    auto seconds = PositiveSeconds(maxSeconds);
    if (!seconds) refuse("--max-seconds must be a number of seconds above 0", maxSeconds);
    options.maxSeconds = *seconds;
    // Null means that --board was not given, and boardSeconds keeps the value it came with.
    if (board) {
        auto every = PositiveSeconds(*board);
        if (!every) refuse("--board must be a number of seconds above 0", *board);
        options.boardSeconds = *every;
    }
}

}  // namespace

// Returns an exit code when the program should stop here, 0 after the help and 2 after a bad
// command line, and nothing when the options are ready for a run. The numbers are bound to strings
// and converted only after CLI11 has parsed everything.
std::optional<int> ParseOptions(int argc, const char* const* argv, SimOptions& options,
                                std::ostream& out, std::ostream& err) {
    CLI::App app{"tilekeep-sim: a headless, deterministic Tilekeep match", "tilekeep-sim"};
    std::string autopilot = "none";
    // capture_default_str copies the current text into the help, so these strings must hold the
    // defaults before the options are added.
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
    std::string secondChance = "decline";
    app.add_option("--second-chance", secondChance,
                   "when the human falls: accept (watch a rewarded ad for a second chance) or "
                   "decline; alone it means accept")
        ->check(CLI::IsMember({"accept", "decline"}))
        ->type_name("accept|decline");
    std::string levels = "0";
    auto* levelsOption = app.add_option(
        "--levels", levels,
        "play N levels in a row through the win and lost popovers (default autopilot: player)");
    levelsOption->type_name("N");
    app.add_flag("--take-offers", options.takeOffers,
                 "press the rewarded coins and woods offers when they show");
    // "--second-chance" alone, as it was a flag, still means accept.
    std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    // "--second-chance --json" becomes "--second-chance accept --json", while "--second-chance
    // decline" is left alone. Without the inserted word CLI11 would find no value for the option.
    // The loop goes by index because an insertion can move the vector's storage.
    for (std::size_t i = 0; i < args.size(); ++i)
        if (args[i] == "--second-chance" && (i + 1 == args.size() || args[i + 1].starts_with("-")))
            args.insert(args.begin() + static_cast<std::ptrdiff_t>(i + 1), "accept");
    // CLI11 takes a vector of arguments from its back, so they are handed over in reverse.
    std::reverse(args.begin(), args.end());
    try {
        app.parse(args);
        // The default "0" would break the rule of 1 or more, so the text is read only when the
        // option was given. SimMain takes a value above 0 as a run of levels.
        if (levelsOption->count() > 0) {
            const auto n = WholeNumber(levels);
            if (!n || *n < 1)
                throw CLI::ValidationError(
                    fmt::format("--levels must be a whole number, 1 or more, not \"{}\"", levels));
            options.levels = *n;
        }
        // Has to stay inside the try: a refused number then ends like any other bad argument, with
        // the message, the help and exit code 2.
        ReadNumbers(level, seed, maxSeconds, boardOption->count() > 0 ? &board : nullptr, options);
        // RunMatch and RunLevels take an empty file name as no trace at all, so an empty name
        // given on purpose would be ignored without a word.
        if (app.count("--trace") > 0 && options.traceFile.empty())
            throw CLI::ValidationError("--trace needs a file name");
    } catch (const CLI::CallForHelp&) {
        // CallForHelp is itself a ParseError, so its handler must come first, or --help would be
        // printed as an error and return 2.
        out << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "tilekeep-sim: " << e.what() << "\n\n" << app.help();
        return 2;
    }
    // IsMember has already limited the word to the three listed, so None stands in only if
    // ParseAutopilotMode does not know one of them.
    options.autopilot = ParseAutopilotMode(autopilot).value_or(AutopilotMode::None);
    // A run of levels is played as a person plays, unless another autopilot is asked for.
    if (options.levels > 0 && app.count("--autopilot") == 0)
        options.autopilot = AutopilotMode::Player;
    options.secondChance = secondChance == "accept" ? SecondChance::Accept : SecondChance::Decline;
    options.ads = !noAds;
    return std::nullopt;
}

namespace {

// Checks the match's invariants after every fixed step; the first break goes to `broken` with its
// frame, the game seconds since `start` and the tile, and later steps check nothing more.
void WatchInvariants(Engine::Runtime& runtime, const Engine::Ref<GameController>& controller,
                     double start, std::string& broken) {
    // `broken` is captured by reference and must be alive whenever the runtime takes a fixed step.
    // The controller is a Ref tested on each call, as it may be destroyed during the match, and
    // steps without level data are passed over because there is no board to check.
    runtime.AddFixedStepHook([controller, start, &broken] {
        if (!broken.empty() || !controller || !controller->CurrentLevelData()) return;
        const auto failure = Gameplay::Controllers::CheckMatchInvariants(*controller);
        if (!failure) return;
        // A failure may come without a tile, and a tile's name may not parse to a cell; in both
        // cases the message leaves out the tile part.
        const auto cell = failure->tile ? TileCell(*failure->tile) : std::nullopt;
        broken = fmt::format("frame {} (t = {} s): {}{}", Engine::Time::frameCount(),
                             RoundSeconds(Engine::Time::time() - start), failure->rule,
                             cell ? fmt::format(", tile [{}, {}]", cell->first, cell->second) : "");
    });
}

}  // namespace

// Plays one level and returns what was seen, or nothing after writing the reason to `err`. A
// timeout and a broken invariant both still give a result, so the caller has to look at
// invariantBreak before it trusts the rest, as SimMain does.
std::optional<SimResult> RunMatch(const SimOptions& options, std::ostream& out, std::ostream& err) {
    const auto wallStart = std::chrono::steady_clock::now();

    // Without them every price would be 0: no match is better than a wrong one.
    if (const std::string problem = Content::MainScene::StartupProblem(); !problem.empty()) {
        err << "tilekeep-sim: " << problem << '\n';
        return std::nullopt;
    }

    std::ofstream trace;
    if (!options.traceFile.empty()) {
        // Opened before anything is played, so a path that cannot be written fails at once and not
        // after a whole match.
        trace.open(options.traceFile, std::ios::out | std::ios::trunc);
        if (!trace) {
            err << fmt::format("tilekeep-sim: cannot write the trace file \"{}\"\n",
                               options.traceFile);
            return std::nullopt;
        }
    }

    // Declared outside the Runtime's scope, so a temporary folder is removed only after the
    // Runtime is gone, on the early returns too.
    PrefsFolder prefs(options.dataDir);
    if (prefs.path().empty()) {
        err << "tilekeep-sim: cannot create a temporary prefs folder\n";
        return std::nullopt;
    }
    std::error_code error;
    // The error code only keeps this call from throwing. A folder that cannot be written is
    // reported through WriteProblem below, and the match goes on without saved progress.
    fs::create_directories(prefs.path(), error);
    // A folder removed after the match need not outlast a crash: its saves skip the fsyncs.
    Engine::Prefs::SetDataFolder(prefs.path(), !prefs.temporary());
    // Said once here; the store does not repeat the same failure on every later save.
    if (const std::string problem = Engine::Prefs::WriteProblem(); !problem.empty())
        err << "tilekeep-sim: the progress will not be saved: " << problem << '\n';
    // The stored level counts from 0, so --level 5 is saved as 4. It must be written after
    // SetDataFolder, or it would land in another folder, and before the scene starts.
    Engine::Prefs::SetInt(Data::Constants::Data::CurrentLevel, options.level - 1);

    // The reset comes before the seeding, so nothing that runs while old objects are destroyed can
    // use up random numbers of this match. The same seed also goes to the ads.
    ResetEngine();
    Engine::Random::InitState(options.seed);
    PrepareAds({options.ads, options.offline, options.seed});
    Content::RegisterScenes();

    SimResult result;
    result.level = options.level;
    result.seed = options.seed;
    {
        // The inner scope ends the Runtime, the subscription and the references before ResetEngine
        // clears the rest.
        Engine::Runtime runtime;
        runtime.Start(Content::MainScene::Name);
        auto* controller = Engine::FindObjectOfType<GameController>();
        if (!controller) {
            err << "tilekeep-sim: \"Main Scene\" has no GameController\n";
            return std::nullopt;
        }
        // Unlike the raw pointer, the Ref can be tested after the object is destroyed, and the
        // loop does so before each frame.
        Engine::Ref<GameController> controllerRef(controller);
        // Nobody points at a headless match: the interface's event system would only raycast the
        // HUD every frame.
        if (auto* events = Engine::FindObjectOfType<Engine::EventSystem>())
            events->SetEnabled(false);

        // The level is built on the first frame.
        const double startTime = Engine::Time::time();
        // Both clocks are read before the first frame, so that frame counts towards the match. The
        // time limit and the boards go by game time; real time is only recorded.
        const double startRealtime = Engine::Time::realtimeSinceStartup();
        auto gameSeconds = [&] { return Engine::Time::time() - startTime; };
        auto realSeconds = [&] { return Engine::Time::realtimeSinceStartup() - startRealtime; };

        // Empty means that the match is still going. The event callback or the popover steps in
        // the loop fill it, and the loop stops on it.
        std::string ending;
        // The lost popover while a second chance is open: the player presses watch-an-ad as
        // soon as it shows.
        using LostPopover = GameGUI::Popovers::GUILostPopover;
        Engine::Ref<LostPopover> secondChance;
        bool watchPressed = false;
        Outcome outcome;
        // Declared after the locals its callback writes to, so it is destroyed before they are.
        Engine::ScopedSubscription subscription =
            controller->matchEvent.Subscribe([&](const MatchEvent& event) {
                if (trace.is_open())
                    trace << TraceLine(event, gameSeconds(), realSeconds()) << '\n';
                outcome.Observe(event);
                // Only the first ending counts. Later End events are still traced and observed but
                // do not replace it.
                if (event.kind != MatchEventKind::End || !ending.empty()) return;
                auto* gui = controller->guiController.Get();
                // A loss is held back while a second chance can still be tried: `ending` stays
                // empty, so the loop runs on. Once result.secondChance no longer reads "none", the
                // next loss is final. Without a lost popover to press, a loss ends the match at
                // once.
                if (event.detail == "loss" && options.secondChance == SecondChance::Accept &&
                    result.secondChance == "none" && gui && gui->lostPopover) {
                    secondChance = gui->lostPopover;
                    watchPressed = false;
                    return;
                }
                ending = std::string(event.detail);
            });
        AttachAutopilot(options.autopilot, *controller);
        const Engine::Ref<AdViewer> viewer(options.ads ? AttachAdViewer() : nullptr);

        std::string invariantBreak;
        if (options.checkInvariants)
            WatchInvariants(runtime, controllerRef, startTime, invariantBreak);

        runtime.Frame();
        long long frames = 1;
        // A level that failed to build shows as missing level data, which can be told only after a
        // frame has run.
        if (!controllerRef || !controllerRef->CurrentLevelData()) {
            err << fmt::format("tilekeep-sim: level {} cannot be built (see the log above)\n",
                               options.level);
            return std::nullopt;
        }
        // Taken once and kept for the whole match, so a player who falls later still gets an entry
        // in the summary. Sorting keeps the order of the output fixed.
        std::vector<Player> players = controller->Players();
        std::sort(players.begin(), players.end());

        // With --json no board is printed, even when --board is given.
        const bool boards = options.boardSeconds > 0.0 && !options.jsonOnly;
        double nextBoard = options.boardSeconds;
        // The last frame that printed a board; the closing board is skipped when the match stops
        // on that same frame.
        long long boardFrame = frames;
        if (boards) out << BoardText(*controller, players, gameSeconds()) << '\n';

        // The limit is tested between frames, so the game time can run past it by part of a frame.
        // A second chance still open at the limit ends as a timeout, because `ending` is empty
        // then.
        while (ending.empty() && invariantBreak.empty() && gameSeconds() < options.maxSeconds &&
               controllerRef) {
            runtime.Frame();
            ++frames;
            // Nothing is pressed until the popover has been shown at least once, which may be some
            // frames after the loss.
            if (secondChance && secondChance->TimesShown() > 0) {
                if (!watchPressed) {
                    // Pressed once for a loss; the popover can stay up for further frames, and
                    // each of them passes here again.
                    secondChance->OnRecover();
                    watchPressed = true;
                }
                // The answer is read from the same frame as the press onwards. A popover that is
                // gone means the ad was watched, one that is closing is waited for, and one that
                // stays open without closing counts as a refusal.
                if (!secondChance->IsShown()) {
                    result.secondChance = "watched";
                    // Dropping the reference keeps this block from running again.
                    secondChance = nullptr;
                } else if (!secondChance->IsClosing()) {
                    // No ad, or one closed early: the player gives up.
                    result.secondChance = "refused";
                    ending = "loss";
                }
            }
            // A board due in the very frame the match ends is left to the closing print below.
            if (boards && gameSeconds() >= nextBoard && ending.empty()) {
                out << BoardText(*controller, players, gameSeconds()) << '\n';
                // Moves on from the time the board was due and not from now, so the boards do not
                // drift: with --board 10 they are due at 10, 20 and 30, whichever frames they land
                // on.
                nextBoard += options.boardSeconds;
                boardFrame = frames;
            }
        }
        // What follows reads through the raw pointer, so a destroyed controller has to end the
        // function here.
        if (!controllerRef) {
            err << "tilekeep-sim: the GameController was destroyed during the match\n";
            return std::nullopt;
        }
        if (boards && boardFrame != frames)
            out << BoardText(*controller, players, gameSeconds()) << '\n';
        if (trace.is_open()) {
            // A full disk shows only when the buffer reaches it.
            errno = 0;
            // errno is cleared first so that a number found afterwards belongs to this close; if
            // there is none, the message leaves out the cause.
            trace.close();
            if (trace.fail()) {
                err << fmt::format("tilekeep-sim: cannot write the trace file \"{}\"{}\n",
                                   options.traceFile,
                                   errno ? fmt::format(": {}", std::strerror(errno)) : "");
                return std::nullopt;
            }
        }

        result.invariantBreak = invariantBreak;
        // A match stopped by a broken invariant can reach this with no ending and is then called
        // "timeout" as well; invariantBreak tells the two apart.
        result.result = ending.empty() ? "timeout" : ending;
        if (result.result == "loss") result.decidedBy = outcome.DecidedBy();
        result.gameSeconds = gameSeconds();
        result.realSeconds = realSeconds();
        result.frames = frames;
        for (Player player : players)
            result.players.push_back(PlayerSummary::Of(*controller, player));
        result.ads = options.ads;
        // Each logged operation counts as a request, shows included. Banner shows count as
        // requests but not as shows.
        for (const auto& request : Sdk::Mediation::MediationSdk::Instance().Requests()) {
            ++result.adRequests;
            if (request.operation.starts_with("show ") && request.operation != "show BANNER")
                ++result.adShows;
        }
        if (viewer) result.selfPromotionsClosed = viewer->ClosedAds();
    }
    ResetEngine();
    // Read after the reset, so the wall time covers setting the engine up, playing and tearing it
    // down.
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

std::string ResultJson(const SimResult& result) {
    using Json = nlohmann::ordered_json;
    // ordered_json writes the keys in the order they are set, so moving a line here changes the
    // output. "decided_by" and "ads" are left out when there is nothing to tell, and a reader must
    // expect them to be missing.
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

namespace {

// What one level of a run saw; the totals are the same figures summed.
struct LevelTally {
    // The first four count "show" operations in the ads service's request log, while selfPromotion
    // is the number of such ads the viewer closed.
    int interstitial = 0;
    int rewarded = 0;
    int appOpen = 0;
    int banner = 0;
    int selfPromotion = 0;
    // Kept unrounded and rounded only in Report, so the totals add up exact figures and not
    // rounded ones.
    double revenue = 0.0;
    // Both stay 0 when no OfferTaker is in play.
    int offersShown = 0;
    int offersTaken = 0;

    void Add(const LevelTally& other) {
        interstitial += other.interstitial;
        rewarded += other.rewarded;
        appOpen += other.appOpen;
        banner += other.banner;
        selfPromotion += other.selfPromotion;
        revenue += other.revenue;
        offersShown += other.offersShown;
        offersTaken += other.offersTaken;
    }
    // The "offers" (when they are taken) and the "ads" and "revenue" (when there are ads) of a
    // report line.
    void Report(nlohmann::ordered_json& json, bool offers, bool ads) const;
};

// Lines each analytics stand-in has written under the data folder so far.
std::vector<std::pair<std::string, long long>> AnalyticsLineCounts(const fs::path& dataFolder) {
    // A missing file counts as 0 lines, so each service has an entry, and in a fixed order.
    // RunLevels depends on that when it subtracts two such lists by index.
    std::vector<std::pair<std::string, long long>> counts;
    for (const char* service : {"appmetrica", "facebook", "firebase", "tenjin"}) {
        std::ifstream in(dataFolder / "analytics" / (std::string(service) + ".jsonl"));
        long long lines = 0;
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) ++lines;
        counts.emplace_back(service, lines);
    }
    return counts;
}

// Rounds to a millionth: 0.0123456789 becomes 0.012346.
double RoundMoney(double dollars) {
    return std::round(dollars * 1.0e6) / 1.0e6;
}

void LevelTally::Report(nlohmann::ordered_json& json, bool offers, bool ads) const {
    if (offers) json["offers"] = {{"shown", offersShown}, {"taken", offersTaken}};
    if (!ads) return;
    json["ads"] = {{"interstitial", interstitial},
                   {"rewarded", rewarded},
                   {"app_open", appOpen},
                   {"banner", banner},
                   {"self_promotion", selfPromotion}};
    json["revenue"] = RoundMoney(revenue);
}

}  // namespace

// Plays options.levels levels in a single Runtime and writes one JSON line for each finished level
// and one with the totals. Unlike RunMatch, it does not stop at an ending: the presser answers the
// popovers, and the next level begins in the same scene. Returns 1 after a failure and 0
// otherwise, whatever the levels' results were.
int RunLevels(const SimOptions& options, std::ostream& out, std::ostream& err) {
    using Json = nlohmann::ordered_json;
    const auto wallStart = std::chrono::steady_clock::now();
    if (const std::string problem = Content::MainScene::StartupProblem(); !problem.empty()) {
        err << "tilekeep-sim: " << problem << '\n';
        return 1;
    }
    std::ofstream trace;
    if (!options.traceFile.empty()) {
        trace.open(options.traceFile, std::ios::out | std::ios::trunc);
        if (!trace) {
            err << fmt::format("tilekeep-sim: cannot write the trace file \"{}\"\n",
                               options.traceFile);
            return 1;
        }
    }
    PrefsFolder prefs(options.dataDir);
    if (prefs.path().empty()) {
        err << "tilekeep-sim: cannot create a temporary prefs folder\n";
        return 1;
    }
    std::error_code error;
    fs::create_directories(prefs.path(), error);
    Engine::Prefs::SetDataFolder(prefs.path());
    if (const std::string problem = Engine::Prefs::WriteProblem(); !problem.empty())
        err << "tilekeep-sim: the progress will not be saved: " << problem << '\n';
    Engine::Prefs::SetInt(Data::Constants::Data::CurrentLevel, options.level - 1);
    // A folder given with --data-dir may already hold lines from earlier runs, so only the growth
    // since this point is reported.
    const auto analyticsBefore = AnalyticsLineCounts(prefs.path());

    ResetEngine();
    Engine::Random::InitState(options.seed);
    PrepareAds({options.ads, options.offline, options.seed});
    Content::RegisterScenes();

    int exitCode = 0;
    {
        Engine::Runtime runtime;
        runtime.Start(Content::MainScene::Name);
        auto* controller = Engine::FindObjectOfType<GameController>();
        if (!controller) {
            err << "tilekeep-sim: \"Main Scene\" has no GameController\n";
            return 1;
        }
        Engine::Ref<GameController> controllerRef(controller);
        if (auto* events = Engine::FindObjectOfType<Engine::EventSystem>())
            events->SetEnabled(false);

        Engine::GameObject* person = Engine::GameObject::Create("Sim Player");
        auto* presser = person->AddComponent<PopoverPresser>();
        presser->gameController = controller;
        presser->secondChance = options.secondChance;
        // Stays null without --take-offers, and endLevel then leaves the offer counts at 0.
        OfferTaker* taker = nullptr;
        if (options.takeOffers) {
            taker = person->AddComponent<OfferTaker>();
            taker->gameController = controller;
        }
        AttachAutopilot(options.autopilot, *controller);
        const Engine::Ref<AdViewer> viewer(options.ads ? AttachAdViewer() : nullptr);

        // Grows over the whole run; endLevel takes a level's share as the difference from
        // revenueSeen. The callbacks hold it by reference, so it is declared before the
        // subscriptions.
        double revenue = 0.0;
        std::vector<Engine::ScopedSubscription> revenueSubscriptions;
        if (options.ads) {
            auto& sdk = Sdk::Mediation::MediationSdk::Instance();
            auto paid = [&revenue](const std::string&, const Sdk::Mediation::AdInfo& info) {
                if (info.revenue > 0.0) revenue += info.revenue;
            };
            revenueSubscriptions.emplace_back(
                sdk.Interstitial.OnAdRevenuePaidEvent.Subscribe(paid));
            revenueSubscriptions.emplace_back(sdk.Rewarded.OnAdRevenuePaidEvent.Subscribe(paid));
            revenueSubscriptions.emplace_back(sdk.AppOpen.OnAdRevenuePaidEvent.Subscribe(paid));
            revenueSubscriptions.emplace_back(sdk.Banners.OnAdRevenuePaidEvent.Subscribe(paid));
        }

        const double runStart = Engine::Time::time();
        const double runStartReal = Engine::Time::realtimeSinceStartup();
        // The event callback fills the ending, the decider and the players' holdings when a match
        // ends; beginLevel clears them for the next one.
        std::string levelEnding;
        std::string decidedBy;
        std::vector<PlayerSummary> endPlayers;
        std::vector<Player> players;
        Outcome outcome;
        Engine::ScopedSubscription subscription =
            controller->matchEvent.Subscribe([&](const MatchEvent& event) {
                if (trace.is_open())
                    trace << TraceLine(event, Engine::Time::time() - runStart,
                                       Engine::Time::realtimeSinceStartup() - runStartReal)
                          << '\n';
                outcome.Observe(event);
                if (event.kind != MatchEventKind::End) return;
                // A later End in the same level replaces the earlier one, as happens when the
                // human falls again after a second chance.
                levelEnding = std::string(event.detail);
                // One Outcome serves the whole run and is not reset between levels, so its text is
                // used only when this level was lost.
                decidedBy = levelEnding == "loss" ? outcome.DecidedBy() : std::string();
                // The holdings are read during the event, while the records still belong to this
                // level. By the time the loop notices the next level, the controller holds that
                // one's records.
                endPlayers.clear();
                for (Player player : players)
                    endPlayers.push_back(PlayerSummary::Of(*controllerRef, player));
            });

        std::string invariantBreak;
        if (options.checkInvariants)
            WatchInvariants(runtime, controllerRef, runStart, invariantBreak);

        runtime.Frame();
        long long frames = 1;
        if (!controllerRef->CurrentLevelData()) {
            err << fmt::format("tilekeep-sim: level {} cannot be built (see the log above)\n",
                               options.level);
            return 1;
        }

        // The level being played.
        Engine::Ref<Data::LevelData> levelData;
        int levelNumber = 0;
        double levelStart = 0.0, levelStartReal = 0.0;
        long long levelFrames = 0;
        // The "Seen" values are the running counts already charged to earlier levels, so
        // beginLevel must not reset them. With 3 ads closed before a level and 5 at its end, the
        // level is charged 2.
        std::size_t requestsSeen = 0;
        int closedSeen = 0;
        int offersShownSeen = 0, offersTakenSeen = 0;
        double revenueSeen = 0.0;
        std::string secondChance = "none";
        // True from the moment the time limit asks for a restart until the next level begins.
        bool restarting = false;
        auto beginLevel = [&] {
            // Kept as the mark by which the loop recognises the next level, so this must run only
            // once the controller has the new data.
            levelData = controllerRef->CurrentLevelData();
            auto* progress = Services::GameServices::Instance()
                                 ? Services::GameServices::Instance()->ProgressService()
                                 : nullptr;
            // The index comes from the saved progress, which can move on during the run; without
            // the service it falls back to the first level asked for. Without a config the number
            // is the index plus one, so index 4 is level 5.
            const int index = progress ? progress->CurrentLevel() : options.level - 1;
            levelNumber = controllerRef->gameConfig
                              ? controllerRef->gameConfig->GetLevelNumberForIndex(index)
                              : index + 1;
            levelStart = Engine::Time::time();
            levelStartReal = Engine::Time::realtimeSinceStartup();
            levelFrames = 0;
            levelEnding.clear();
            decidedBy.clear();
            secondChance = "none";
            restarting = false;
            players = controllerRef->Players();
            std::sort(players.begin(), players.end());
            endPlayers.clear();
            presser->OnLevelBuilt();
        };
        // The first level is already on the board after the frame above, so it is begun by hand;
        // the later ones begin when the loop sees new data.
        beginLevel();

        int played = 0, won = 0, lost = 0, timeouts = 0;
        int watched = 0, refused = 0, declined = 0;
        LevelTally totals;
        // Closes one level: takes its share of the running counts, adds it to the totals, settles
        // the second chance and prints the line. `played` goes up first, so "run_level" starts at
        // 1.
        auto endLevel = [&](const std::string& result) {
            ++played;
            LevelTally tally;
            const auto& requests = Sdk::Mediation::MediationSdk::Instance().Requests();
            // requestsSeen carries on where the previous level stopped, so a request is charged to
            // one level only. Operations other than these four shows are passed over.
            for (; requestsSeen < requests.size(); ++requestsSeen) {
                const std::string& op = requests[requestsSeen].operation;
                if (op == "show INTER") ++tally.interstitial;
                if (op == "show REWARDED") ++tally.rewarded;
                if (op == "show APPOPEN") ++tally.appOpen;
                if (op == "show BANNER") ++tally.banner;
            }
            if (viewer) {
                tally.selfPromotion = viewer->ClosedAds() - closedSeen;
                closedSeen = viewer->ClosedAds();
            }
            tally.revenue = revenue - revenueSeen;
            revenueSeen = revenue;
            if (taker) {
                tally.offersShown = taker->OffersShown() - offersShownSeen;
                tally.offersTaken = taker->OffersTaken() - offersTakenSeen;
                offersShownSeen = taker->OffersShown();
                offersTakenSeen = taker->OffersTaken();
            }
            totals.Add(tally);
            if (result == "win") ++won;
            if (result == "loss") ++lost;
            if (result == "timeout") ++timeouts;
            // The human never came back to the board, so no ad was watched, and the options decide
            // the word. A level lost again after a watched ad keeps "watched". This must come
            // before the three counters below.
            if (result == "loss" && secondChance == "none")
                secondChance =
                    options.secondChance == SecondChance::Accept ? "refused" : "declined";
            if (secondChance == "watched") ++watched;
            if (secondChance == "refused") ++refused;
            if (secondChance == "declined") ++declined;

            Json json;
            json["run_level"] = played;
            json["level"] = levelNumber;
            json["seed"] = options.seed;
            json["result"] = result;
            // The level's clock runs until the next level's data appears, so game time that passes
            // in the popovers after the end is included.
            json["game_seconds"] = RoundSeconds(Engine::Time::time() - levelStart);
            json["real_seconds"] =
                RoundSeconds(Engine::Time::realtimeSinceStartup() - levelStartReal);
            json["frames"] = levelFrames;
            if (!decidedBy.empty() && result == "loss") json["decided_by"] = decidedBy;
            json["second_chance"] = secondChance;
            tally.Report(json, options.takeOffers, options.ads);
            Json summary = Json::object();
            // The snapshot comes from the End event or, for a timeout, from the moment the restart
            // was asked for.
            for (const PlayerSummary& p : endPlayers)
                summary[std::string(PlayerName(p.player))] = {
                    {"alive", p.alive}, {"tiles", p.tiles},         {"coins", p.coins},
                    {"woods", p.woods}, {"buildings", p.buildings}, {"units", p.units}};
            json["players"] = std::move(summary);
            out << json.dump() << '\n';
        };

        // A level is closed when the controller holds new level data and not at its End event, so
        // the popovers and ads in between still belong to it.
        while (played < options.levels && invariantBreak.empty() && controllerRef) {
            runtime.Frame();
            ++frames;
            ++levelFrames;
            if (controllerRef->CurrentLevelData() != levelData.Get() &&
                controllerRef->CurrentLevelData()) {
                // A restart asked for at the time limit outranks an ending that came in meanwhile.
                // New data without any ending counts as a timeout too.
                endLevel(restarting ? "timeout" : levelEnding.empty() ? "timeout" : levelEnding);
                // After the last level nothing is begun, and the loop condition ends the run.
                if (played < options.levels) beginLevel();
                continue;
            }
            // The human is back on the board after a loss: the second chance was watched.
            if (levelEnding == "loss" && controllerRef->HasPlayer(Player::Main)) {
                // The ending is taken back so that the level goes on under the time limit; the
                // next End event fills it again.
                levelEnding.clear();
                decidedBy.clear();
                endPlayers.clear();
                secondChance = "watched";
            }
            const double levelSeconds = Engine::Time::time() - levelStart;
            // The limit applies only while the level has no ending, so popovers after an end are
            // not cut short. `restarting` keeps this to one request, though the condition on the
            // time stays true in the following frames.
            if (!restarting && levelEnding.empty() && levelSeconds >= options.maxSeconds) {
                restarting = true;
                // Read before the restart is asked for, since the restarted level brings new
                // records.
                endPlayers.clear();
                for (Player player : players)
                    endPlayers.push_back(PlayerSummary::Of(*controllerRef, player));
                presser->RequestRestart();
            }
            // Popovers or ads that never let go would hold the run for ever.
            if (Engine::Time::realtimeSinceStartup() - levelStartReal >
                options.maxSeconds * 4.0 + 600.0) {
                // With --max-seconds 600 this is reached after 600 * 4 + 600 = 3000 real seconds
                // in one level. That level gets no line and is missing from the counts, but the
                // totals below are still printed.
                err << fmt::format("tilekeep-sim: level {} (the {}. of the run) never ended\n",
                                   levelNumber, played + 1);
                exitCode = 1;
                break;
            }
        }
        if (!controllerRef) {
            err << "tilekeep-sim: the GameController was destroyed during the run\n";
            return 1;
        }
        // The totals of the levels finished so far are still printed; the message and the exit
        // code tell of the break.
        if (!invariantBreak.empty()) {
            err << "tilekeep-sim: invariant broken at " << invariantBreak << '\n';
            exitCode = 1;
        }

        Json total;
        // Counts finished levels, so after an early stop it is lower than the number asked for.
        total["levels"] = played;
        total["first_level"] = options.level;
        total["seed"] = options.seed;
        total["won"] = won;
        total["lost"] = lost;
        total["timeouts"] = timeouts;
        total["second_chances"] = {
            {"watched", watched}, {"refused", refused}, {"declined", declined}};
        totals.Report(total, options.takeOffers, options.ads);
        Json analytics = Json::object();
        const auto analyticsAfter = AnalyticsLineCounts(prefs.path());
        for (std::size_t i = 0; i < analyticsAfter.size(); ++i)
            analytics[analyticsAfter[i].first] =
                analyticsAfter[i].second - analyticsBefore[i].second;
        total["analytics_events"] = std::move(analytics);
        total["game_seconds"] = RoundSeconds(Engine::Time::time() - runStart);
        total["real_seconds"] = RoundSeconds(Engine::Time::realtimeSinceStartup() - runStartReal);
        // Read while the Runtime still exists, so unlike in RunMatch the teardown is not included.
        total["wall_seconds"] = RoundSeconds(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
        total["frames"] = frames;
        out << total.dump() << std::endl;
    }
    if (trace.is_open()) {
        errno = 0;
        trace.close();
        // The totals are already printed at this point, so a failed close changes only the exit
        // code and adds the message.
        if (trace.fail()) {
            err << fmt::format("tilekeep-sim: cannot write the trace file \"{}\"\n",
                               options.traceFile);
            exitCode = 1;
        }
    }
    ResetEngine();
    return exitCode;
}

// The exit code is 0 for success, 1 for a failed check, match or run and 2 for a bad command line.
// The order of the tests decides between options given together: --check-levels wins over
// --levels.
int SimMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    SimOptions options;
    if (auto code = ParseOptions(argc, argv, options, out, err)) return *code;
    if (options.checkLevels) return CheckLevels(out) == 0 ? 0 : 1;
    if (options.levels > 0) return RunLevels(options, out, err);
    const auto result = RunMatch(options, out, err);
    if (!result) return 1;
    // The JSON line is held back after a broken invariant, so a reader of the output does not take
    // the match for a finished one.
    if (!result->invariantBreak.empty()) {
        err << "tilekeep-sim: invariant broken at " << result->invariantBreak << '\n';
        return 1;
    }
    out << ResultJson(*result) << std::endl;
    return 0;
}

}  // namespace Sim
