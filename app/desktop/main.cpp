// tilekeep: the desktop game on SDL2 and OpenGL; see `tilekeep --help`.
#include <SDL2/SDL_timer.h>
#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <system_error>

#include "app/desktop/DemoScene.h"
#include "app/desktop/DesktopOptions.h"
#include "app/desktop/LayoutReport.h"
#include "app/desktop/UiDemoScene.h"
#include "app/desktop/debug/DebugPanel.h"
#include "app/sim/autopilot/AdViewer.h"
#include "app/sim/autopilot/Autopilot.h"
#include "app/sim/runner/TraceLine.h"
#include "engine/audio/AudioBackend.h"
#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Random.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Runtime.h"
#include "game/Content/LoadingScene.h"
#include "game/Content/MainScene.h"
#include "game/Data/Constants.h"
#include "game/GameGUI/GUIController.h"
#include "game/GameGUI/GUILoadingController.h"
#include "game/GameGUI/Popovers/GUILostPopover.h"
#include "game/GameInput/InputSystem.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/Controllers/MatchEvent.h"
#include "render/DrawList.h"
#include "render/GlRenderer.h"
#include "render/MeshLibrary.h"
#include "render/Screenshot.h"
#include "render/SdlAudioBackend.h"
#include "render/SdlPlatform.h"
#include "sdk/Mediation/MediationOverlay.h"

namespace {

namespace fs = std::filesystem;
using Desktop::DesktopOptions;

// Where the prefs live for this run: --data-dir, a temporary folder for a one-off --level (the
// player's progress stays untouched), or the player's own folder.
class PrefsScope {
public:
    explicit PrefsScope(const DesktopOptions& options) {
        if (!options.dataDir.empty()) {
            std::error_code ignored;
            fs::create_directories(options.dataDir, ignored);
            Engine::Prefs::SetDataFolder(options.dataDir);
        } else if (options.level > 0) {
            std::string pattern = (fs::temp_directory_path() / "tilekeep-XXXXXX").string();
            if (::mkdtemp(pattern.data())) {
                _temporary = pattern;
                Engine::Prefs::SetDataFolder(_temporary);
            }
        }
        // Asked before the first save, so that the failure is said once, by Run.
        _writeProblem = Engine::Prefs::WriteProblem();
        if (options.level > 0)
            Engine::Prefs::SetInt(Data::Constants::Data::CurrentLevel, options.level - 1);
    }
    ~PrefsScope() {
        if (_temporary.empty()) return;
        Engine::Prefs::SetDataFolder({});
        std::error_code ignored;
        fs::remove_all(_temporary, ignored);
    }
    PrefsScope(const PrefsScope&) = delete;
    PrefsScope& operator=(const PrefsScope&) = delete;

    // Why the progress cannot be saved; empty when it can.
    const std::string& writeProblem() const { return _writeProblem; }

private:
    fs::path _temporary;
    std::string _writeProblem;
};

// The SDL_mixer backend while it lives; the silent one again before SDL shuts down.
class SoundScope {
public:
    explicit SoundScope(bool open) {
        if (!open) return;
        std::string error;
        auto backend = Render::SdlAudioBackend::Open(error);
        if (!backend) {
            Engine::Debug::LogWarning("tilekeep: no sound: " + error);
            return;
        }
        Engine::Debug::Log("tilekeep: sound on " + backend->description());
        Engine::AudioSystem::SetBackend(std::move(backend));
    }
    ~SoundScope() { Engine::AudioSystem::SetBackend(nullptr); }
    SoundScope(const SoundScope&) = delete;
    SoundScope& operator=(const SoundScope&) = delete;
};

double CpuMilliseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

int Run(const DesktopOptions& options) {
    Engine::Debug::SetConsoleLevel(options.verbose ? Engine::LogLevel::Info
                                                   : Engine::LogLevel::Warning);
    std::ofstream trace;
    if (!options.traceFile.empty()) {
        trace.open(options.traceFile, std::ios::out | std::ios::trunc);
        if (!trace) {
            std::cerr << fmt::format("tilekeep: cannot write the trace file \"{}\"\n",
                                     options.traceFile);
            return 1;
        }
    }
    PrefsScope prefs(options);
    // A clock seed is kept non-negative, so that it can be given back to --seed as printed.
    const int seed =
        options.seed ? *options.seed : static_cast<int>(std::random_device{}() & 0x7fffffffu);
    Engine::Random::InitState(seed);
    Sim::PrepareAds({options.ads, options.offline, seed});
    Content::RegisterScenes();
    Desktop::DemoScene::Register();
    Desktop::UiDemoScene::Register();

    // The screenshot and the benchmark run on the virtual clock, so that they show the same
    // moment of the match on every machine.
    const bool offline = !options.screenshot.empty() || options.benchFrames > 0;

    Render::SdlPlatform platform;
    Render::SdlPlatform::Options window;
    window.width = options.width;
    window.height = options.height;
    window.vsync = !offline;
    // The anti-aliasing pass already smooths the scene's edges; a multisampled window would only
    // make the software rasteriser shade every full-screen pass four times over.
    window.multisample = options.noFxaa;
    std::string error;
    if (!platform.Open(window, error)) {
        std::cerr << "tilekeep: " << error << '\n';
        return 1;
    }
    const Render::MeshLibrary library = Render::MeshLibrary::Build();
    Render::GlRenderer renderer;
    if (!renderer.Init(library, platform.isES(), error)) {
        std::cerr << "tilekeep: " << error << '\n';
        return 1;
    }
    renderer.SetAntialiasing(!options.noFxaa);
    // A screenshot or a benchmark runs faster than real time: nobody listens.
    const SoundScope sound(!offline);
    // Said on screen too, unless the run is a screenshot or a benchmark that nobody watches.
    auto tell = [&](bool isError, const std::string& title, const std::string& text) {
        std::cerr << "tilekeep: " << text << '\n';
        if (!offline) platform.ShowMessage(isError, title, text);
    };
    // A configuration that cannot be loaded would be played with every price 0.
    if (const std::string problem = Content::MainScene::StartupProblem(); !problem.empty()) {
        tell(true, "Tilekeep cannot start", problem);
        return 1;
    }
    if (!prefs.writeProblem().empty())
        tell(false, "Tilekeep cannot save your progress",
             "the progress will not be saved: " + prefs.writeProblem());

    Render::DrawListBuilder builder(library);
    Render::DrawList list;

    std::unique_ptr<Engine::IClock> clock;
    if (offline)
        clock = std::make_unique<Engine::VirtualClock>(1.0 / 60.0);
    else
        clock = std::make_unique<Engine::WallClock>();
    Engine::Runtime runtime(std::move(clock));
    runtime.SetInputSource([&] {
        platform.PumpEvents();
        runtime.SetApplicationPaused(platform.events().paused());
    });

    // The game itself opens through the splash; a chosen level opens its match directly.
    const char* scene = options.scene == "demo"      ? Desktop::DemoScene::Name
                        : options.scene == "ui-demo" ? Desktop::UiDemoScene::Name
                        : options.level > 0          ? Content::MainScene::Name
                                                     : Content::LoadingScene::Name;
    const std::string what = options.scene != "main" ? std::string(scene)
                             : options.level > 0     ? fmt::format("level {}", options.level)
                                                     : std::string("level from the prefs");
    std::cout << fmt::format("tilekeep: {}, seed {}, {}x{} pixels\n", what, seed,
                             platform.pixelWidth(), platform.pixelHeight());
    Engine::Debug::Log(platform.contextDescription());
    runtime.Start(scene);
    // The network's ads and banner on screen; the player closes them.
    const Engine::Ref<Sdk::Mediation::MediationOverlay> overlay(
        options.scene == "main" && options.ads ? Sdk::Mediation::MediationOverlay::Install()
                                               : nullptr);

    // Behind the splash the match controller appears a few frames after the start: the
    // autopilot and the trace attach to it as soon as it exists.
    Engine::Ref<Gameplay::Controllers::GameController> controllerRef;
    bool controllerLooked = false;
    // The debug panel, hidden until its key is pressed; built with the match controller.
    Engine::Ref<Desktop::DebugPanel> debugPanel;
    int debugKeyPresses = platform.events().debugKeyPresses();
    auto checkDebugKey = [&] {
        const int presses = platform.events().debugKeyPresses();
        if (presses == debugKeyPresses) return;
        debugKeyPresses = presses;
        if (debugPanel) debugPanel->Toggle();
    };
    Engine::ScopedSubscription traceSubscription;
    auto attach = [&] {
        if (controllerRef || (controllerLooked && options.scene != "main")) return;
        controllerLooked = true;
        auto* controller = Engine::FindObjectOfType<Gameplay::Controllers::GameController>();
        if (!controller) {
            if (options.autopilot != Sim::AutopilotMode::None && options.scene != "main")
                Engine::Debug::LogWarning("tilekeep: no GameController in the scene, no autopilot");
            return;
        }
        controllerRef = controller;
        if (options.scene == "main") {
            debugPanel = Desktop::DebugPanel::Create(*controller);
            if (options.debugPanel) debugPanel->Toggle();
        }
        if (options.autopilot != Sim::AutopilotMode::None)
            Sim::AttachAutopilot(options.autopilot, *controller);
        if (trace.is_open()) {
            const double startTime = Engine::Time::time();
            const double startRealtime = Engine::Time::realtimeSinceStartup();
            traceSubscription = controller->matchEvent.Subscribe(
                [&trace, startTime, startRealtime](const Gameplay::Controllers::MatchEvent& event) {
                    trace << Sim::TraceLine(event, Engine::Time::time() - startTime,
                                            Engine::Time::realtimeSinceStartup() - startRealtime)
                          << std::endl;
                });
        }
    };
    attach();
    // The layout goes out on the first frame the human can play (the input is on and no
    // splash covers the board), the units' places every half a second after it, the tutorial's
    // hand whenever it changes.
    bool layoutPrinted = false;
    int framesSinceUnits = 0;
    std::string handLine;
    // The popovers' buttons and the network's ad go out as a block headed {"popovers": N}
    // whenever they change.
    std::string popoverReport;
    int popoverReports = 0;
    auto afterFrame = [&] {
        attach();
        if (!options.printLayout || !controllerRef) return;
        if (layoutPrinted) {
            if (std::string hand =
                    Desktop::HandReport(*controllerRef, options.width, options.height);
                hand != handLine) {
                handLine = std::move(hand);
                std::cout << handLine << std::flush;
            }
            std::string report =
                Desktop::PopoverReport(*controllerRef, options.width, options.height);
            if (overlay) report += Desktop::AdReport(*overlay, options.width, options.height);
            if (report != popoverReport) {
                popoverReport = std::move(report);
                std::cout << fmt::format("{{\"popovers\":{}}}\n", ++popoverReports) << popoverReport
                          << std::flush;
            }
            if (++framesSinceUnits < 30) return;
            framesSinceUnits = 0;
            std::cout << Desktop::UnitsReport(*controllerRef, options.width, options.height)
                      << Desktop::OfferReport(*controllerRef, options.width, options.height)
                      << std::flush;
            return;
        }
        const auto* input = controllerRef->inputSystem.Get();
        if (!input || !input->IsActive() || GameGUI::GUILoadingController::Instance()) return;
        std::cout << Desktop::LayoutReport(*controllerRef, options.width, options.height)
                  << std::flush;
        layoutPrinted = true;
    };

    // --popover: shown on the first frame the level can be played.
    bool popoverOpened = options.popover.empty();
    auto openPopover = [&] {
        if (popoverOpened) return;
        attach();
        if (!controllerRef) return;
        const auto* input = controllerRef->inputSystem.Get();
        auto* gui = controllerRef->guiController.Get();
        if (!input || !input->IsActive() || !gui || GameGUI::GUILoadingController::Instance())
            return;
        popoverOpened = true;
        if (options.popover == "win") {
            gui->ShowWinScreen();
        } else if (options.popover == "pause") {
            controllerRef->OnPause();
        } else {
            gui->ShowLostScreen();
            if (options.popover == "defeat" && gui->lostPopover) gui->lostPopover->OnNoThanks();
        }
    };

    auto draw = [&] {
        builder.Build(list);
        renderer.Draw(list, platform.pixelWidth(), platform.pixelHeight());
    };

    if (!options.screenshot.empty()) {
        for (int i = 0; i < options.frames; ++i) {
            runtime.Frame();
            checkDebugKey();
            openPopover();
            afterFrame();
            draw();
            if (i + 1 < options.frames) platform.Swap();
        }
        const int w = platform.pixelWidth(), h = platform.pixelHeight();
        if (!Render::WritePng(options.screenshot, w, h, renderer.ReadPixels(w, h), error)) {
            std::cerr << "tilekeep: " << error << '\n';
            return 1;
        }
        std::cout << fmt::format("tilekeep: wrote {} ({}x{})\n", options.screenshot, w, h);
        if (controllerRef && !controllerRef->LevelError().empty()) {
            std::cerr << "tilekeep: " << controllerRef->LevelError() << '\n';
            return 1;
        }
        return 0;
    }

    if (options.benchFrames > 0) {
        using Clock = std::chrono::steady_clock;
        Clock::duration update{}, drawing{};
        const double cpuStart = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        double threadCpu = 0.0;
        for (int i = 0; i < options.benchFrames; ++i) {
            const double c0 = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
            const auto t0 = Clock::now();
            runtime.Frame();
            openPopover();
            const auto t1 = Clock::now();
            draw();
            const auto t2 = Clock::now();
            threadCpu += CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - c0;
            platform.Swap();
            update += t1 - t0;
            drawing += t2 - t1;
        }
        // Every thread of the process, the rasteriser's too, swaps included.
        const double cpu = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
        std::cout << fmt::format(
            "frame update_ms={:.3f} draw_ms={:.3f} thread_cpu_ms={:.3f} cpu_ms={:.3f}\n",
            Milliseconds(update) / options.benchFrames, Milliseconds(drawing) / options.benchFrames,
            threadCpu / options.benchFrames, cpu / options.benchFrames);
        return 0;
    }

    const auto started = std::chrono::steady_clock::now();
    const auto playFor = std::chrono::duration<double>(options.seconds);
    while (!Engine::Application::quitRequested()) {
        if (options.seconds > 0.0 && std::chrono::steady_clock::now() - started >= playFor) break;
        runtime.Frame();
        checkDebugKey();
        openPopover();
        afterFrame();
        if (platform.events().minimized()) {
            // Nothing to show: keep the match going without spinning the CPU.
            SDL_Delay(16);
            continue;
        }
        draw();
        platform.Swap();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    DesktopOptions options;
    if (auto code = Desktop::ParseOptions(argc, argv, options, std::cout, std::cerr)) return *code;
    return Run(options);
}
