/*
 * Turns asset names into files under one assets folder and reads them as bytes, text or JSON. The
 * load calls go through Locate, which checks the name, makes sure there is a root and asks Path
 * for the file, logging which of these steps failed; ReadBytes then fetches the content. The root
 * is found on demand and kept in one process-wide state that Root and SetRoot share, so a SetRoot
 * call affects the lookups after it.
 */
#include "engine/platform/Resources.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/base/Debug.h"
#include "engine/platform/JsonText.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

// `known` is true exactly when `root` is non-empty; while it is false, Root searches again.
struct RootState {
    bool known = false;
    fs::path root;
};

// A function-local static is built on first call, so the state is ready even for a caller running
// during static initialisation.
RootState& TheRoot() {
    static RootState state;
    return state;
}

// The error_code overload makes a missing or unreadable path count as "no" instead of throwing.
bool IsDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

fs::path FindRoot() {
    // A variable that is set but empty counts as unset and gives no warning.
    if (const char* env = std::getenv("TILEKEEP_ASSETS"); env && *env) {
        if (IsDirectory(env)) return env;
        Debug::LogWarningFormat("Resources: TILEKEEP_ASSETS={} is not a folder; looking elsewhere",
                                env);
    }
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path dir = exe.parent_path();
        // For /opt/game/bin/app this tries /opt/game/bin/assets, /opt/game/assets, then
        // /opt/assets. The count ends the loop, since the parent of "/" is "/" again and never
        // becomes empty.
        for (int up = 0; up <= 2 && !dir.empty(); ++up, dir = dir.parent_path()) {
            if (IsDirectory(dir / "assets")) return dir / "assets";
        }
    }
#ifdef TILEKEEP_SOURCE_DIR
    if (const fs::path source = fs::path(TILEKEEP_SOURCE_DIR) / "assets"; IsDirectory(source))
        return source;
#endif
    return {};
}

// A name stays inside the assets folder: relative, and no ".." step.
bool ValidName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    // System calls end a path at the first NUL, so the file opened would differ from the name
    // checked.
    if (name.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // Whole steps are compared: "a/../b" is refused, while "a..b" passes. After the last step
    // `start` becomes size + 1, which ends the loop.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

void RefuseName(std::string_view name) {
    Debug::LogErrorFormat(
        "Resources: refused the name \"{}\" (names are relative to the assets folder and may "
        "not contain \"..\")",
        name);
}

std::string NormalisedExtension(std::string_view extension) {
    if (extension.empty() || extension.front() == '.') return std::string(extension);
    return "." + std::string(extension);
}

// Unlike Path, says why nothing was found.
std::optional<fs::path> Locate(std::string_view name, std::string_view extension) {
    // Path makes this check too; doing it first means a refused name is logged once and not also
    // reported as a missing asset.
    if (!ValidName(name)) {
        RefuseName(name);
        return std::nullopt;
    }
    const fs::path root = Resources::Root();
    if (root.empty()) {
        Debug::LogErrorFormat(
            "Resources: cannot load \"{}\": no assets folder found (set TILEKEEP_ASSETS)", name);
        return std::nullopt;
    }
    if (auto path = Resources::Path(name, extension)) return path;
    Debug::LogErrorFormat("Resources: no asset named \"{}{}\" in {}", name,
                          NormalisedExtension(extension), root.string());
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Debug::LogErrorFormat("Resources: cannot open {}", file.string());
        return std::nullopt;
    }
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // gives an empty vector, not nullopt.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) {
        Debug::LogErrorFormat("Resources: cannot read {}", file.string());
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

fs::path Resources::Root() {
    RootState& state = TheRoot();
    if (!state.known) {
        state.root = FindRoot();
        // Keep looking on later calls until a folder turns up.
        state.known = !state.root.empty();
    }
    return state.root;
}

void Resources::SetRoot(const fs::path& root) {
    RootState& state = TheRoot();
    state.root = root;
    state.known = !root.empty();
}

std::optional<fs::path> Resources::Path(std::string_view name, std::string_view extension) {
    if (!ValidName(name)) {
        RefuseName(name);
        return std::nullopt;
    }
    const fs::path root = Root();
    if (root.empty()) return std::nullopt;
    const fs::path base = root / fs::path(std::string(name));
    if (!extension.empty()) {
        fs::path file = base;
        // `+=` appends without a separator and replaces nothing, so "Level 1.5" with "json"
        // becomes "Level 1.5.json".
        file += NormalisedExtension(extension);
        if (IsFile(file)) return file;
        return std::nullopt;
    }
    if (IsFile(base)) return base;
    // "<name>.<anything>", the first in name order so that the choice is the same everywhere.
    const fs::path folder = base.parent_path();
    // The dot belongs to the prefix, so "Level 1" does not match "Level 10.json".
    const std::string stem = base.filename().string() + ".";
    std::optional<fs::path> best;
    std::error_code ec;
    // A folder that can't be opened sets `ec`, so the loop is skipped and the result is nullopt.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (file.size() <= stem.size() || file.compare(0, stem.size(), stem) != 0) continue;
        // Only a plain extension: "Level 1.json" matches "Level 1", "Level 1.json.bak" doesn't.
        if (file.find('.', stem.size()) != std::string::npos) continue;
        if (!IsFile(it->path())) continue;
        // Directory order is unspecified, so the smallest name is kept: "Level 1.json" wins over
        // "Level 1.png".
        if (!best || it->path().filename() < best->filename()) best = it->path();
    }
    return best;
}

std::optional<Resources::Asset> Resources::Load(std::string_view name) {
    auto path = Locate(name, {});
    if (!path) return std::nullopt;
    auto bytes = ReadBytes(*path);
    if (!bytes) return std::nullopt;
    return Asset{std::string(name), *path, std::move(*bytes)};
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view name,
                                                              std::string_view extension) {
    auto path = Locate(name, extension);
    if (!path) return std::nullopt;
    return ReadBytes(*path);
}

std::optional<std::string> Resources::LoadText(std::string_view name, std::string_view extension) {
    auto bytes = LoadBytes(name, extension);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view name) {
    auto path = Locate(name, ".json");
    if (!path) return std::nullopt;
    auto bytes = ReadBytes(*path);
    if (!bytes) return std::nullopt;
    // The parser gets a view into `bytes`, which must stay alive while it runs.
    auto parsed = JsonText::Parse(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!parsed) Debug::LogErrorFormat("Resources: {}: {}", path->string(), parsed.error);
    return std::move(parsed.value);
}

}  // namespace Engine
