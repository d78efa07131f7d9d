#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Assets loaded by name ("Level 8", "Quorvel/QVSettings") from the assets folder: $TILEKEEP_ASSETS,
// else assets/ beside the executable (or one or two folders up), else the source tree's assets/.
// A name is relative to that folder, uses "/" between folders and never climbs out of it.
// Failures are logged with the name or the file and give nullopt.
class Resources {
public:
    struct Asset {
        std::string name;
        std::filesystem::path path;
        std::vector<std::uint8_t> bytes;

        std::string_view text() const {
            return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
        }
    };

    // The file of any extension named `name` (an exact file name first, then the first
    // "<name>.*" in name order).
    static std::optional<Asset> Load(std::string_view name);
    // "<name>.json", parsed.
    static std::optional<nlohmann::json> LoadJson(std::string_view name);
    // An empty extension looks the name up as Load does; "json" and ".json" are the same.
    static std::optional<std::string> LoadText(std::string_view name,
                                               std::string_view extension = {});
    static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view name,
                                                              std::string_view extension = {});

    // The file the name resolves to, if it exists. A missing file is not an error here (it is
    // a question); a refused name is.
    static std::optional<std::filesystem::path> Path(std::string_view name,
                                                     std::string_view extension = {});

    // The assets folder in use; empty if none was found.
    static std::filesystem::path Root();
    // Overrides the lookup (tests); an empty path goes back to it.
    static void SetRoot(const std::filesystem::path& root);
};

}  // namespace Engine
