#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace Fuzz {

// A broken promise of a loader: libFuzzer records the input that led here as a crash.
inline void Require(bool condition, const char* what, std::string_view detail = {}) {
    if (condition) return;
    std::fprintf(stderr, "fuzz: %s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A refusal names the file first and stays one readable line, whatever the input's size.
inline void RequireCleanError(const std::string& error, std::string_view fileName) {
    Require(error.starts_with(fileName), "the error does not start with the file name", error);
    Require(error.size() < 600, "the error quotes too much of the input", error.substr(0, 200));
    Require(error.find('\n') == std::string::npos, "the error spans lines", error);
}

}  // namespace Fuzz
