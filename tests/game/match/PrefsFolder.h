/*
 * Gives a test a preference folder of its own, named after the process, suite and test, by
 * pointing the global store there, and deletes it afterwards.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/Prefs.h"

namespace MatchTests {

// A fresh preference store in a folder of its own for each test.
class PrefsFolder {
public:
    PrefsFolder() {
        // Null outside a running test, so construct this only within one.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "tilekeep-match-" + std::to_string(::getpid()) + "-" +
                           info->test_suite_name() + "-" + info->name();
        // Parameterized test names contain slashes, which would otherwise create nested folders.
        for (char& c : name)
            if (c == '/') c = '_';
        _folder = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        Engine::Prefs::SetDataFolder(_folder);
    }
    ~PrefsFolder() {
        // The store leaves the folder before it is deleted.
        Engine::Prefs::SetDataFolder(_folder / "unused");
        std::filesystem::remove_all(_folder);
    }
    PrefsFolder(const PrefsFolder&) = delete;
    PrefsFolder& operator=(const PrefsFolder&) = delete;

private:
    std::filesystem::path _folder;
};

}  // namespace MatchTests
