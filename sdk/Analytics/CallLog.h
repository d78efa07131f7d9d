#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace Sdk::Analytics {

// What one outside service received: one JSON object per line in
// <player's data folder>/analytics/<fileName>, flushed per line. The file follows the data folder
// when it moves (tests and the sim choose one of their own).
class CallLog {
public:
    explicit CallLog(std::string fileName) : _fileName(std::move(fileName)) {}
    CallLog(const CallLog&) = delete;
    CallLog& operator=(const CallLog&) = delete;

    void Write(const nlohmann::ordered_json& line);
    // Where the next line goes.
    std::filesystem::path Path() const;

private:
    void WriteLine(const nlohmann::ordered_json& line);

    std::string _fileName;
    // The data folder the last line read, and the file it chose.
    bool _folderRead = false;
    std::filesystem::path _folder;
    std::filesystem::path _openPath;
    std::ofstream _out;
};

// An API key as the files show it: never in the clear, only whether it is set and its last four
// characters when it is long enough for them to give nothing away.
std::string MaskedKey(const std::string& key);

}  // namespace Sdk::Analytics
