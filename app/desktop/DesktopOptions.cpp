/*
 * Turns the command line into a DesktopOptions. CLI11 writes most values straight into the struct
 * while it parses; size, seed, autopilot and the ads flag go through locals first because they
 * need converting. Bad input of every kind checked here leaves by the same exception path, which
 * prints the reason and the usage text. The struct may be partly filled by then, so it is only
 * meant for use when the result is empty.
 */
#include "app/desktop/DesktopOptions.h"

#include <CLI/CLI.hpp>
#include <ostream>
#include <regex>

namespace Desktop {

namespace {

// Upper limit for either side of the window, in pixels.
constexpr int kMaxSide = 8192;

// "540x960" -> width and height; an empty string when it is fine, the problem otherwise.
std::string ParseSize(const std::string& text, int& width, int& height) {
    // The whole text has to match, and five digits at most keep std::stoi within int: 99999 still
    // converts and then fails the kMaxSide check. Being static, the pattern is compiled once.
    static const std::regex pattern(R"((\d{1,5})[xX](\d{1,5}))");
    std::smatch m;
    if (!std::regex_match(text, m, pattern)) return "expected WIDTHxHEIGHT, e.g. 540x960";
    const int w = std::stoi(m[1]), h = std::stoi(m[2]);
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
        return "each side must be 1 to " + std::to_string(kMaxSide) + " pixels";
    // Written only after both sides pass, so a bad size leaves the caller's values alone.
    width = w;
    height = h;
    return {};
}

}  // namespace

std::optional<int> ParseOptions(int argc, const char* const* argv, DesktopOptions& options,
                                std::ostream& out, std::ostream& err) {
    CLI::App app{"tilekeep: the Tilekeep desktop game", "tilekeep"};
    std::string size;
    std::string autopilot = "none";
    int seed = 0;
    // The range starts at 1, so 0 cannot be typed and keeps its meaning of no level given.
    // --bench-frames and --seconds keep 0 for absent in the same way.
    app.add_option("--level", options.level,
                   "play level N (1-based) with a temporary progress unless --data-dir is given")
        ->check(CLI::Range(1, 100000));
    auto* seedOption =
        app.add_option("--seed", seed, "seed of the game's random generator (default: clock)");
    app.add_option("--size", size, "window size in pixels, WIDTHxHEIGHT (default 540x960)");
    app.add_option("--data-dir", options.dataDir, "prefs folder (default: the player's own)");
    app.add_option("--autopilot", autopilot,
                   "demo: who plays the human player, none (you) or builder")
        ->check(CLI::IsMember({"none", "builder"}));
    app.add_option("--scene", options.scene,
                   "main (the game), demo (every model) or ui-demo (every interface widget)")
        ->check(CLI::IsMember({"main", "demo", "ui-demo"}));
    app.add_flag("--no-fxaa", options.noFxaa, "draw without the anti-aliasing pass");
    app.add_option("--trace", options.traceFile,
                   "write every match event to this file as a JSON line (the sim's format)");
    app.add_flag("--print-layout", options.printLayout,
                 "once the level can be played, print the HUD buttons' rectangles and the tiles' "
                 "centres as JSON lines (window pixels from the top-left corner), then the "
                 "units' places and the tutorial's hand as they change");
    app.add_flag("--verbose", options.verbose, "print the engine's information log too");
    app.add_flag("--debug-panel", options.debugPanel,
                 "open the debug panel at the start (F1 or ` opens and closes it)");
    auto* shot = app.add_option("--screenshot", options.screenshot,
                                "render --frames frames on a 1/60 s virtual clock, write the "
                                "window as this PNG and exit")
                     ->type_name("FILE");
    // Giving --frames without --screenshot is a parse error, while the two options below refuse to
    // be combined with it.
    app.add_option("--frames", options.frames, "frames before the screenshot (default 120)")
        ->check(CLI::Range(1, 1000000))
        ->needs(shot);
    app.add_option("--bench-frames", options.benchFrames,
                   "run N frames and print the mean update and draw milliseconds")
        ->check(CLI::Range(1, 1000000))
        ->excludes(shot);
    app.add_option("--seconds", options.seconds,
                   "play for this many seconds of real time, then exit (listening tests)")
        ->check(CLI::Range(0.01, 86400.0))
        ->excludes(shot);
    app.add_option("--popover", options.popover,
                   "open a popover once the level can be played: win, lost, defeat or pause")
        ->check(CLI::IsMember({"win", "lost", "defeat", "pause"}));
    bool noAds = false;
    app.add_flag("--no-ads", noAds, "play without the ads service");
    app.add_flag("--offline", options.offline,
                 "the device has no internet connection: only self-promotion ads show");
    try {
        app.parse(argc, argv);
        // An empty name would leave the interactive game running instead.
        if (shot->count() > 0 && options.screenshot.empty())
            throw CLI::ValidationError("--screenshot needs a file name");
        // Without --size the default width and height stay. The check sits inside the try so that
        // a bad size, such as 0x960, is reported like CLI11's own errors.
        if (!size.empty()) {
            const std::string problem = ParseSize(size, options.width, options.height);
            if (!problem.empty())
                throw CLI::ValidationError("--size", "\"" + size + "\": " + problem);
        }
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so its handler has to come first; the other way
        // round --help would be reported as an error and return 2.
        out << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "tilekeep: " << e.what() << "\n\n" << app.help();
        return 2;
    }
    // Goes by the option's count and not its value, so --seed 0 is a seed while no --seed leaves
    // the optional empty.
    if (seedOption->count() > 0) options.seed = seed;
    options.ads = !noAds;
    // IsMember has already limited the text to none or builder; the fallback covers a name that
    // the simulator's parser does not take.
    options.autopilot = Sim::ParseAutopilotMode(autopilot).value_or(Sim::AutopilotMode::None);
    return std::nullopt;
}

}  // namespace Desktop
