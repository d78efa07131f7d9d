// Speed of the headless match: game seconds played per wall-clock second (the level build
// included), for every level in assets/levels on many seeds with the builder autopilot, up to
// 900 game seconds each. Prints, per level and then for all levels together,
//   sim level=<n> median=<x> worst=<y> ...
// The matches are shared among one worker process per core the program may run on (the engine
// is one per process), so `taskset -c N bench_sim` measures them one after another on core N.
// On a busy machine the wall clock counts the neighbours' turns on the core too; the speeds by
// the worker's CPU time are printed beside them.
//   bench_sim [--seeds N] [--jobs N] [--max-seconds S]
#include <sched.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/sim/runner/SimMatch.h"
#include "engine/base/Debug.h"
#include "engine/platform/Resources.h"

namespace {

// Holds what the command line may override. A jobs of 0 can only mean that the option was not
// given, because ParsePositive refuses zero.
struct Settings {
    int seeds = 20;
    int jobs = 0;  // 0: the cores this process may run on
    double maxSeconds = 900.0;
};

// One match as a worker reports it to the parent through a pipe.
struct Record {
    int level = 0;
    int seed = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
    // A fixed array instead of a std::string keeps the record free of pointers, so its raw bytes
    // mean the same in the parent process.
    char result[12] = {};
    bool ok = false;
};

// Accepts the text only if all of it is one number above zero: "20x" stops at the x, an empty text
// leaves end at its start, an overflow sets errno, and NaN fails the comparison. `value` is
// overwritten even when the result is false.
bool ParsePositive(const char* text, double& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text, &end);
    return errno == 0 && end != text && *end == '\0' && value > 0.0;
}

// Reads name and value pairs. The value is checked before the name, so an unknown option with no
// number after it gets the message about the number and not the usage line.
bool ParseArguments(int argc, char** argv, Settings& settings) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        double value = 0.0;
        if (i + 1 >= argc || !ParsePositive(argv[i + 1], value)) {
            std::fprintf(stderr, "bench_sim: %s needs a positive number\n", argv[i]);
            return false;
        }
        ++i;
        // A fraction fails this test and ends at the usage message: 2.5 is cast to 2, which
        // differs.
        if (name == "--seeds" && value == static_cast<int>(value)) {
            settings.seeds = static_cast<int>(value);
        } else if (name == "--jobs" && value == static_cast<int>(value)) {
            settings.jobs = static_cast<int>(value);
        } else if (name == "--max-seconds") {
            settings.maxSeconds = value;
        } else {
            std::fprintf(stderr, "usage: bench_sim [--seeds N] [--jobs N] [--max-seconds S]\n");
            return false;
        }
    }
    return true;
}

std::vector<int> ShippedLevels() {
    namespace fs = std::filesystem;
    std::vector<int> levels;
    const fs::path folder = Engine::Resources::Root() / "levels";
    // With an error code, a folder that cannot be opened gives an empty range instead of an
    // exception; main then reports that there are no levels.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".json" || !stem.starts_with("Level ")) continue;
        try {
            // Skips the six characters of "Level ", so "Level 12.json" gives 12. std::stoi throws
            // when no number follows or it does not fit an int, and the file is passed over.
            levels.push_back(std::stoi(stem.substr(6)));
        } catch (const std::exception&) {
        }
    }
    // Directory order is unspecified; sorting gives each worker the same matches on every run with
    // the same settings.
    std::sort(levels.begin(), levels.end());
    return levels;
}

// CPU time used by the whole process, all its threads included. Only the difference between two
// calls is of use.
double CpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

Record Play(int level, int seed, double maxSeconds) {
    Sim::SimOptions options;
    options.level = level;
    options.seed = seed;
    options.maxSeconds = maxSeconds;
    options.autopilot = Sim::AutopilotMode::Builder;
    options.jsonOnly = true;
    // The match writes into these strings, which keeps its output out of the report; `err` is
    // shown only when the match gives no result.
    std::ostringstream out;
    std::ostringstream err;
    Record record;
    record.level = level;
    record.seed = seed;
    const double cpuStart = CpuSeconds();
    const auto result = Sim::RunMatch(options, out, err);
    record.cpuSeconds = CpuSeconds() - cpuStart;
    if (!result) {
        std::fprintf(stderr, "bench_sim: level %d seed %d: %s", level, seed, err.str().c_str());
        // Returned with ok still false and sent like any other record, so one failed match does
        // not stop the worker's remaining ones.
        return record;
    }
    record.ok = true;
    record.gameSeconds = result->gameSeconds;
    record.wallSeconds = result->wallSeconds;
    std::snprintf(record.result, sizeof record.result, "%s", result->result.c_str());
    return record;
}

// A pipe may take only part of the data at once, so this goes on from where the last write stopped
// and retries one that a signal interrupted.
bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The bytes read, `size` unless the pipe ended (or failed) first.
std::size_t ReadAll(int fd, void* data, std::size_t size) {
    char* p = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, p + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// Runs the matches of worker `worker` (every jobs-th one) in one child process; returns its
// pid and the reading end of its pipe.
std::pair<pid_t, int> StartWorker(const std::vector<std::pair<int, int>>& matches, int worker,
                                  int jobs, double maxSeconds) {
    int fds[2];
    if (::pipe(fds) != 0) return {-1, -1};
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return {-1, -1};
    }
    if (pid == 0) {
        ::close(fds[0]);
        // Striding deals the matches out in turn: with 3 jobs, worker 1 plays matches 1, 4, 7 and
        // so on. That spreads the seeds of a slow level over the workers.
        for (std::size_t i = static_cast<std::size_t>(worker); i < matches.size();
             i += static_cast<std::size_t>(jobs)) {
            const Record record = Play(matches[i].first, matches[i].second, maxSeconds);
            // _exit leaves without running the exit handlers or flushing the stdio buffers copied
            // from the parent. The nonzero status makes the parent fail the run.
            if (!WriteAll(fds[1], &record, sizeof record)) ::_exit(3);
        }
        ::close(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    // The parent has closed its writing end by now. If it stayed open, ReadAll would never see the
    // end of the pipe and main would hang.
    return {pid, fds[0]};
}

double Speed(const Record& r) {
    return r.wallSeconds > 0.0 ? r.gameSeconds / r.wallSeconds : 0.0;
}

double CpuSpeed(const Record& r) {
    return r.cpuSeconds > 0.0 ? r.gameSeconds / r.cpuSeconds : 0.0;
}

// Takes a copy because it sorts. An even count averages the middle two, so 10, 20, 30, 40 gives
// 25. The list must not be empty.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// Needs at least one record. The worst match named in the line is the slowest by wall clock;
// cpu-worst is found separately and may belong to another match.
void PrintLine(const std::string& level, const std::vector<Record>& records) {
    std::vector<double> speeds, cpuSpeeds;
    const Record* worst = &records.front();
    double game = 0.0, wall = 0.0, worstCpu = CpuSpeed(records.front());
    for (const Record& r : records) {
        speeds.push_back(Speed(r));
        cpuSpeeds.push_back(CpuSpeed(r));
        if (Speed(r) < Speed(*worst)) worst = &r;
        worstCpu = std::min(worstCpu, CpuSpeed(r));
        game += r.gameSeconds;
        wall += r.wallSeconds;
    }
    std::printf(
        "sim level=%s median=%.0f worst=%.0f cpu-median=%.0f cpu-worst=%.0f (%zu matches, worst: "
        "level %d seed %d, %s after %.1f game s in %.3f wall s; %.0f game s in %.2f wall s in "
        "all)\n",
        level.c_str(), Median(speeds), Speed(*worst), Median(cpuSpeeds), worstCpu, records.size(),
        worst->level, worst->seed, worst->result, worst->gameSeconds, worst->wallSeconds, game,
        wall);
}

}  // namespace

// Exits with 2 for bad arguments and with 1 when the levels, a worker or a match fail.
int main(int argc, char** argv) {
    Settings settings;
    if (!ParseArguments(argc, argv, settings)) return 2;
    const std::vector<int> levels = ShippedLevels();
    if (levels.empty()) {
        std::fprintf(stderr, "bench_sim: no level files in %s\n",
                     (Engine::Resources::Root() / "levels").string().c_str());
        return 1;
    }
    // Set before the workers are forked, so that they inherit it.
    Engine::Debug::SetConsoleLevel(Engine::LogLevel::Warning);

    int jobs = settings.jobs;
    if (jobs == 0) {
        cpu_set_t cores;
        jobs = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
    }
    std::vector<std::pair<int, int>> matches;
    for (int level : levels)
        for (int seed = 1; seed <= settings.seeds; ++seed) matches.emplace_back(level, seed);
    // No worker is left without a match. There is at least one level and one seed here, so the
    // upper bound is never below 1.
    jobs = std::clamp(jobs, 1, static_cast<int>(matches.size()));
    std::printf("sim: %zu levels x %d seeds, builder autopilot, %d worker%s\n", levels.size(),
                settings.seeds, jobs, jobs == 1 ? "" : "s");
    // fork copies unflushed stdio buffers, so the line is written out before any worker exists.
    std::fflush(stdout);

    std::vector<std::pair<pid_t, int>> workers;
    for (int w = 0; w < jobs; ++w) {
        workers.push_back(StartWorker(matches, w, jobs, settings.maxSeconds));
        if (workers.back().first < 0) {
            std::fprintf(stderr, "bench_sim: cannot start a worker: %s\n", std::strerror(errno));
            return 1;
        }
    }
    std::vector<Record> records;
    bool failed = false;
    // The pipes are emptied one after another. A worker whose pipe is full waits in WriteAll,
    // outside the timed match, so its speeds do not suffer.
    for (const auto& [pid, fd] : workers) {
        Record record;
        std::size_t n;
        while ((n = ReadAll(fd, &record, sizeof record)) == sizeof record)
            records.push_back(record);
        ::close(fd);
        // Reaped only after its pipe has ended: waiting first could block for ever on a worker
        // that is itself waiting for room in the pipe.
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A remainder in n means the worker stopped in the middle of a record.
        if (n != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
    }
    const auto played =
        std::count_if(records.begin(), records.end(), [](const Record& r) { return r.ok; });
    // One missing or failed match withholds all the speeds, since medians over fewer matches would
    // not compare with other runs.
    if (failed || static_cast<std::size_t>(played) != matches.size()) {
        std::fprintf(stderr, "bench_sim: %zu of %zu matches did not play through\n",
                     matches.size() - static_cast<std::size_t>(played), matches.size());
        return 1;
    }

    std::map<int, std::vector<Record>> byLevel;
    for (const Record& r : records) byLevel[r.level].push_back(r);
    for (const auto& [level, list] : byLevel) PrintLine(std::to_string(level), list);
    // Pools the matches of all levels, so this is the median of the matches and not of the level
    // medians.
    PrintLine("all", records);
    return 0;
}
