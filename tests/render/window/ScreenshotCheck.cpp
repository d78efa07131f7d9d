// Runs `tilekeep --screenshot` under xvfb-run and checks the picture: the window's size, not
// blank, and every player of the level showing in its colour on about the share of the board
// its tiles have in the level file. Exit 0 pass, 1 fail, 77 skipped (no X server to be had).
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/Content/MainSceneHud.h"
#include "tests/render/window/WindowRun.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;
constexpr int kSkipped = WindowRun::kSkipped;

struct Args {
    std::string tilekeep, assets, out, size, expectSize;
    int level = 1, seed = 3, frames = 120;
    bool hud = false;
};

bool Parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; i += 2) {
        if (std::string(argv[i]) == "--hud") {
            a.hud = true;
            --i;
            continue;
        }
        if (i + 1 >= argc) return false;
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--tilekeep")
            a.tilekeep = value;
        else if (key == "--assets")
            a.assets = value;
        else if (key == "--out")
            a.out = value;
        else if (key == "--size")
            a.size = value;
        else if (key == "--expect-size")
            a.expectSize = value;
        else if (key == "--level")
            a.level = std::stoi(value);
        else if (key == "--seed")
            a.seed = std::stoi(value);
        else if (key == "--frames")
            a.frames = std::stoi(value);
        else
            return false;
    }
    if (a.expectSize.empty()) a.expectSize = a.size;
    return !a.tilekeep.empty() && !a.assets.empty() && !a.out.empty() && !a.expectSize.empty();
}

std::optional<nlohmann::json> ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        std::cerr << fmt::format("{}: {}\n", file.string(), e.what());
        return std::nullopt;
    }
}

struct Reference {
    std::string name;
    std::array<float, 3> color;
};

// The reference colour whose shade (brightness scaled within the lighting's range) the pixel
// is, or -1. Lighting scales a surface's colour; what is left over tells colours apart.
int Classify(const std::array<float, 3>& p, const std::vector<Reference>& refs) {
    int best = -1;
    float bestResidual = 0.07f;
    for (std::size_t i = 0; i < refs.size(); ++i) {
        const auto& c = refs[i].color;
        const float cc = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
        const float k = (p[0] * c[0] + p[1] * c[1] + p[2] * c[2]) / cc;
        if (k < 0.6f || k > 1.15f) continue;
        float residual = 0.0f;
        for (int j = 0; j < 3; ++j) residual += (p[j] - k * c[j]) * (p[j] - k * c[j]);
        residual = std::sqrt(residual);
        if (residual < bestResidual) {
            bestResidual = residual;
            best = static_cast<int>(i);
        }
    }
    return best;
}

int Fail(const std::string& message) {
    std::cerr << "FAIL: " << message << '\n';
    return 1;
}

using Pixels = std::vector<std::uint8_t>;

std::array<float, 3> At(const Pixels& pixels, int w, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
    return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f};
}

float Distance(const std::array<float, 3>& a, const std::array<float, 3>& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// The HUD is there: dark text in the top bar (the level and the counters), four separate
// button faces across the bottom bar; and the board stays clear of both bars.
bool CheckHud(const Pixels& pixels, int w, int h, double hudScale, int firstRow, int endRow,
              const std::vector<Reference>& refs) {
    bool ok = true;
    int ink = 0;
    for (int y = 0; y < firstRow; ++y)
        for (int x = 0; x < w; ++x) {
            const auto p = At(pixels, w, x, y);
            if (std::max({p[0], p[1], p[2]}) < 0.35f) ++ink;
        }
    std::cout << fmt::format("  top bar: {} text pixels\n", ink);
    if (ink < w / 4) {
        std::cerr << "FAIL: no counter or level text in the top bar\n";
        ok = false;
    }
    // Across the buttons' faces between the price and the icon (120 canvas units above the
    // build bar's foot, which keeps the banner's room under it): runs of pixels unlike the
    // background.
    const auto background = At(pixels, w, 1, h / 2);
    const int y = h - static_cast<int>((Content::kBannerRoom + 120) * hudScale);
    int faces = 0;
    bool inFace = false;
    int run = 0;
    for (int x = 0; x < w; ++x) {
        const bool face = Distance(At(pixels, w, x, y), background) > 0.25f;
        run = face ? run + 1 : 0;
        if (face && !inFace && run >= w / 20) {
            ++faces;
            inFace = true;
        }
        if (!face) inFace = false;
    }
    std::cout << fmt::format("  bottom bar: {} button faces\n", faces);
    if (faces != 4) {
        std::cerr << fmt::format("FAIL: {} button faces along the bottom, expected 4\n", faces);
        ok = false;
    }
    // The board ends before the bars: the band's edge rows show (almost) none of it.
    for (int row : {firstRow, firstRow + 1, endRow - 2, endRow - 1}) {
        int board = 0;
        for (int x = 0; x < w; ++x)
            if (Classify(At(pixels, w, x, row), refs) >= 0) ++board;
        if (board > w / 50) {
            std::cerr << fmt::format("FAIL: the board reaches row {}, under a HUD bar\n", row);
            ok = false;
            break;
        }
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (!Parse(argc, argv, a)) {
        std::cerr
            << "usage: render_screenshot_check --tilekeep EXE --assets DIR --out PNG "
               "[--size WxH] [--expect-size WxH] [--level N] [--seed S] [--frames F] [--hud]\n";
        return 2;
    }

    // The level and the owners' colours, from the same files the game reads.
    const fs::path levelFile =
        fs::path(a.assets) / "levels" / fmt::format("Level {}.json", a.level);
    const fs::path templatesFile = fs::path(a.assets) / "Templates.json";
    const auto level = ReadJson(levelFile);
    const auto templates = ReadJson(templatesFile);
    if (!level || !level->contains("tiles")) return Fail(levelFile.string() + ": no /tiles");
    if (!templates || !templates->contains("colors"))
        return Fail(templatesFile.string() + ": no /colors");
    const std::map<char, std::string> owners = {
        {'M', "main"}, {'R', "red"}, {'P', "purple"}, {'Y', "yellow"}, {'.', "unowned"}};
    std::map<std::string, int> tiles;
    int totalTiles = 0;
    for (const auto& row : (*level)["tiles"])
        for (char ch : row.get<std::string>())
            if (auto it = owners.find(ch); it != owners.end()) {
                ++tiles[it->second];
                ++totalTiles;
            }
    std::vector<Reference> refs;
    for (const auto& [ch, name] : owners) {
        const auto& c = (*templates)["colors"].at(name);
        refs.push_back({name, {c[0].get<float>(), c[1].get<float>(), c[2].get<float>()}});
    }

    // The window.
    const auto prefix = WindowRun::XServerPrefix(std::cout);
    if (!prefix) {
        std::cout << "SKIPPED: neither xvfb-run nor an X server (DISPLAY) is available, so "
                     "tilekeep cannot open its window\n";
        return kSkipped;
    }
    std::vector<std::string> command = *prefix;
    fs::create_directories(fs::path(a.out).parent_path());
    fs::remove(a.out);
    for (const std::string& s :
         {a.tilekeep, std::string("--screenshot"), a.out, std::string("--frames"),
          std::to_string(a.frames), std::string("--level"), std::to_string(a.level),
          std::string("--seed"), std::to_string(a.seed)})
        command.push_back(s);
    if (!a.size.empty()) {
        command.push_back("--size");
        command.push_back(a.size);
    }
    if (const int rc = WindowRun::Spawn(command); rc != 0)
        return Fail(fmt::format("tilekeep exited with {}", rc));

    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(a.out.c_str(), &w, &h, &channels, 3);
    if (!data) return Fail(a.out + ": not a readable PNG");
    std::vector<std::uint8_t> pixels(data, data + static_cast<std::size_t>(w) * h * 3);
    stbi_image_free(data);

    if (fmt::format("{}x{}", w, h) != a.expectSize)
        return Fail(fmt::format("{} is {}x{}, the window was {}", a.out, w, h, a.expectSize));

    // The owners' colours are counted between the HUD's bars only: its coins and buttons share
    // some of them.
    const double hudScale = std::sqrt(w / 1080.0 * h / 1920.0);
    const std::size_t firstRow = static_cast<std::size_t>(Content::kHudTopHeight * hudScale);
    const std::size_t endRow = static_cast<std::size_t>(h - Content::kHudBottomHeight * hudScale);
    std::set<int> distinct;
    std::vector<int> counts(refs.size(), 0);
    int board = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        const std::size_t row = i / 3 / static_cast<std::size_t>(w);
        if (row < firstRow || row >= endRow) continue;
        distinct.insert((pixels[i] >> 3) << 10 | (pixels[i + 1] >> 3) << 5 | (pixels[i + 2] >> 3));
        const std::array<float, 3> p{pixels[i] / 255.0f, pixels[i + 1] / 255.0f,
                                     pixels[i + 2] / 255.0f};
        const int k = Classify(p, refs);
        if (k >= 0) {
            ++counts[static_cast<std::size_t>(k)];
            ++board;
        }
    }
    const int total = w * h;
    std::cout << fmt::format("{}: {}x{}, {} distinct colours, board {:.1f}% of the picture\n",
                             a.out, w, h, distinct.size(), 100.0 * board / total);
    if (distinct.size() < 12) return Fail("the picture is blank (under 12 distinct colours)");
    if (board < total / 50) return Fail("the board covers under 2% of the picture");

    bool ok = !a.hud || CheckHud(pixels, w, h, hudScale, static_cast<int>(firstRow),
                                 static_cast<int>(endRow), refs);
    for (std::size_t i = 0; i < refs.size(); ++i) {
        const std::string& name = refs[i].name;
        const double expected = tiles.count(name) ? double(tiles[name]) / totalTiles : 0.0;
        const double share = double(counts[i]) / board;
        std::cout << fmt::format(
            "  {:8} {:3} tiles: expected ~{:5.1f}% of the board, seen {:5.1f}%\n", name,
            tiles.count(name) ? tiles[name] : 0, 100 * expected, 100 * share);
        // Units walk, buildings cover their tiles and a tile or two may change hands in the
        // frames before the picture: the share is only about right.
        if (expected > 0.0 && (share < 0.4 * expected || share > 2.5 * expected + 0.03)) {
            std::cerr << fmt::format("FAIL: {} shows on {:.1f}% of the board, expected ~{:.1f}%\n",
                                     name, 100 * share, 100 * expected);
            ok = false;
        }
        if (expected == 0.0 && share > 0.01) {
            std::cerr << fmt::format("FAIL: {} owns no tile but shows on {:.1f}% of the board\n",
                                     name, 100 * share);
            ok = false;
        }
    }
    // More tiles, more pixels (among owners whose tile counts differ clearly).
    for (std::size_t i = 0; i < refs.size(); ++i)
        for (std::size_t j = 0; j < refs.size(); ++j) {
            const int ti = tiles[refs[i].name], tj = tiles[refs[j].name];
            if (ti >= 2 * tj && tj > 0 && counts[i] <= counts[j]) {
                std::cerr << fmt::format(
                    "FAIL: {} owns {} tiles and {} owns {}, but {} shows less\n", refs[i].name, ti,
                    refs[j].name, tj, refs[i].name);
                ok = false;
            }
        }
    return ok ? 0 : 1;
}
