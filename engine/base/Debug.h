#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

// The engine log. Messages go to stderr unless a capture is active (tests read it instead).
class Debug {
public:
    static void Log(std::string_view message) { Write(LogLevel::Info, message); }
    static void LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void LogError(std::string_view message) { Write(LogLevel::Error, message); }

    template <class... Args>
    static void LogFormat(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void LogWarningFormat(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void LogErrorFormat(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, std::string_view message);

    // Messages below this level are dropped from stderr (captures still see everything).
    static void SetConsoleLevel(LogLevel level);

private:
    friend class LogCapture;
};

// Collects every log entry while alive; nested captures see only what follows them.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    int Count(LogLevel level) const;
    bool Contains(LogLevel level, std::string_view text) const;
    bool Contains(std::string_view text) const;
    void Clear() { _entries.clear(); }

private:
    friend class Debug;
    std::vector<LogEntry> _entries;
    LogCapture* _previous = nullptr;
    bool _echo = false;
};

}  // namespace Engine
