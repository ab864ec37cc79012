// An empty file name puts the picture on the clipboard.
#include <windows.h>

#include <cstring>
#include <vector>

#include "gfx/picture/GfxImage.h"
#include "gfx/save/PictureSaving.h"
#include "testing/Clipboard.h"
#include "testing/gtest.h"

namespace {

TEST(PictureClipboardTest, EmptyNameCopiesTheSnapshotToTheClipboard)
{
    GfxImage image;
    ASSERT_TRUE(image.Allocate(5, 3, 4));
    for (size_t i = 0; i < image.GetByteCount(); ++i)
        image.GetPixels()[i] = static_cast<uint8_t>(i * 7 + 3);
    ASSERT_TRUE(felbix_test::EmptyTheClipboard());

    // No file was written, so the answer is false; the clipboard holds the picture.
    EXPECT_FALSE(SaveCompositedImage(image.GetPixels(), 5, 3, 4, "", nullptr));
    std::vector<uint8_t> expected;
    ASSERT_TRUE(image.PackDib24(expected));
    const std::vector<uint8_t> bytes = felbix_test::ClipboardBytes(CF_DIB);
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(0, std::memcmp(expected.data(), bytes.data(), expected.size()));
    EXPECT_TRUE(felbix_test::EmptyTheClipboard());
}

}  // namespace
