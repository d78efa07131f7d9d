/*
 * Parses untrusted JSON text into either a value or a one-line reason, and prepares pieces of JSON
 * for messages. While the parser runs, a callback keeps a stack of the open objects and arrays; it
 * enforces the extra limits and turns the stack into a path when it refuses. Parse converts these
 * refusals and the library's exceptions into the error text.
 */
#include "engine/platform/JsonText.h"

#include <fmt/format.h>

#include <set>
#include <vector>

namespace Engine {

namespace {

using nlohmann::json;

// What the parse callback refuses; caught in Parse.
struct Refusal {
    std::string path;
    std::string reason;
};

// Follows where the parser is, so that a refusal names the JSON path of the field.
class Watcher {
public:
    bool operator()(int /*depth*/, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                // Tested before the push: 64 open containers are accepted and the 65th is refused.
                if (_frames.size() >= static_cast<std::size_t>(JsonText::MaxDepth))
                    throw Refusal{Path(_frames.size()),
                                  fmt::format("nested deeper than {} levels", JsonText::MaxDepth)};
                _frames.push_back({event == json::parse_event_t::array_start, 0, {}, {}});
                break;
            case json::parse_event_t::key: {
                Frame& top = _frames.back();
                top.key = parsed.get<std::string>();
                // `top.key` is already set, so the path names the repeated key: {"a":1,"a":2}
                // gives "/a: given twice".
                if (!top.keys.insert(top.key).second)
                    throw Refusal{Path(_frames.size()), "given twice"};
                break;
            }
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                // Pop first, so that the closed container counts as an element of its parent: in
                // [[1],5] the outer index becomes 1 before 5 is read.
                _frames.pop_back();
                ElementDone();
                break;
            case json::parse_event_t::value:
                ElementDone();
                break;
        }
        return true;
    }

private:
    // Arrays use `index`, the position of the element being read; objects use `key`, the latest
    // one, and `keys`, those seen so far.
    struct Frame {
        bool isArray;
        std::size_t index;
        std::string key;
        std::set<std::string, std::less<>> keys;
    };

    void ElementDone() {
        if (!_frames.empty() && _frames.back().isArray) ++_frames.back().index;
    }

    // The path of the current element of the first `count` frames.
    std::string Path(std::size_t count) const {
        std::string path;
        for (std::size_t i = 0; i < count; ++i) {
            const Frame& f = _frames[i];
            path += '/';
            path += f.isArray ? std::to_string(f.index) : JsonText::Key(f.key);
        }
        return JsonText::Shorten(path, JsonText::MaxPathLength);
    }

    std::vector<Frame> _frames;
};

}  // namespace

JsonText::Parsed JsonText::Parse(std::string_view text) {
    Parsed out;
    // The parser would stop at a NUL and ignore whatever follows it.
    if (auto nul = text.find('\0'); nul != std::string_view::npos) {
        out.error = fmt::format("not valid JSON: a NUL byte at byte {}", nul);
        return out;
    }
    try {
        out.value = json::parse(text.begin(), text.end(), Watcher{});
    } catch (const Refusal& r) {
        out.error = r.path.empty() ? r.reason : fmt::format("{}: {}", r.path, r.reason);
    } catch (const json::exception& e) {
        // Parse errors and numbers beyond a double alike; drop the "[json.exception.x] " tag.
        std::string_view what = e.what();
        // Removes the tag only at the start, so a "] " inside the message itself survives.
        if (auto tag = what.find("] ");
            what.starts_with("[json.exception") && tag != std::string_view::npos)
            what.remove_prefix(tag + 2);
        out.error = "not valid JSON: " + Shorten(what, 160);
    }
    if (!out.error.empty()) out.value.reset();
    return out;
}

std::string JsonText::Quote(const json& value, std::size_t maxLength) {
    // Compact output stays on one line, and invalid UTF-8 is replaced because dump would otherwise
    // throw.
    return Shorten(value.dump(-1, ' ', false, json::error_handler_t::replace), maxLength);
}

std::string JsonText::QuoteText(std::string_view text, std::size_t maxLength) {
    return Quote(json(std::string(text)), maxLength);
}

std::string JsonText::Key(std::string_view key) {
    const std::string quoted =
        json(std::string(key)).dump(-1, ' ', false, json::error_handler_t::replace);
    // Drops the surrounding quotes but keeps the escapes: a"b is dumped as "a\"b" and comes back
    // as a\"b.
    return Shorten(std::string_view(quoted).substr(1, quoted.size() - 2), 40);
}

std::string JsonText::Shorten(std::string_view text, std::size_t maxLength) {
    if (text.size() <= maxLength) return std::string(text);
    // The limit counts bytes, without the added dots. `cut` is the first byte dropped: for "abcéx"
    // and a limit of 4 it lands inside é, steps back to 3 and gives "abc...".
    std::size_t cut = maxLength;
    // Never split a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

}  // namespace Engine
