#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "engine/ui/Sprite.h"

namespace Engine {

// Pictures the interface shows besides its atlas (texture 0): each picture file gets a texture
// id of its own, the same for the same file all run long, which the renderer resolves back to
// the file, decodes once and keeps. The engine decodes nothing: a picture's sprite carries only
// its pixel size, read from the PNG header, so a headless run loads no pixels.
class UiPictures {
public:
    // 1, 2, ... in the order files are first seen.
    static int TextureFor(const std::filesystem::path& file);
    // The file of a picture texture; empty for the atlas and for ids never handed out.
    static std::filesystem::path FileOf(int texture);

    // A sprite over the whole picture. `bytes` are the file's first bytes at least (its header);
    // empty, they are read from the file. Nothing, with `error` naming the file, when the file
    // cannot be read or is no PNG.
    static std::optional<Sprite> SpriteFor(const std::filesystem::path& file,
                                           std::span<const std::uint8_t> bytes, std::string& error);
};

// The width and height in a PNG file's header; false when `bytes` do not start like a PNG.
bool ReadPngSize(std::span<const std::uint8_t> bytes, int& width, int& height);

}  // namespace Engine
