/*
 * Gives picture files texture ids and builds sprites for them from the PNG header alone. SpriteFor
 * checks the header first and then asks TextureFor for the id; FileOf is the way back from id to
 * file. Both directions use one registry that lives for the whole run.
 */
#include "engine/ui/UiPictures.h"

#include <fmt/format.h>

#include <array>
#include <fstream>
#include <map>
#include <vector>

namespace Engine {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, the IHDR chunk's length and type, its width and height.
constexpr std::size_t kHeaderBytes = 24;

// The two containers grow together and nothing is removed, so an id stays valid once handed out.
// Ids start at 1 because 0 is the atlas.
struct Registry {
    std::map<std::string, int> ids;
    std::vector<std::filesystem::path> files;  // index id - 1
};

Registry& Pictures() {
    static Registry registry;
    return registry;
}

// The bytes 0, 0, 1, 0 give 256. The caller must make sure that four bytes exist from `at` on.
std::uint32_t BigEndian(std::span<const std::uint8_t> bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

}  // namespace

// `width` and `height` are written only on success.
bool ReadPngSize(std::span<const std::uint8_t> bytes, int& width, int& height) {
    if (bytes.size() < kHeaderBytes) return false;
    for (std::size_t i = 0; i < kPngSignature.size(); ++i)
        if (bytes[i] != kPngSignature[i]) return false;
    // Bytes 8 to 11 hold the chunk's length, which is not checked; the type follows at 12, the
    // width at 16 and the height at 20.
    if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') return false;
    const std::uint32_t w = BigEndian(bytes, 16), h = BigEndian(bytes, 20);
    // PNG sizes are 1 to 2^31 - 1; a picture for the interface is far smaller.
    constexpr std::uint32_t kLargest = 1u << 15;
    // The upper bound also keeps the casts to int below from overflowing.
    if (w == 0 || h == 0 || w > kLargest || h > kLargest) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

int UiPictures::TextureFor(const std::filesystem::path& file) {
    Registry& registry = Pictures();
    // "ui/./a.png" and "ui/a.png" normalise to the same key and share an id. This works on the
    // text of the path only, so the file need not exist.
    const std::string key = file.lexically_normal().string();
    if (auto it = registry.ids.find(key); it != registry.ids.end()) return it->second;
    registry.files.push_back(file.lexically_normal());
    // Taken after the push, so the first file gets id 1 and sits at index 0.
    const int id = static_cast<int>(registry.files.size());
    registry.ids.emplace(key, id);
    return id;
}

std::filesystem::path UiPictures::FileOf(int texture) {
    const Registry& registry = Pictures();
    if (texture < 1 || texture > static_cast<int>(registry.files.size())) return {};
    return registry.files[static_cast<std::size_t>(texture - 1)];
}

std::optional<Sprite> UiPictures::SpriteFor(const std::filesystem::path& file,
                                            std::span<const std::uint8_t> bytes,
                                            std::string& error) {
    std::array<std::uint8_t, kHeaderBytes> header{};
    if (bytes.empty()) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            error = fmt::format("{}: the picture cannot be read", file.string());
            return std::nullopt;
        }
        in.read(reinterpret_cast<char*>(header.data()), header.size());
        // A file shorter than the header gives a shorter span, which ReadPngSize refuses.
        bytes = std::span<const std::uint8_t>(header.data(), static_cast<std::size_t>(in.gcount()));
    }
    int width = 0, height = 0;
    if (!ReadPngSize(bytes, width, height)) {
        error = fmt::format("{}: not a PNG picture", file.string());
        return std::nullopt;
    }
    Sprite sprite;
    sprite.name = file.filename().string();
    // Reached only after the header has passed, so a file that is refused here uses up no id.
    sprite.texture = TextureFor(file);
    sprite.size = Vector2(static_cast<float>(width), static_cast<float>(height));
    // The renderer stores rows top first, so the picture's bottom is v = 1.
    sprite.uvMin = {0.0f, 1.0f};
    sprite.uvMax = {1.0f, 0.0f};
    return sprite;
}

}  // namespace Engine
