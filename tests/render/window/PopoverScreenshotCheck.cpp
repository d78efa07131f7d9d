// Runs `tilekeep --popover NAME --screenshot` under xvfb-run and checks that the popover is
// drawn over a dimmed game: the panel's cream face beside its content, the ribbon's colour at
// its left end, and the HUD's cream level label darkened by the dim. Points are canvas units
// from the screen's centre, scaled as the canvas scaler scales them.
//   PopoverScreenshotCheck --tilekeep EXE --popover NAME --size WxH --out FILE.png
// Exit 0 pass, 1 fail, 77 skipped (no X server to be had).
#include <fmt/format.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "tests/render/window/WindowRun.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

using Rgb = std::array<float, 3>;

constexpr Rgb kCream{1.0f, 0.97f, 0.89f};
// The ribbons' colours: orange for a win and the second chance, red for the defeat, blue for
// the pause.
const std::map<std::string, Rgb> kRibbon{{"win", {1.0f, 0.58f, 0.16f}},
                                         {"lost", {1.0f, 0.58f, 0.16f}},
                                         {"defeat", {0.90f, 0.24f, 0.20f}},
                                         {"pause", {0.20f, 0.45f, 0.95f}}};

float Distance(const Rgb& a, const Rgb& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

int Fail(const std::string& message) {
    std::cerr << "FAIL: " << message << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> args;
    for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
    for (const char* key : {"--tilekeep", "--popover", "--size", "--out"})
        if (!args.count(key)) {
            std::cerr << "usage: PopoverScreenshotCheck --tilekeep EXE --popover NAME --size WxH "
                         "--out FILE.png\n";
            return 2;
        }
    const std::string popover = args["--popover"];
    if (!kRibbon.count(popover)) return Fail("unknown popover " + popover);

    const auto prefix = WindowRun::XServerPrefix(std::cout);
    if (!prefix) {
        std::cout << "SKIPPED: neither xvfb-run nor an X server (DISPLAY) is available\n";
        return WindowRun::kSkipped;
    }
    const std::string out = args["--out"];
    std::filesystem::create_directories(std::filesystem::path(out).parent_path());
    std::filesystem::remove(out);
    std::vector<std::string> command = *prefix;
    for (const std::string& s :
         {args["--tilekeep"], std::string("--level"), std::string("3"), std::string("--seed"),
          std::string("2"), std::string("--popover"), popover, std::string("--size"),
          args["--size"], std::string("--screenshot"), out, std::string("--frames"),
          std::string("90")})
        command.push_back(s);
    if (const int rc = WindowRun::Spawn(command); rc != 0)
        return Fail(fmt::format("tilekeep exited with {}", rc));

    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(out.c_str(), &w, &h, &channels, 3);
    if (!data) return Fail(out + ": not a readable PNG");
    const std::vector<std::uint8_t> pixels(data, data + static_cast<std::size_t>(w) * h * 3);
    stbi_image_free(data);

    const float scale = std::sqrt(w / 1080.0f * h / 1920.0f);
    // A canvas point (x right, y up from the screen's centre) as the picture's colour there.
    auto at = [&](float x, float y) {
        const int px = static_cast<int>(std::lround(w / 2.0f + x * scale));
        const int py = static_cast<int>(std::lround(h / 2.0f - y * scale));
        const std::size_t i = (static_cast<std::size_t>(py) * w + px) * 3;
        return Rgb{pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f};
    };
    auto say = [](const Rgb& c) {
        return fmt::format("({:.2f}, {:.2f}, {:.2f})", c[0], c[1], c[2]);
    };

    bool ok = true;
    const Rgb face = at(380.0f, 0.0f);
    std::cout << fmt::format("{}: {}x{}, panel {}, ribbon {}\n", out, w, h, say(face),
                             say(at(-300.0f, 440.0f)));
    if (Distance(face, kCream) > 0.12f) {
        std::cerr << "FAIL: the panel's face is " << say(face) << ", not cream\n";
        ok = false;
    }
    if (const Rgb ribbon = at(-300.0f, 440.0f); Distance(ribbon, kRibbon.at(popover)) > 0.15f) {
        std::cerr << "FAIL: the ribbon is " << say(ribbon) << ", not " << say(kRibbon.at(popover))
                  << '\n';
        ok = false;
    }
    // The level label of the top bar, 285 units from the left edge and 85 from the top.
    const Rgb label = at(285.0f - w / 2.0f / scale, h / 2.0f / scale - 85.0f);
    if (label[0] + label[1] + label[2] > 0.6f * (kCream[0] + kCream[1] + kCream[2])) {
        std::cerr << "FAIL: the HUD's level label is " << say(label) << ": not dimmed\n";
        ok = false;
    }
    return ok ? 0 : 1;
}
