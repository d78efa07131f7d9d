// Runs `tilekeep --screenshot` without --level under xvfb-run, as a player starts the game:
// at frame 2 the loading splash fills the window (its sky, its title, its bar filling), and
// once the splash has gone the match shows in its place. Exit 0 pass, 1 fail, 77 skipped (no
// X server to be had).
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "game/Content/LoadingSceneLayout.h"
#include "tests/render/window/WindowRun.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

namespace L = Content::LoadingSceneLayout;
namespace fs = std::filesystem;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    float scale = 1.0f;

    L::Rgb At(int x, int y) const {
        const auto i = static_cast<std::size_t>((y * width + x) * 3);
        return {rgb[i] / 255.0f, rgb[i + 1] / 255.0f, rgb[i + 2] / 255.0f};
    }
    // A canvas point (units from the screen's centre, y up) to the picture's pixel.
    L::Rgb AtCanvas(float cx, float cy) const {
        const int x = static_cast<int>(std::lround(0.5f * width + cx * scale));
        const int y = static_cast<int>(std::lround(0.5f * height - cy * scale));
        return At(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1));
    }
};

float Distance(const L::Rgb& a, const L::Rgb& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

std::string Show(const L::Rgb& c) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", c.r, c.g, c.b);
}

// The screenshot after `frames` frames, or nothing when tilekeep failed.
bool Shoot(const std::vector<std::string>& prefix, const std::string& tilekeep,
           const fs::path& dataDir, int frames, const fs::path& out, Picture& p) {
    std::vector<std::string> command = prefix;
    command.push_back(tilekeep);
    for (std::string s : {std::string("--data-dir"), dataDir.string(), std::string("--seed"),
                          std::string("3"), std::string("--frames"), std::to_string(frames),
                          std::string("--screenshot"), out.string()})
        command.push_back(std::move(s));
    fs::remove(out);
    if (const int rc = WindowRun::Spawn(command); rc != 0) {
        std::cerr << "FAIL: tilekeep exited with " << rc << '\n';
        return false;
    }
    int channels = 0;
    stbi_uc* data = stbi_load(out.c_str(), &p.width, &p.height, &channels, 3);
    if (!data) {
        std::cerr << "FAIL: " << out << " is not a readable PNG\n";
        return false;
    }
    p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
    // The canvas scaler matches width and height halfway.
    p.scale = std::sqrt((p.width / 1080.0f) * (p.height / 1920.0f));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 || std::string(argv[1]) != "--tilekeep" || std::string(argv[3]) != "--out-dir") {
        std::cerr << "usage: splash_screenshot_check --tilekeep EXE --out-dir DIR\n";
        return 2;
    }
    const std::string tilekeep = argv[2];
    const fs::path dir = argv[4];
    const auto prefix = WindowRun::XServerPrefix(std::cout);
    if (!prefix) {
        std::cout << "SKIPPED: neither xvfb-run nor an X server (DISPLAY) is available\n";
        return WindowRun::kSkipped;
    }
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");

    bool ok = true;
    auto check = [&](bool good, const std::string& what) {
        std::cout << (good ? "  ok   " : "  FAIL ") << what << '\n';
        ok = ok && good;
    };

    Picture splash;
    if (!Shoot(*prefix, tilekeep, dir / "data", 2, dir / "splash.png", splash)) return 1;
    for (const auto& [x, y] : {std::pair{4, 4}, std::pair{splash.width - 5, 4}}) {
        const L::Rgb corner = splash.At(x, y);
        check(Distance(corner, L::kSkyColor) < 0.06f,
              fmt::format("the splash's sky at ({}, {}): {}", x, y, Show(corner)));
    }
    int titlePixels = 0, area = 0;
    for (float y = -L::kTitleHeight / 2; y < L::kTitleHeight / 2; y += 1.0f / splash.scale)
        for (float x = -L::kTitleWidth / 2; x < L::kTitleWidth / 2; x += 1.0f / splash.scale) {
            ++area;
            titlePixels += Distance(splash.AtCanvas(L::kTitleCentre.x + x, L::kTitleCentre.y + y),
                                    L::kTitleColor) < 0.08f;
        }
    check(titlePixels > area / 10,
          fmt::format("the title's colour on {} of {} pixels of its rectangle", titlePixels, area));
    // The bar fills from the left: its start shows the fill, its end does not yet.
    const float inner = L::kBarWidth / 2 - 30.0f;
    const L::Rgb start = splash.AtCanvas(L::kBarCentre.x - inner, L::kBarCentre.y);
    const L::Rgb end = splash.AtCanvas(L::kBarCentre.x + inner, L::kBarCentre.y);
    check(Distance(start, L::kBarFillColor) < 0.1f,
          fmt::format("the bar's start is filled: {}", Show(start)));
    check(Distance(end, L::kBarFillColor) > 0.3f,
          fmt::format("the bar's end is not filled yet: {}", Show(end)));

    // Five seconds on: the SDK has started (after 1.5 s) and the splash has faded out.
    Picture match;
    if (!Shoot(*prefix, tilekeep, dir / "data", 300, dir / "match.png", match)) return 1;
    const L::Rgb corner = match.At(4, 4);
    check(Distance(corner, L::kSkyColor) > 0.2f,
          fmt::format("the match shows where the splash was: {}", Show(corner)));
    return ok ? 0 : 1;
}
