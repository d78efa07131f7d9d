#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Parses JSON that comes from a file (assets, prefs) and so may be anything. Our files are
// shallow, small and hand-written, so beyond what plain JSON refuses this also refuses nesting
// deeper than MaxDepth, a key given twice in one object and a NUL byte anywhere. Never throws:
// every problem, a number too large for a double included, comes back as a one-line reason.
class JsonText {
public:
    static constexpr int MaxDepth = 64;

    struct Parsed {
        std::optional<nlohmann::json> value;
        // Empty when the text was read; otherwise why not, e.g. "/tiles: nested deeper than 64".
        std::string error;

        explicit operator bool() const { return value.has_value(); }
    };

    static Parsed Parse(std::string_view text);

    // A value as it would read in the file, cut to about `maxLength` characters, for messages:
    // a whole value may be megabytes long.
    static std::string Quote(const nlohmann::json& value, std::size_t maxLength = 40);
    // A text from a file as a quoted JSON string, escaped and cut the same way.
    static std::string QuoteText(std::string_view text, std::size_t maxLength = 40);
    // The same for a text that is already formatted (an exception's message, say).
    static std::string Shorten(std::string_view text, std::size_t maxLength);
    // An object key as a step of a JSON path in a message: escaped, so a key with a line break
    // stays on one line, and cut to a few dozen characters.
    static std::string Key(std::string_view key);
    // A JSON path may nest MaxDepth keys: cut to a readable length.
    static constexpr std::size_t MaxPathLength = 160;
};

}  // namespace Engine
