#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

// The persistent preference store: ints, floats and texts by key, kept in one JSON file
// (prefs.json) in the user's data folder. Every write is flushed at once, replacing the file
// atomically, so a crash leaves either the old or the new content. A corrupt file is set aside
// (prefs.json.corrupt-<unix time>) with a warning and the store starts empty.
// Several processes may share one folder: a save holds an exclusive lock on prefs.json.lock,
// reads the file again and writes it back with only this process's changes applied, so a key
// another process stored and this one did not touch survives.
// Loaded lazily on first use. Failures are logged, never thrown; the same failure once.
class Prefs {
public:
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    // A key holding another type reads as the default: an int is not a float.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the file now; false (with an error logged) if it could not be written.
    static bool Save();
    // Saves now without logging; empty when that worked, else why not. A program asks at start
    // and says it once, so that the log does not repeat it on every later save.
    static std::string WriteProblem();

    // The file's format on its own. The values of a file's text, or nullopt with `reason` set
    // when the file is corrupt; entries of another type are skipped with a warning naming
    // `fileName`.
    static std::optional<Values> ParseFile(std::string_view text, std::string_view fileName,
                                           std::string& reason);
    static std::string FormatFile(const Values& values);

    // $TILEKEEP_DATA_DIR, else $XDG_DATA_HOME/tilekeep, else ~/.local/share/tilekeep,
    // unless SetDataFolder chose one.
    static std::filesystem::path DataFolder();
    // Moves the store to another folder (tests, the sim); it reloads from there on next use.
    // An empty path goes back to the lookup above. A folder that is thrown away afterwards
    // need not survive a crash of the machine: with `durable` false its saves are still
    // atomic but do not wait for the disk.
    static void SetDataFolder(const std::filesystem::path& folder, bool durable = true);
    // Forgets what is in memory; the next use reads the file again.
    static void Reload();
    static std::filesystem::path FilePath();
};

}  // namespace Engine
