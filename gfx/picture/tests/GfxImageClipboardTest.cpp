/*
 * Copies a small 32-bit picture to the real clipboard, then checks that CF_DIB holds what
 * PackDib24 gives for it and that an empty image is refused.
 */
#include <windows.h>

#include <cstring>
#include <vector>

#include "testing/Clipboard.h"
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
    const std::vector<uint8_t> bytes = felbix_test::ClipboardBytes(CF_DIB);
    // A global memory block may be rounded up, so only the leading bytes are compared.
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(0, std::memcmp(expected.data(), bytes.data(), expected.size()));
    EXPECT_TRUE(felbix_test::EmptyTheClipboard());

    GfxImage empty;
    EXPECT_FALSE(GfxImage::CopyToClipboard(empty));
}

}  // namespace
