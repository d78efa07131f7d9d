// Runs `tilekeep --scene ui-demo --screenshot` under xvfb-run and checks widgets by their
// pixels: the countdown ring drawn on its right half only, the title's colour present, the
// tinted panel in its tint. Exit 0 pass, 1 fail, 77 skipped (no X server to be had).
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/desktop/UiDemoLayout.h"
#include "tests/render/window/WindowRun.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

namespace L = Desktop::UiDemoLayout;
namespace fs = std::filesystem;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // The canvas is the reference screen scaled to the window; y of the picture runs down.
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

L::Rgb Of(const L::Rgb& c) {
    return c;
}

float Distance(const L::Rgb& a, const L::Rgb& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

std::string Show(const L::Rgb& c) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", c.r, c.g, c.b);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 || std::string(argv[1]) != "--tilekeep" || std::string(argv[3]) != "--out") {
        std::cerr << "usage: ui_screenshot_check --tilekeep EXE --out PNG\n";
        return 2;
    }
    const std::string tilekeep = argv[2], out = argv[4];
    const auto prefix = WindowRun::XServerPrefix(std::cout);
    if (!prefix) {
        std::cout << "SKIPPED: neither xvfb-run nor an X server (DISPLAY) is available\n";
        return WindowRun::kSkipped;
    }
    std::vector<std::string> command = *prefix;
    for (const char* s : {"--scene", "ui-demo", "--seed", "1", "--frames", "20", "--screenshot"})
        command.emplace_back(s);
    command.push_back(out);
    command.insert(command.begin() + static_cast<long>(prefix->size()), tilekeep);
    fs::create_directories(fs::path(out).parent_path());
    fs::remove(out);
    if (const int rc = WindowRun::Spawn(command); rc != 0) {
        std::cerr << "FAIL: tilekeep exited with " << rc << '\n';
        return 1;
    }

    Picture p;
    int channels = 0;
    stbi_uc* data = stbi_load(out.c_str(), &p.width, &p.height, &channels, 3);
    if (!data) {
        std::cerr << "FAIL: " << out << " is not a readable PNG\n";
        return 1;
    }
    p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
    // The canvas scaler matches width and height halfway.
    p.scale = std::sqrt((p.width / 1080.0f) * (p.height / 1920.0f));

    bool ok = true;
    auto check = [&](bool good, const std::string& what) {
        std::cout << (good ? "  ok   " : "  FAIL ") << what << '\n';
        ok = ok && good;
    };

    // The ring's band, sampled around its middle circle: filled from the top clockwise by half,
    // so the right side shows its colour and the left does not.
    const float band = L::kRingBandRadius;
    const L::Rgb ring = Of(L::kRingColor);
    for (int degrees = -150; degrees <= 150; degrees += 30) {
        if (std::abs(degrees) == 90) continue;  // the cut itself
        const float rad = static_cast<float>(degrees) * 3.14159265f / 180.0f;
        const L::Rgb seen = p.AtCanvas(L::kRingCentre.x + band * std::cos(rad),
                                       L::kRingCentre.y + band * std::sin(rad));
        const bool right = std::abs(degrees) < 90;
        const bool isRing = Distance(seen, ring) < 0.15f;
        check(isRing == right, fmt::format("ring at {} degrees is {}the ring colour: {}", degrees,
                                           right ? "" : "not ", Show(seen)));
    }

    // The title's colour, on a good share of its rectangle (glyph faces, not just edges).
    int labelPixels = 0, area = 0;
    for (float y = -L::kLabelHeight / 2; y < L::kLabelHeight / 2; y += 1.0f / p.scale)
        for (float x = -L::kLabelWidth / 2; x < L::kLabelWidth / 2; x += 1.0f / p.scale) {
            ++area;
            labelPixels += Distance(p.AtCanvas(L::kLabelCentre.x + x, L::kLabelCentre.y + y),
                                    Of(L::kLabelColor)) < 0.12f;
        }
    check(labelPixels > area / 20, fmt::format("the title's colour on {} of {} pixels of its "
                                               "rectangle",
                                               labelPixels, area));

    // The tinted panel, away from its caption and its rounded corners.
    const L::Rgb tint = p.AtCanvas(L::kTintedCentre.x, L::kTintedCentre.y + 0.35f * L::kTintedSize);
    check(Distance(tint, Of(L::kTintColor)) < 0.06f,
          fmt::format("the tinted panel shows {}, its tint is {}", Show(tint),
                      Show(Of(L::kTintColor))));
    // The picture from outside the atlas, against its own file sampled at the same places:
    // drawn from the atlas or not drawn at all, it would match nowhere.
    const char* assets = std::getenv("TILEKEEP_ASSETS");
    const std::string source =
        fmt::format("{}/{}.png", assets ? assets : "assets", L::kPictureAsset);
    int sw = 0, sh = 0, sc = 0;
    stbi_uc* src = stbi_load(source.c_str(), &sw, &sh, &sc, 3);
    check(src != nullptr, fmt::format("the picture {} can be read", source));
    if (src) {
        const float width = L::kPictureWidth;
        const float height = width * static_cast<float>(sh) / static_cast<float>(sw);
        int close = 0, samples = 0;
        for (int j = 1; j < 8; ++j)
            for (int i = 1; i < 8; ++i) {
                const float fx = i / 8.0f, fy = j / 8.0f;  // fy from the top
                const L::Rgb seen = p.AtCanvas(L::kPictureCentre.x + (fx - 0.5f) * width,
                                               L::kPictureCentre.y + (0.5f - fy) * height);
                const auto k = static_cast<std::size_t>(
                    (static_cast<int>(fy * sh) * sw + static_cast<int>(fx * sw)) * 3);
                const L::Rgb want{src[k] / 255.0f, src[k + 1] / 255.0f, src[k + 2] / 255.0f};
                ++samples;
                close += Distance(seen, want) < 0.15f;
            }
        stbi_image_free(src);
        check(close * 10 >= samples * 8,
              fmt::format("the picture matches its file at {} of {} points", close, samples));
    }
    return ok ? 0 : 1;
}
