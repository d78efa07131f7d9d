#pragma once

// What the window tests share: finding a program on PATH and running one to its end.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

extern char** environ;

namespace WindowRun {

namespace fs = std::filesystem;

inline std::optional<std::string> FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return std::nullopt;
}

inline int Spawn(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& s : command) argv.push_back(const_cast<char*>(s.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// How to reach an X server: the prefix that runs a command under xvfb-run with the command's
// own exit status, nothing (DISPLAY is set), or none at all.
inline std::optional<std::vector<std::string>> XServerPrefix(std::ostream& out) {
    if (FindOnPath("xvfb-run"))
        return std::vector<std::string>{"/bin/bash", TILEKEEP_IN_XVFB, "-s",
                                        "-screen 0 1920x1200x24", "--"};
    if (const char* display = std::getenv("DISPLAY"); display && *display) {
        out << "no xvfb-run; using the X server of DISPLAY\n";
        return std::vector<std::string>{};
    }
    return std::nullopt;
}

// Exit code of a window test that had no X server to run in.
inline constexpr int kSkipped = 77;

}  // namespace WindowRun
