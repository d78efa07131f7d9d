#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Resources.h"

namespace Engine {

// An assets folder of a test's own, Engine::Resources' root while it lives: empty, or a copy of
// the shipped one. Files written into it add or replace assets.
class ScratchAssets {
public:
    enum class Start { Empty, Shipped };

    explicit ScratchAssets(Start start = Start::Empty) {
        static std::atomic<int> count{0};
        _root = std::filesystem::temp_directory_path() /
                ("tilekeep-assets-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::remove_all(_root);
        if (start == Start::Shipped)
            std::filesystem::copy(Resources::Root(), _root,
                                  std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(_root);
        Resources::SetRoot(_root);
    }
    ~ScratchAssets() {
        Resources::SetRoot({});
        std::filesystem::remove_all(_root);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    void Write(const std::filesystem::path& relative, const std::string& text) const {
        std::filesystem::create_directories((_root / relative).parent_path());
        std::ofstream(_root / relative, std::ios::binary | std::ios::trunc) << text;
    }
    void Remove(const std::filesystem::path& relative) const {
        std::filesystem::remove(_root / relative);
    }

private:
    std::filesystem::path _root;
};

}  // namespace Engine
