/*
 * Checks that a PNG write whose failure shows up late returns false and names the path in its
 * error, and that a good write leaves a file starting with the PNG signature.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "render/Screenshot.h"

namespace {

TEST(ScreenshotTest, AFailedWriteIsReportedNotTakenForSuccess) {
    const std::vector<std::uint8_t> pixels(2 * 2 * 4, 200);
    std::string error;
    // The encoder's own writer saw nothing wrong here: the disk is full only on flushing.
    EXPECT_FALSE(Render::WritePng("/dev/full", 2, 2, pixels, error));
    EXPECT_NE(error.find("/dev/full: cannot be written"), std::string::npos) << error;

    // The process id keeps test runs going on at once off each other's file.
    const auto file =
        std::filesystem::temp_directory_path() / ("tilekeep-shot-" + std::to_string(::getpid()));
    error.clear();
    ASSERT_TRUE(Render::WritePng(file, 2, 2, pixels, error)) << error;
    std::ifstream in(file, std::ios::binary);
    std::string magic(8, '\0');
    in.read(magic.data(), 8);
    EXPECT_EQ(magic, "\x89PNG\r\n\x1a\n");
    std::filesystem::remove(file);
}

}  // namespace
