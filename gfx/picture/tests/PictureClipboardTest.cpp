// An empty file name puts the picture on the clipboard.
#include <windows.h>

#include <cstring>
#include <vector>

#include "gfx/picture/GfxImage.h"
#include "gfx/picture/PictureSaving.h"
#include "testing/gtest.h"

namespace {

TEST(PictureClipboardTest, EmptyNameCopiesTheSnapshotToTheClipboard)
{
    GfxImage image;
    ASSERT_TRUE(image.Allocate(5, 3, 4));
    for (size_t i = 0; i < image.GetByteCount(); ++i)
        image.GetPixels()[i] = static_cast<uint8_t>(i * 7 + 3);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();

    // No file was written, so the answer is false; the clipboard holds the picture.
    EXPECT_FALSE(SaveCompositedImage(image.GetPixels(), 5, 3, 4, "", nullptr));
    std::vector<uint8_t> expected;
    ASSERT_TRUE(image.PackDib24(expected));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_DIB);
    ASSERT_NE(nullptr, data);
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(data));
    ASSERT_NE(nullptr, bytes);
    ASSERT_GE(GlobalSize(data), expected.size());
    EXPECT_EQ(0, std::memcmp(expected.data(), bytes, expected.size()));
    GlobalUnlock(data);
    EmptyClipboard();
    CloseClipboard();
}

}  // namespace
