/*
 * Sends each message to the innermost active LogCapture first, then to stderr if that capture
 * echoes and the level reaches the console threshold. Captures form a stack through one global
 * pointer and the predecessor each one saves, so they must be destroyed in reverse order of
 * creation.
 */
#include "engine/base/Debug.h"

#include <cstdio>

namespace Engine {

namespace {
LogCapture* g_capture = nullptr;
LogLevel g_consoleLevel = LogLevel::Info;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

void Debug::Write(LogLevel level, std::string_view message) {
    if (g_capture) {
        g_capture->_entries.push_back({level, std::string(message)});
        if (!g_capture->_echo) return;
    }
    // Relies on the enum's order: with the threshold at Warning, Info (0) is below 1 and stops
    // here, while Error (2) prints.
    if (static_cast<int>(level) < static_cast<int>(g_consoleLevel)) return;
    // The precision bounds the print, since a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()),
                 message.data());
}

void Debug::SetConsoleLevel(LogLevel level) { g_consoleLevel = level; }

LogCapture::LogCapture(bool echo) : _previous(g_capture), _echo(echo) { g_capture = this; }

LogCapture::~LogCapture() { g_capture = _previous; }

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& e : _entries) n += e.level == level;
    return n;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& e : _entries)
        if (e.level == level && e.message.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& e : _entries)
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace Engine
