// DIB surfaces drawn onto memory DCs: plain, keyed, stretched, copied from bitmaps.
#include <windows.h>

#include "testing/gtest.h"
#include "vantro/paint/HtmlDib.h"
#include "vantro/paint/tests/Canvas.h"

namespace {

// Red and blue are equal here, so the colour reads 0xFF00FF both as a COLORREF and as a 0xRRGGBB
// pixel; a mix-up of the two orders cannot show with it.
constexpr COLORREF kKey = RGB(255, 0, 255);

// A w x h DIB whose pixel (x, y) is pattern(x, y) (0xRRGGBB).
template <typename F>
void Paint(HtmlDib& dib, F pattern)
{
    // Alpha becomes 0xFF everywhere, which would undo the alpha 0 that SetKeyColor gives key
    // pixels, so paint first and set the key afterwards.
    for (int y = 0; y < dib.Height(); ++y) {
        for (int x = 0; x < dib.Width(); ++x)
            dib.Row(y)[x] = 0xFF000000u | pattern(x, y);
    }
}

// A background that differs at every pixel, so a pixel drawn over it is told from one left.
void Stripes(Canvas& canvas, int w, int h)
{
    // The grey moves one step per column and two per row, modulo 7, so neighbours differ. It
    // repeats after seven pixels: (0,0) and (7,0) are both black.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            canvas.Set(x, y, static_cast<uint32_t>(0x101010 * ((x + 2 * y) % 7)));
    }
}

TEST(HtmlDib, OnePixelEqualToTheKeyDrawsNothing)
{
    Canvas canvas(4, 4, 0x336699);
    HtmlDib dib(canvas.dc(), 1, 1);
    ASSERT_FALSE(dib.IsEmpty());
    dib.Fill(kKey);
    dib.SetKeyColor(kKey);
    EXPECT_EQ(dib.Row(0)[0] >> 24, 0u) << "key pixels get alpha 0";
    EXPECT_TRUE(dib.Draw(canvas.dc(), 2, 1));
    EXPECT_EQ(canvas.At(2, 1), 0x336699u);

    // Filling again replaces the pixel whose alpha was cleared above. No pixel equals the key now,
    // so after both calls alpha is 0xFF and the picture draws.
    dib.Fill(RGB(10, 20, 30));
    dib.SetKeyColor(kKey);
    EXPECT_EQ(dib.Row(0)[0] >> 24, 0xFFu);
    EXPECT_TRUE(dib.Draw(canvas.dc(), 2, 1));
    EXPECT_EQ(canvas.At(2, 1), 0x0A141Eu);
    EXPECT_EQ(canvas.At(1, 1), 0x336699u);
}

TEST(HtmlDib, FillTakesAColourrefWithAlphaOnTop)
{
    Canvas canvas(2, 2);
    HtmlDib dib(canvas.dc(), 2, 1);
    // A COLORREF holds blue above green above red: blue 0x11, green 0x22 and red 0x33 turn into
    // the pixel 0x332211, with the top byte 0x80 kept as alpha.
    dib.Fill(0x80112233);
    EXPECT_EQ(dib.Row(0)[1], 0x80332211u);
    // No key is set, so the alpha of 0x80 has no effect: the colour lands unblended on the white
    // canvas.
    EXPECT_TRUE(dib.Draw(canvas.dc(), 0, 1));
    EXPECT_EQ(canvas.At(1, 1), 0x332211u);
    EXPECT_EQ(canvas.At(1, 0), 0xFFFFFFu);
}

TEST(HtmlDib, KeyedDrawingShowsTheTargetThroughKeyPixelsOnly)
{
    Canvas canvas(8, 8);
    Stripes(canvas, 8, 8);
    // An untouched twin of the background is needed because drawing changes the first canvas.
    Canvas before(8, 8);
    Stripes(before, 8, 8);
    HtmlDib dib(canvas.dc(), 4, 3);
    // Odd sums give the key, even sums a green whose low byte holds the position, so a shifted or
    // swapped pixel is noticed: (2,0) is 0x00C020.
    auto pattern = [](int x, int y) -> uint32_t { return (x + y) % 2 ? Rgb(kKey) : 0x00C000u + x * 16 + y; };
    Paint(dib, pattern);
    dib.SetKeyColor(kKey);
    ASSERT_TRUE(dib.Draw(canvas.dc(), 3, 2));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The 4 x 3 picture at (3,2) covers columns 3 to 6 and rows 2 to 4. Canvas (4,2) is
            // picture (1,0), a key pixel, so the background is expected there.
            bool inside = x >= 3 && x < 7 && y >= 2 && y < 5;
            uint32_t expected = inside && (x - 3 + y - 2) % 2 == 0 ? pattern(x - 3, y - 2) : before.At(x, y);
            EXPECT_EQ(canvas.At(x, y), expected) << x << "," << y;
        }
    }

    // Stretching to the picture's own size is the same drawing.
    Canvas stretched(8, 8);
    Stripes(stretched, 8, 8);
    // Stretch takes the right and bottom edges, not a width and height: 3 + 4 = 7 and 2 + 3 = 5.
    ASSERT_TRUE(dib.Stretch(stretched.dc(), 3, 2, 7, 5));
    EXPECT_TRUE(stretched.SameAs(canvas));
}

TEST(HtmlDib, KeyedStretchKeepsPixelsThatStayTheKey)
{
    Canvas canvas(10, 10);
    Stripes(canvas, 10, 10);
    Canvas before(10, 10);
    Stripes(before, 10, 10);
    HtmlDib dib(canvas.dc(), 2, 2);
    dib.Fill(kKey);
    dib.SetKeyColor(kKey);
    ASSERT_TRUE(dib.Stretch(canvas.dc(), 1, 1, 9, 9));
    EXPECT_TRUE(canvas.SameAs(before)) << "a picture of key pixels only stays invisible when stretched";

    HtmlDib solid(canvas.dc(), 2, 2);
    solid.Fill(RGB(0, 0, 200));
    solid.SetKeyColor(kKey);
    ASSERT_TRUE(solid.Stretch(canvas.dc(), 1, 1, 9, 9));
    // The far edges are exclusive: (1,1) and (8,8) are the first and last pixels covered, and
    // (9,9) keeps its stripe.
    EXPECT_EQ(canvas.At(1, 1), 0x0000C8u);
    EXPECT_EQ(canvas.At(8, 8), 0x0000C8u);
    EXPECT_EQ(canvas.At(9, 9), before.At(9, 9));
}

TEST(HtmlDib, StretchWithoutKeyScalesThePicture)
{
    Canvas canvas(10, 10, 0x000000);
    HtmlDib dib(canvas.dc(), 1, 1);
    dib.Fill(RGB(0, 255, 0));
    ASSERT_TRUE(dib.Stretch(canvas.dc(), 2, 3, 6, 5));
    EXPECT_EQ(canvas.At(2, 3), 0x00FF00u);
    EXPECT_EQ(canvas.At(5, 4), 0x00FF00u);
    EXPECT_EQ(canvas.At(6, 4), 0x000000u);
    EXPECT_EQ(canvas.At(5, 5), 0x000000u);
}

TEST(HtmlDib, DegenerateStretchesAndEmptyPicturesDrawNothing)
{
    Canvas canvas(6, 6, 0x123456);
    HtmlDib dib(canvas.dc(), 2, 2);
    dib.Fill(RGB(255, 0, 0));
    // Equal left and right edges give no width, equal top and bottom edges no height. Both calls
    // run before a key is set; the first is repeated below with one.
    EXPECT_FALSE(dib.Stretch(canvas.dc(), 3, 1, 3, 5));
    EXPECT_FALSE(dib.Stretch(canvas.dc(), 1, 2, 5, 2));
    dib.SetKeyColor(kKey);
    EXPECT_FALSE(dib.Stretch(canvas.dc(), 3, 1, 3, 5));
    EXPECT_FALSE(dib.Stretch(canvas.dc(), 5, 5, 1, 1)) << "keyed pictures are not mirrored";

    // The last size is about overflow: 0x7FFFFFFF pixels of 4 bytes wrap to -4 in 32-bit
    // arithmetic, so the size has to be refused before it is used.
    for (auto size : {SIZE{0, 3}, SIZE{3, 0}, SIZE{-2, 2}, SIZE{0x7FFFFFFF, 2}}) {
        HtmlDib empty(canvas.dc(), size.cx, size.cy);
        EXPECT_TRUE(empty.IsEmpty());
        EXPECT_EQ(empty.Width(), 0);
        // With no rows to write to, Fill and SetKeyColor below must do nothing instead of
        // following the null pointer.
        EXPECT_EQ(empty.Row(0), nullptr);
        empty.Fill(0xFF0000FF);
        empty.SetKeyColor(kKey);
        EXPECT_FALSE(empty.Draw(canvas.dc(), 0, 0));
        EXPECT_FALSE(empty.Stretch(canvas.dc(), 0, 0, 4, 4));
    }
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(canvas.At(x, y), 0x123456u);
    }
}

TEST(HtmlDib, CopiesABitmapTheCallerMayDeleteRightAway)
{
    Canvas canvas(6, 6);
    // The pointer lives outside the block so that the picture outlasts both the source canvas and
    // the bitmap; drawing it later proves that it holds its own pixels.
    HtmlDib* dib;
    {
        Canvas source(3, 2);
        source.Set(0, 0, 0xAA0000);
        source.Set(2, 1, 0x0000BB);
        // A device-dependent bitmap, as a host would hand over.
        HDC screen = GetDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 3, 2);
        HDC memory = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, 3, 2, source.dc(), 0, 0, SRCCOPY);
        // The bitmap has to leave the DC before it is handed on: GDI selects a bitmap into one DC
        // at a time and does not delete a selected one.
        SelectObject(memory, old);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);

        dib = new HtmlDib(bitmap);
        EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP)) << "the source stays";
        DeleteObject(bitmap);
    }
    EXPECT_EQ(dib->Width(), 3);
    EXPECT_EQ(dib->Height(), 2);
    ASSERT_TRUE(dib->Draw(canvas.dc(), 1, 1));
    EXPECT_EQ(canvas.At(1, 1), 0xAA0000u);
    EXPECT_EQ(canvas.At(3, 2), 0x0000BBu);
    EXPECT_EQ(canvas.At(2, 1), 0xFFFFFFu);
    delete dib;

    HtmlDib none(static_cast<HBITMAP>(nullptr));
    EXPECT_TRUE(none.IsEmpty());
}

TEST(HtmlDib, CopiesTheTargetsPixelsUnderARectangle)
{
    Canvas canvas(6, 6);
    Stripes(canvas, 6, 6);
    // Here the arguments are a corner and then a size: 3 x 2 pixels from (2,3), unlike the edges
    // Stretch takes.
    HtmlDib copy(canvas.dc(), 2, 3, 3, 2);
    ASSERT_EQ(copy.Width(), 3);
    // The top byte is masked off because only the colour is compared. Copy pixel (0,0) is canvas
    // (2,3), where (2 + 6) % 7 = 1 gives 0x101010.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(copy.Row(y)[x] & 0xFFFFFF, canvas.At(2 + x, 3 + y)) << x << "," << y;
    }
}

}  // namespace
