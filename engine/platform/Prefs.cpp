#include "engine/platform/Prefs.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <variant>

#include "engine/base/Debug.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    bool loaded = false;
    bool folderKnown = false;
    fs::path folder;
    std::map<std::string, Value, std::less<>> values;
};

Store& TheStore() {
    static Store store;
    return store;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

fs::path DefaultFolder() {
    if (auto dir = Env("TILEKEEP_DATA_DIR"); !dir.empty()) return dir;
    if (auto xdg = Env("XDG_DATA_HOME"); !xdg.empty()) return fs::path(xdg) / "tilekeep";
    std::string home = Env("HOME");
    if (home.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    if (home.empty()) home = ".";
    return fs::path(home) / ".local" / "share" / "tilekeep";
}

std::string ErrnoText(int err) {
    return std::system_category().message(err);
}

// Reads the whole file; nullopt-like false with errno kept in err.
bool ReadFile(const fs::path& file, std::string& out, int& err) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return false;
    }
    out.clear();
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

void SetAside(const fs::path& file, const std::string& reason) {
    const std::string base = fmt::format("{}.corrupt-{}", file.string(), std::time(nullptr));
    std::string target = base;
    std::error_code ec;
    for (int i = 1; fs::exists(fs::symlink_status(target, ec)); ++i)
        target = fmt::format("{}-{}", base, i);
    fs::rename(file, target, ec);
    if (ec) {
        Debug::LogWarningFormat(
            "Prefs: {} is corrupt ({}) and could not be set aside ({}); "
            "starting with empty preferences",
            file.string(), reason, ec.message());
        return;
    }
    Debug::LogWarningFormat(
        "Prefs: {} is corrupt ({}); set aside as {}, starting with empty "
        "preferences",
        file.string(), reason, target);
}

void Load(Store& store) {
    store.values.clear();
    store.loaded = true;
    const fs::path file = Prefs::FilePath();

    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) return;  // a first start: nothing stored yet
    std::string text;
    int err = 0;
    if (!fs::is_regular_file(status)) {
        SetAside(file, "not a regular file");
        return;
    }
    if (!ReadFile(file, text, err)) {
        SetAside(file, fmt::format("unreadable: {}", ErrnoText(err)));
        return;
    }

    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        SetAside(file, e.what());
        return;
    }
    if (!doc.is_object()) {
        SetAside(file, "the top level is not a JSON object");
        return;
    }

    for (const auto& [key, v] : doc.items()) {
        if (v.is_number_integer()) {
            // Both signed and unsigned integers arrive here; only the int range is ours.
            const bool fits = v.is_number_unsigned()
                                  ? v.get<std::uint64_t>() <=
                                        static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                  : (v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                     v.get<std::int64_t>() <= std::numeric_limits<int>::max());
            if (fits) {
                store.values.emplace(key, static_cast<int>(v.get<std::int64_t>()));
                continue;
            }
        } else if (v.is_number_float()) {
            const double d = v.get<double>();
            if (std::isfinite(static_cast<float>(d))) {
                store.values.emplace(key, static_cast<float>(d));
                continue;
            }
        } else if (v.is_string()) {
            store.values.emplace(key, v.get<std::string>());
            continue;
        }
        Debug::LogWarningFormat(
            "Prefs: {}: /{}: ignored value {} (expected a 32-bit integer, a float or a text)",
            file.string(), key, v.dump());
    }
}

Store& Loaded() {
    Store& store = TheStore();
    if (!store.loaded) Load(store);
    return store;
}

nlohmann::json ToJson(const Store& store) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : store.values) {
        if (const int* i = std::get_if<int>(&value)) {
            doc[key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            // The shortest text that reads back as the same float, so the file shows 0.3
            // and not the widened 0.30000001192092896.
            doc[key] = std::strtod(fmt::format("{}", *f).c_str(), nullptr);
        } else {
            doc[key] = std::get<std::string>(value);
        }
    }
    return doc;
}

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Temp file in the same folder, fsync, rename over the old file, fsync the folder: a crash at
// any point leaves the old or the new file complete.
bool WriteAtomically(const fs::path& file, const std::string& text) {
    const fs::path folder = file.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        Debug::LogErrorFormat("Prefs: cannot write {}: cannot create the folder {}: {}",
                              file.string(), folder.string(), ec.message());
        return false;
    }
    const fs::path temp = fs::path(file.string() + ".tmp");
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Debug::LogErrorFormat("Prefs: cannot write {}: {}", file.string(), ErrnoText(errno));
        return false;
    }
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Debug::LogErrorFormat("Prefs: cannot write {}: {}", file.string(), ErrnoText(err));
        return false;
    }
    // The rename is durable only once the folder's entry is.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void Put(std::string_view key, Value value) {
    Store& store = Loaded();
    auto it = store.values.find(key);
    if (it == store.values.end())
        store.values.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    Prefs::Save();
}

template <class T>
const T* Find(std::string_view key) {
    Store& store = Loaded();
    auto it = store.values.find(key);
    return it == store.values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

void Prefs::SetInt(std::string_view key, int value) {
    Put(key, value);
}

void Prefs::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Debug::LogErrorFormat("Prefs: SetFloat(\"{}\"): refused a non-finite value", key);
        return;
    }
    Put(key, value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) {
    return Loaded().values.contains(key);
}

void Prefs::DeleteKey(std::string_view key) {
    Store& store = Loaded();
    auto it = store.values.find(key);
    if (it == store.values.end()) return;
    store.values.erase(it);
    Save();
}

void Prefs::DeleteAll() {
    Loaded().values.clear();
    Save();
}

bool Prefs::Save() {
    const Store& store = Loaded();
    // Invalid UTF-8 in a text is written as U+FFFD rather than failing the whole save.
    const std::string text =
        ToJson(store).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return WriteAtomically(FilePath(), text);
}

fs::path Prefs::DataFolder() {
    Store& store = TheStore();
    if (!store.folderKnown) {
        store.folder = DefaultFolder();
        store.folderKnown = true;
    }
    return store.folder;
}

void Prefs::SetDataFolder(const fs::path& folder) {
    Store& store = TheStore();
    store.folder = folder;
    store.folderKnown = !folder.empty();
    store.loaded = false;
    store.values.clear();
}

void Prefs::Reload() {
    Store& store = TheStore();
    store.loaded = false;
    store.values.clear();
}

fs::path Prefs::FilePath() {
    return DataFolder() / "prefs.json";
}

}  // namespace Engine
