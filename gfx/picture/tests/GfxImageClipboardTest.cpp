#include <windows.h>

#include <cstring>
#include <vector>

#include "testing/gtest.h"

#include "gfx/picture/GfxImage.h"

namespace {

TEST(GfxImageClipboardTest, CopiesThePictureAsA24BitDib)
{
    GfxImage image;
    ASSERT_TRUE(image.Allocate(3, 2, 4));
    for (size_t i = 0; i < image.GetByteCount(); ++i)
        image.GetPixels()[i] = static_cast<uint8_t>(i * 11);
    ASSERT_TRUE(GfxImage::CopyToClipboard(image));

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

    GfxImage empty;
    EXPECT_FALSE(GfxImage::CopyToClipboard(empty));
}

}  // namespace
