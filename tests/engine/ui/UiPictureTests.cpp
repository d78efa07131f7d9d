/*
 * Covers images that show a picture file instead of an atlas sprite. A picture is set on an Image
 * from bytes or from a path, gets a texture number from UiPictures, and then shows up in the
 * batches and vertices of a freshly built UiDrawList. Texture 0 stands for the atlas, both for
 * ordinary images and for an image whose picture failed. Most cases pass a bare PNG header, since
 * the size in it is what the checks need; the last test measures a real file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiPictures.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using Engine::Image;
using Engine::LogLevel;
using Engine::UiPictures;

// The first bytes of a PNG file of the given size: signature and IHDR.
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height) {
    // Eight signature bytes, then the length of the IHDR data (13, big-endian) and the chunk's
    // type. With the two sizes added below, the result is 24 bytes long.
    std::vector<std::uint8_t> bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                    0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // PNG stores numbers with the highest byte first, so 64 becomes 0, 0, 0, 64.
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>((v >> shift) & 0xff));
    return bytes;
}

class UiPictureTest : public UiTest::UiTestScene {};

// Elements are drawn in the order they were created, and a batch ends where the texture changes.
// Drawing order may not be altered to save batches, so the last picture of a.png gets a batch of
// its own after b.png.
TEST_F(UiPictureTest, PicturesBatchApartFromTheAtlasAndConsecutiveOnesShareABatch) {
    const auto header = PngHeader(64, 32);
    Image* panel = ImageBox("Panel", &root(), {0, 0}, {100, 100});
    Image* a1 = ImageBox("A1", &root(), {0, 0}, {100, 100});
    Image* a2 = ImageBox("A2", &root(), {0, 0}, {100, 100});
    auto* label =
        Box("Label", &root(), {0, 0}, {300, 80})->gameObject().AddComponent<Engine::Text>();
    label->text = "Hi";
    Image* b = ImageBox("B", &root(), {0, 0}, {100, 100});
    Image* a3 = ImageBox("A3", &root(), {0, 0}, {100, 100});
    ASSERT_TRUE(a1->SetPicture("/pictures/a.png", header));
    // The same file spelled differently. It has to resolve to the texture of a1, or the two would
    // not share a batch below.
    ASSERT_TRUE(a2->SetPicture("/pictures/./a.png", header));
    ASSERT_TRUE(b->SetPicture("/pictures/b.png", header));
    ASSERT_TRUE(a3->SetPicture("/pictures/a.png", header));
    panel->color = Engine::Color::red;

    const int a = UiPictures::TextureFor("/pictures/a.png");
    const int bt = UiPictures::TextureFor("/pictures/b.png");
    // 0 is taken by the atlas, so a picture must never get it, and asking for the file of 0 gives
    // an empty path.
    EXPECT_NE(a, 0);
    EXPECT_NE(a, bt);
    EXPECT_EQ(UiPictures::FileOf(a), std::filesystem::path("/pictures/a.png"));
    EXPECT_EQ(UiPictures::FileOf(0), std::filesystem::path());

    Engine::UiDrawList list;
    list.Build();
    struct Batch {
        int texture, graphics;
    };
    // The panel and the label are on the atlas; the two pictures of a.png in a row share one.
    const std::vector<Batch> expected{{0, 1}, {a, 2}, {0, 1}, {bt, 1}, {a, 1}};
    ASSERT_EQ(list.batches.size(), expected.size());
    int next = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.batches[i].texture, expected[i].texture);
        // A batch starts where the one before ended, so `next` adds up the counts so far.
        EXPECT_EQ(list.batches[i].first, next);
        // A picture is one quad of two triangles, 6 vertices, so the pair from a.png makes 12. The
        // counts of atlas batches are checked through the running sum alone.
        if (expected[i].texture != 0) {
            EXPECT_EQ(list.batches[i].count, 6 * expected[i].graphics);
        }
        next += list.batches[i].count;
    }
    // With the matching starts above, this shows that the batches cover the vertex list without
    // gaps or overlaps.
    EXPECT_EQ(next, static_cast<int>(list.vertices.size()));
    // The whole picture, bottom row at v = 1 (rows are stored top first).
    EXPECT_EQ(a1->sprite.size, Engine::Vector2(64, 32));
    // The sprite's lower left corner is (0, 1) and its upper right is (1, 0), which keeps the
    // picture upright.
    EXPECT_EQ(a1->sprite.uvMin, Engine::Vector2(0, 1));
    EXPECT_EQ(a1->sprite.uvMax, Engine::Vector2(1, 0));
}

TEST_F(UiPictureTest, APictureThatCannotBeShownIsLoggedAndLeavesAPlainPanel) {
    const std::filesystem::path missing =
        std::filesystem::temp_directory_path() / "tilekeep-no-such-picture.png";
    // A file left over at this path would turn the case into another one. Removing a file that
    // does not exist is no error.
    std::filesystem::remove(missing);
    struct Case {
        const char* name;
        std::filesystem::path file;
        std::vector<std::uint8_t> bytes;
        const char* problem;
    };
    auto truncated = PngHeader(10, 10);
    // 20 of the 24 bytes remain: signature, chunk head and width are there, but the height is cut
    // off.
    truncated.resize(20);
    auto zeroWide = PngHeader(0, 10);
    const std::vector<std::uint8_t> text{'p', 'n', 'g'};
    const Case cases[] = {
        {"missing file", missing, {}, "the picture cannot be read"},
        {"not a PNG", "/pictures/text.png", text, "not a PNG picture"},
        {"header cut short", "/pictures/short.png", truncated, "not a PNG picture"},
        {"no width", "/pictures/zero.png", zeroWide, "not a PNG picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image* image = ImageBox("Ad Picture", &root(), {0, 0}, {100, 100});
        // The image first gets a picture that works, so a texture of 0 afterwards shows that the
        // failed call dropped the old picture.
        ASSERT_TRUE(image->SetPicture("/pictures/good.png", PngHeader(4, 4)));
        image->color = Engine::Color::blue;
        // Capturing starts after the good picture is set, so the count of one error belongs to the
        // failing call.
        Engine::LogCapture log;
        // The missing-file case passes no bytes and expects the read error; the other cases hand
        // over the bytes to be judged.
        EXPECT_FALSE(image->SetPicture(c.file, c.bytes));
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        const std::string& message = log.Entries().front().message;
        EXPECT_NE(message.find("Ad Picture"), std::string::npos) << message;
        EXPECT_NE(message.find(c.file.string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        EXPECT_EQ(image->texture(), 0);
        Engine::UiDrawList list;
        list.Build();
        ASSERT_EQ(list.batches.size(), 1u);
        EXPECT_EQ(list.batches[0].texture, 0);
        EXPECT_EQ(list.vertices.front().b, 1.0f);  // the image's own colour
        // Destroyed at once, so the next case's draw list and its first vertex belong to that
        // case's image.
        Engine::DestroyImmediate(&image->gameObject());
    }
}

TEST_F(UiPictureTest, AShippedPictureIsMeasuredFromItsFile) {
    const auto found = Engine::Resources::Path("Quorvel/FakeAd/HarborHustle/horizontal", "png");
    ASSERT_TRUE(found);
    const std::filesystem::path file = *found;
    Image* image = ImageBox("Picture", &root(), {0, 0}, {900, 900});
    image->preserveAspect = true;
    // No bytes are passed here, so the size has to come from the file on disk.
    ASSERT_TRUE(image->SetPicture(file));
    EXPECT_EQ(image->sprite.size, Engine::Vector2(640, 360));
    // Fitted inside its place: the full width, 9/16 of it high.
    Engine::UiDrawList list;
    list.Build();
    // The limits start far outside the screen, so the first vertex replaces them.
    float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
    for (const auto& v : list.vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    EXPECT_NEAR(maxX - minX, 900.0f, 1e-3f);
    // 900 * 360 / 640 = 506.25 units high; without preserveAspect the image would fill the 900 x
    // 900 box.
    EXPECT_NEAR(maxY - minY, 900.0f * 360.0f / 640.0f, 1e-3f);
}

}  // namespace
