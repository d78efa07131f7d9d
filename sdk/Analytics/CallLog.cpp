/*
 * Appends JSON lines to a file under the data folder, keeping the stream open between calls and
 * choosing the file again only when the folder changes; it also shortens API keys for such lines.
 */
#include "sdk/Analytics/CallLog.h"

#include <system_error>

#include "engine/base/Debug.h"
#include "engine/platform/Prefs.h"

namespace Sdk::Analytics {

std::filesystem::path CallLog::Path() const {
    return Engine::Prefs::DataFolder() / "analytics" / _fileName;
}

void CallLog::Write(const nlohmann::ordered_json& line) {
    // The path follows from the data folder alone: it is built again only when the folder
    // reads differently.
    std::filesystem::path folder = Engine::Prefs::DataFolder();
    if (_folderRead && folder.native() == _folder.native()) {
        // After a failed open the stream tests false, so lines are dropped without another error
        // until the folder changes.
        if (_out) WriteLine(line);
        return;
    }
    _folderRead = true;
    _folder = std::move(folder);
    const std::filesystem::path path = Path();
    if (path != _openPath) {
        _out.close();
        // Closing a stream that was never opened sets its fail bit, as on the first line.
        _out.clear();
        _openPath = path;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        _out.open(path, std::ios::out | std::ios::app);
        if (!_out)
            Engine::Debug::LogErrorFormat("Analytics stand-in: cannot write \"{}\"", path.string());
    }
    if (_out) WriteLine(line);
}

void CallLog::WriteLine(const nlohmann::ordered_json& line) {
    _out << line.dump() << '\n';
    _out.flush();
}

std::string MaskedKey(const std::string& key) {
    if (key.empty()) return "";
    // 15 characters give only the stars; 16 add the last four.
    if (key.size() < 16) return "****";
    return "****" + key.substr(key.size() - 4);
}

}  // namespace Sdk::Analytics
