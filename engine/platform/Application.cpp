/*
 * Keeps one process-wide record of the application's settings and opens web addresses in the
 * user's browser. Getters and setters work directly on that record, and asking to quit just raises
 * a flag to be polled. An address is checked first, then goes to the installed launcher if there
 * is one, otherwise to xdg-open in a detached process.
 */
#include "engine/platform/Application.h"

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/base/Debug.h"
#include "engine/platform/Prefs.h"

namespace Engine {

namespace {

constexpr const char* kDefaultVersion = "0.1.0";

struct AppState {
    std::string version = kDefaultVersion;
    bool focused = true;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool quitRequested = false;
    int targetFrameRate = -1;
    std::function<bool(const std::string&)> launcher;
};

AppState& State() {
    static AppState state;
    return state;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// http or https, a host, and nothing a launcher could read as a second argument or a command.
bool IsWebAddress(std::string_view url) {
    std::size_t rest;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Without the unsigned cast, UTF-8 bytes would be negative where char is signed and be
        // refused here as control characters.
        if (u <= 0x20 || u == 0x7f) return false;
    }
    const std::size_t hostEnd = url.find_first_of("/?#", rest);
    return (hostEnd == std::string_view::npos ? url.size() : hostEnd) > rest;
}

// fork twice so that the browser is adopted by init and never left as our zombie; a pipe closed
// on exec tells whether xdg-open started.
bool LaunchWithXdgOpen(const std::string& url) {
    int fds[2];
    // A successful exec closes the last write end, so the parent reads end of file; a failed one
    // sends its errno instead.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        Debug::LogErrorFormat("Application.OpenURL: cannot start xdg-open: {}",
                              std::system_category().message(errno));
        return false;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        // Saved before the closes, which may overwrite errno.
        const int err = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        Debug::LogErrorFormat("Application.OpenURL: cannot start xdg-open: {}",
                              std::system_category().message(err));
        return false;
    }
    if (child == 0) {
        ::close(fds[0]);
        const pid_t grandchild = ::fork();
        // _exit skips the exit handlers and stdio buffers copied from the parent. Status 1 reports
        // that the second fork failed.
        if (grandchild != 0) ::_exit(grandchild < 0 ? 1 : 0);
        ::setsid();
        char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()),
                              nullptr};
        ::execvp("xdg-open", argv);
        const int err = errno;
        [[maybe_unused]] ssize_t n = ::write(fds[1], &err, sizeof err);
        ::_exit(127);
    }
    ::close(fds[1]);
    int status = 0;
    // The child exits right after its own fork, so this wait does not last as long as the browser.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t n;
    // Blocks until exec succeeds or fails. The parent's own write end must be closed by now, or
    // end of file would never come.
    while ((n = ::read(fds[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    ::close(fds[0]);
    if (n > 0) {
        Debug::LogErrorFormat("Application.OpenURL: cannot start xdg-open: {}",
                              std::system_category().message(err));
        return false;
    }
    // The pipe is also empty when the second fork failed and exec never ran; the child's exit
    // status tells that from success.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Debug::LogError("Application.OpenURL: cannot start xdg-open: fork failed");
        return false;
    }
    return true;
}

}  // namespace

const std::string& Application::version() {
    return State().version;
}

void Application::SetVersion(std::string_view version) {
    State().version = std::string(version);
}

std::string_view Application::platform() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__)
    return "macOS";
#elif defined(_WIN32)
    return "Windows";
#else
    return "Linux";
#endif
}

bool Application::isFocused() {
    return State().focused;
}

void Application::SetFocused(bool focused) {
    State().focused = focused;
}

std::string Application::persistentDataPath() {
    return Prefs::DataFolder().string();
}

bool Application::OpenURL(std::string_view url) {
    if (!IsWebAddress(url)) {
        Debug::LogErrorFormat(
            "Application.OpenURL: refused \"{}\" (only http and https addresses are opened)", url);
        return false;
    }
    const std::string address(url);
    AppState& state = State();
    return state.launcher ? state.launcher(address) : LaunchWithXdgOpen(address);
}

void Application::SetUrlLauncher(std::function<bool(const std::string&)> launcher) {
    State().launcher = std::move(launcher);
}

NetworkReachability Application::internetReachability() {
    return State().reachability;
}

void Application::SetInternetReachability(NetworkReachability reachability) {
    State().reachability = reachability;
}

void Application::Quit() {
    State().quitRequested = true;
}

bool Application::quitRequested() {
    return State().quitRequested;
}

int Application::targetFrameRate() {
    return State().targetFrameRate;
}

void Application::SetTargetFrameRate(int fps) {
    // Zero and negative rates all become -1, so readers have one value to test for.
    State().targetFrameRate = fps <= 0 ? -1 : fps;
}

void Application::Reset() {
    // The launcher stays: a test that installed one keeps it.
    auto launcher = std::move(State().launcher);
    // Assigned in place: a pending quit request is dropped, and a reference from version() now
    // reads the default.
    State() = AppState{};
    State().launcher = std::move(launcher);
}

}  // namespace Engine
