#include "engine/platform/Prefs.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <pwd.h>
#include <sys/file.h>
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

#include "engine/base/Debug.h"
#include "engine/platform/JsonText.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

using Value = Prefs::Value;
using Values = Prefs::Values;

struct Store {
    bool loaded = false;
    bool folderKnown = false;
    fs::path folder;
    bool durable = true;  // saves wait for the disk (see WriteAtomically)
    Values values;
    // What this process changed since its last successful save: a value, or nullopt for a
    // deleted key. Only these are written over what the file holds by then.
    std::map<std::string, std::optional<Value>, std::less<>> changes;
    bool cleared = false;   // DeleteAll since the last save
    std::string lastError;  // of the last failed save, so the same failure is logged once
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

// The values in `file`: none when it is missing; a file that is not a readable store is set
// aside and reads as empty.
Values ReadStoreFile(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) return {};  // a first start: nothing stored yet
    if (!fs::is_regular_file(status)) {
        SetAside(file, "not a regular file");
        return {};
    }
    std::string text;
    int err = 0;
    if (!ReadFile(file, text, err)) {
        SetAside(file, fmt::format("unreadable: {}", ErrnoText(err)));
        return {};
    }
    std::string reason;
    auto values = Prefs::ParseFile(text, file.string(), reason);
    if (!values) {
        SetAside(file, reason);
        return {};
    }
    return std::move(*values);
}

void Load(Store& store) {
    store.values = ReadStoreFile(Prefs::FilePath());
    store.changes.clear();
    store.cleared = false;
    store.loaded = true;
}

Store& Loaded() {
    Store& store = TheStore();
    if (!store.loaded) Load(store);
    return store;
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

// Holds an exclusive lock on the store's lock file while it lives; released by the kernel too
// when the process dies.
class StoreLock {
public:
    explicit StoreLock(const fs::path& file) {
        const fs::path lock = fs::path(file.string() + ".lock");
        _fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (_fd < 0) {
            _error = fmt::format("cannot open the lock {}: {}", lock.string(), ErrnoText(errno));
            return;
        }
        while (::flock(_fd, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            _error = fmt::format("cannot lock {}: {}", lock.string(), ErrnoText(errno));
            return;
        }
    }
    ~StoreLock() {
        if (_fd >= 0) ::close(_fd);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // Empty once the lock is held.
    const std::string& error() const { return _error; }

private:
    int _fd = -1;
    std::string _error;
};

// Under the lock no other writer is busy, so a temporary file left now is one a killed writer
// never renamed.
void RemoveStaleTemporaries(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code ec;
    for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->path().filename().string().starts_with(prefix)) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

// A temporary file of this writer's own in the same folder, fsync, rename over the old file,
// fsync the folder: a crash at any point leaves the old or the new file complete. Without
// `durable` the two fsyncs are left out: the rename still replaces the file whole for every
// reader, and only a crash of the machine could lose the save. Empty when it worked, else why
// not.
std::string WriteAtomically(const fs::path& file, const std::string& text, bool durable) {
    const fs::path folder = file.parent_path();
    std::string temp = file.string() + ".tmp-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return ErrnoText(errno);
    bool ok = ::fchmod(fd, 0644) == 0 && WriteAll(fd, text) && (!durable || ::fsync(fd) == 0);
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
        return ErrnoText(err);
    }
    if (!durable) return {};
    // The rename is durable only once the folder's entry is.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

// Reads the file again under the lock, applies this process's changes and writes the result.
// Empty when it worked, else why not.
std::string MergeAndWrite(Store& store) {
    const fs::path file = Prefs::FilePath();
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec)
        return fmt::format("cannot create the folder {}: {}", file.parent_path().string(),
                           ec.message());
    StoreLock lock(file);
    if (!lock.error().empty()) return lock.error();
    RemoveStaleTemporaries(file);

    Values merged = store.cleared ? Values{} : ReadStoreFile(file);
    for (const auto& [key, change] : store.changes) {
        if (change)
            merged.insert_or_assign(key, *change);
        else
            merged.erase(key);
    }
    if (std::string error = WriteAtomically(file, Prefs::FormatFile(merged), store.durable);
        !error.empty())
        return error;
    store.values = std::move(merged);
    store.changes.clear();
    store.cleared = false;
    return {};
}

// One save; `log` false leaves saying it to the caller.
bool SaveStore(bool log) {
    Store& store = TheStore();
    if (!store.loaded) Load(store);
    std::string error = MergeAndWrite(store);
    if (error.empty()) {
        store.lastError.clear();
        return true;
    }
    error = fmt::format("cannot write {}: {}", Prefs::FilePath().string(), error);
    if (log && error != store.lastError) Debug::LogErrorFormat("Prefs: {}", error);
    store.lastError = std::move(error);
    return false;
}

void Put(std::string_view key, Value value) {
    Store& store = Loaded();
    store.values.insert_or_assign(std::string(key), value);
    store.changes.insert_or_assign(std::string(key), std::move(value));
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
    store.changes.insert_or_assign(std::string(key), std::nullopt);
    Save();
}

void Prefs::DeleteAll() {
    Store& store = Loaded();
    store.values.clear();
    store.changes.clear();
    store.cleared = true;
    Save();
}

bool Prefs::Save() {
    return SaveStore(true);
}

std::string Prefs::WriteProblem() {
    return SaveStore(false) ? std::string() : TheStore().lastError;
}

std::optional<Prefs::Values> Prefs::ParseFile(std::string_view text, std::string_view fileName,
                                              std::string& reason) {
    auto parsed = JsonText::Parse(text);
    if (!parsed) {
        reason = parsed.error;
        return std::nullopt;
    }
    const nlohmann::json& doc = *parsed.value;
    if (!doc.is_object()) {
        reason = "the top level is not a JSON object";
        return std::nullopt;
    }
    Values values;
    for (const auto& [key, v] : doc.items()) {
        if (v.is_number_integer()) {
            // Both signed and unsigned integers arrive here; only the int range is ours.
            const bool fits = v.is_number_unsigned()
                                  ? v.get<std::uint64_t>() <=
                                        static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                  : (v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                     v.get<std::int64_t>() <= std::numeric_limits<int>::max());
            if (fits) {
                values.emplace(key, static_cast<int>(v.get<std::int64_t>()));
                continue;
            }
        } else if (v.is_number_float()) {
            const double d = v.get<double>();
            if (std::isfinite(static_cast<float>(d))) {
                values.emplace(key, static_cast<float>(d));
                continue;
            }
        } else if (v.is_string()) {
            values.emplace(key, v.get<std::string>());
            continue;
        }
        Debug::LogWarningFormat(
            "Prefs: {}: /{}: ignored value {} (expected a 32-bit integer, a float or a text)",
            fileName, JsonText::Key(key), JsonText::Quote(v));
    }
    return values;
}

std::string Prefs::FormatFile(const Values& values) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values) {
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
    // Invalid UTF-8 in a text is written as U+FFFD rather than failing the whole save.
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

fs::path Prefs::DataFolder() {
    Store& store = TheStore();
    if (!store.folderKnown) {
        store.folder = DefaultFolder();
        store.folderKnown = true;
    }
    return store.folder;
}

void Prefs::SetDataFolder(const fs::path& folder, bool durable) {
    Store& store = TheStore();
    store.folder = folder;
    store.durable = durable;
    store.folderKnown = !folder.empty();
    store.loaded = false;
    store.values.clear();
    store.lastError.clear();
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
