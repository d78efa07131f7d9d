#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

// Facts about the running application and the few requests it makes to the system.
class Application {
public:
    // "0.1.0" unless the runtime set the version from its settings.
    static const std::string& version();
    static void SetVersion(std::string_view version);

    // "Linux", "macOS", "Windows" or "Android".
    static std::string_view platform();

    static bool isFocused();
    static void SetFocused(bool focused);

    // The folder for the user's files (preferences, analytics logs).
    static std::string persistentDataPath();

    // Opens an http or https address with the system's browser, without a shell. Anything else
    // is refused with an error. True if the launcher started.
    static bool OpenURL(std::string_view url);
    // Replaces the launcher (tests, the sim); an empty function restores xdg-open.
    static void SetUrlLauncher(std::function<bool(const std::string&)> launcher);

    // A setting: the desktop backend or a test says what the game sees.
    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    // Asks the runtime to stop after the current frame.
    static void Quit();
    static bool quitRequested();

    // Frames per second the runtime aims at; -1 lets the platform choose.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Back to the start-up settings (tests, the sim between runs); an installed URL launcher
    // stays, so that a test never reaches the real browser by accident.
    static void Reset();
};

}  // namespace Engine
