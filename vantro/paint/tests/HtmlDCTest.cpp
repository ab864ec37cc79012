// The drawing context and its caches, the defaults record, gradients and the small drawing
// operations, checked on memory DCs.
#include <windows.h>

#include <cstring>
#include <vector>

#include "testing/gtest.h"
#include "vantro/paint/HtmlDC.h"
#include "vantro/paint/HtmlDefaults.h"
#include "vantro/paint/HtmlPicture.h"
#include "vantro/paint/tests/Canvas.h"

namespace {

// The caches outlive the contexts that use them, so they are destroyed after each test. Otherwise
// the object counts expected below would include an earlier test's brushes and fonts.
class HtmlDCTest : public ::testing::Test {
protected:
    void TearDown() override { DestroyGdiCaches(); }

    static HtmlFontRecord Record(const char* face, int height, uint8_t underline = 0)
    {
        HtmlFontRecord r;
        r.SetFace(face);
        r.height = height;
        r.underline = underline;
        // The hash depends on the height alone: -12 wraps to 1222 and -16 to 1218. Records built
        // here with equal heights share a hash even when face or underline differ, so the hash by
        // itself cannot tell them apart.
        r.hash = 1234u + static_cast<uint32_t>(height);
        return r;
    }
};

TEST_F(HtmlDCTest, MeasuresOnAKeptScreenDCWithoutADCAndRestoresTheCallersState)
{
    // Holds the handle past the context's scope, so that the later blocks can check that it is
    // reused and then deleted.
    HDC kept = nullptr;
    {
        HtmlDC screen(nullptr, nullptr, false);
        EXPECT_FALSE(screen.ownsDC);
        ASSERT_NE(screen.hdc, nullptr);
        EXPECT_EQ(screen.deviceDpiX, 1);
        EXPECT_EQ(screen.cache, SharedGdiCache());
        kept = screen.hdc;
        // It measures as the screen does: a colour display at the screen's resolution.
        HDC desktop = GetDC(nullptr);
        EXPECT_EQ(GetDeviceCaps(kept, LOGPIXELSY), GetDeviceCaps(desktop, LOGPIXELSY));
        EXPECT_EQ(GetDeviceCaps(kept, TECHNOLOGY), DT_RASDISPLAY);
        EXPECT_EQ(GetDeviceCaps(kept, BITSPIXEL), GetDeviceCaps(desktop, BITSPIXEL));
        ReleaseDC(nullptr, desktop);
    }
    {
        HtmlDC again(nullptr, nullptr, false);
        EXPECT_EQ(again.hdc, kept) << "made once";
    }
    ReleaseMeasuringDC();
    // GetObjectType gives 0 for a handle that is no longer a GDI object, which is how these tests
    // detect deletion. It is asked before the canvas below creates objects, because a freed handle
    // value can be used again.
    EXPECT_EQ(GetObjectType(kept), 0u);
    Canvas canvas(4, 4);
    // Sets a known mode that differs from the one the context selects, so both the change and the
    // return to it show.
    SetBkMode(canvas.dc(), OPAQUE);
    RECT update = {1, 2, 3, 4};
    {
        HtmlDC dc(&update, canvas.dc(), false);
        EXPECT_FALSE(dc.ownsDC);
        EXPECT_EQ(dc.hdc, canvas.dc());
        EXPECT_EQ(dc.updateRect.top, 2);
        EXPECT_EQ(GetBkMode(canvas.dc()), TRANSPARENT);
    }
    EXPECT_EQ(GetBkMode(canvas.dc()), OPAQUE);
    EXPECT_EQ(GetObjectType(canvas.dc()), static_cast<DWORD>(OBJ_MEMDC)) << "the caller's DC stays the caller's";
    {
        HtmlDC independent(nullptr, canvas.dc(), true);
        EXPECT_EQ(independent.cache, CallGdiCache());
        // The screen context above holds 1 here. A context made with the independent flag must
        // carry a real resolution instead.
        EXPECT_GT(independent.deviceDpiX, 1);
        EXPECT_GT(independent.screenDpiY, 1);
    }
}

TEST_F(HtmlDCTest, BrushesAndPensAreMadeOncePerColour)
{
    Canvas canvas(4, 4);
    HtmlDC dc(nullptr, canvas.dc(), false);
    HBRUSH red = GetBrush(dc, RGB(255, 0, 0));
    EXPECT_EQ(GetBrush(dc, RGB(255, 0, 0)), red);
    EXPECT_NE(GetBrush(dc, RGB(0, 0, 255)), red);
    // Colours that share a bucket still get their own brushes.
    EXPECT_NE(GetBrush(dc, RGB(255, 0, 0) + (97 << 4)), red);
    HPEN pen = GetPen(dc, RGB(255, 0, 0));
    EXPECT_EQ(GetPen(dc, RGB(255, 0, 0)), pen);
    // The four are the red brush, the blue brush, the brush sharing red's bucket and the pen. The
    // repeated requests must add nothing.
    EXPECT_EQ(SharedGdiCache()->ObjectCount(), 4u);

    ClearGdiCaches();
    EXPECT_EQ(GetObjectType(red), 0u) << "cleared brushes are deleted";
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_EQ(SharedGdiCache()->ObjectCount(), 0u);
    // The context was open while the caches were cleared and must still get a working brush, so
    // clearing may not leave it holding a dead entry.
    EXPECT_EQ(GetObjectType(GetBrush(dc, RGB(255, 0, 0))), static_cast<DWORD>(OBJ_BRUSH));
}

TEST_F(HtmlDCTest, TheCallCacheIsEmptiedWhenAnIndependentContextEnds)
{
    Canvas canvas(4, 4);
    HBRUSH shared;
    HBRUSH perCall;
    {
        HtmlDC screenDC(nullptr, canvas.dc(), false);
        shared = GetBrush(screenDC, RGB(1, 2, 3));
        // Both contexts use one canvas but different caches, so the same colour must yield two
        // brushes. This one is declared last and therefore ends first, undoing its changes to the
        // canvas before the outer context undoes its own.
        HtmlDC dc(nullptr, canvas.dc(), true);
        perCall = GetBrush(dc, RGB(1, 2, 3));
        EXPECT_NE(perCall, shared);
        EXPECT_EQ(GetBrush(dc, RGB(1, 2, 3)), perCall);
        HtmlFontMetrics* font = GetFontMetrics(dc, Record("Tahoma", -12));
        dc.SelectFont(font);
        EXPECT_NE(GetCurrentObject(canvas.dc(), OBJ_FONT), font->hfont) << "selected only to draw text";
        // SelectFont only notes the font, and UseFont puts it into the DC. The checks before and
        // after this call tell the two steps apart.
        dc.UseFont();
        EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_FONT), font->hfont);
    }
    EXPECT_EQ(GetObjectType(perCall), 0u);
    EXPECT_EQ(CallGdiCache()->ObjectCount(), 0u);
    EXPECT_EQ(GetObjectType(shared), static_cast<DWORD>(OBJ_BRUSH)) << "the shared cache keeps its objects";
    HtmlDC again(nullptr, canvas.dc(), true);
    HBRUSH fresh = GetBrush(again, RGB(1, 2, 3));
    EXPECT_EQ(GetObjectType(fresh), static_cast<DWORD>(OBJ_BRUSH));
    // A count of one shows that the brush and the font of the earlier independent context are both
    // gone, since either would raise it.
    EXPECT_EQ(CallGdiCache()->ObjectCount(), 1u);
}

// While the caches are kept (the library is initialised), device-independent contexts on
// screen-like devices share their fonts from call to call; any other device measures afresh.
TEST_F(HtmlDCTest, KeptCachesKeepTheCallFontsOfScreenLikeDevicesOnly)
{
    KeepGdiCaches(true);
    Canvas canvas(4, 4);
    HtmlFontMetrics* first;
    {
        HtmlDC dc(nullptr, canvas.dc(), true);
        EXPECT_TRUE(dc.screenLike);
        first = GetFontMetrics(dc, Record("Tahoma", -12));
    }
    EXPECT_EQ(GetObjectType(first->hfont), static_cast<DWORD>(OBJ_FONT));
    // Copied by value, so the comparison below does not depend on what the pointer refers to once
    // the cache has been emptied.
    HtmlFontMetrics reference = *first;
    {
        HtmlDC dc(nullptr, canvas.dc(), true);
        EXPECT_EQ(GetFontMetrics(dc, Record("Tahoma", -12)), first) << "kept from the last call";
    }
    // Measured afresh on the same device, the kept font measures the same.
    KeepGdiCaches(false);
    {
        // Fonts kept by the earlier contexts could still be in the cache, so it is emptied by
        // hand. The next request then has to measure again instead of finding the old record.
        CallGdiCache()->Empty();
        HtmlDC dc(nullptr, canvas.dc(), true);
        HtmlFontMetrics* fresh = GetFontMetrics(dc, Record("Tahoma", -12));
        EXPECT_EQ(std::memcmp(fresh->widths, reference.widths, sizeof reference.widths), 0);
        EXPECT_EQ(fresh->lineHeight, reference.lineHeight);
        EXPECT_EQ(fresh->ascent, reference.ascent);
    }
    EXPECT_EQ(CallGdiCache()->ObjectCount(), 0u) << "not kept: emptied at the end as before";

    KeepGdiCaches(true);
    HFONT screenFont;
    {
        HtmlDC dc(nullptr, canvas.dc(), true);
        screenFont = GetFontMetrics(dc, Record("Tahoma", -12))->hfont;
    }
    // Pairs a change of the DC with its undo. The lambdas capture nothing, so they convert to
    // these plain function pointers.
    struct Device {
        const char* what;
        void (*set)(HDC);
        void (*reset)(HDC);
    };
    // Each entry takes the same memory DC out of the state that counts as screen-like: one by its
    // mapping mode, the other by the graphics mode that world transforms need.
    const Device others[] = {
        {"measuring in tenths of millimetres", [](HDC dc) { SetMapMode(dc, MM_LOMETRIC); },
         [](HDC dc) { SetMapMode(dc, MM_TEXT); }},
        {"with a world transform", [](HDC dc) { SetGraphicsMode(dc, GM_ADVANCED); },
         [](HDC dc) { SetGraphicsMode(dc, GM_COMPATIBLE); }},
    };
    for (const Device& device : others) {
        SCOPED_TRACE(device.what);
        device.set(canvas.dc());
        {
            HtmlDC dc(nullptr, canvas.dc(), true);
            EXPECT_FALSE(dc.screenLike);
            // Checked before this context asks for a font, so the kept ones must already go when
            // the context is made.
            EXPECT_EQ(GetObjectType(screenFont), 0u) << "the screen's fonts are not used on another device";
            HtmlFontMetrics* own = GetFontMetrics(dc, Record("Tahoma", -12));
            EXPECT_NE(own->hfont, nullptr);
        }
        EXPECT_EQ(CallGdiCache()->ObjectCount(), 0u) << "another device's fonts go with its call";
        device.reset(canvas.dc());
        // The DC is screen-like again, so the font made here is kept. It gives the next device a
        // live handle to delete; without it, the second pass would test one that was already dead.
        HtmlDC dc(nullptr, canvas.dc(), true);
        screenFont = GetFontMetrics(dc, Record("Tahoma", -12))->hfont;
    }
    // The checks in this test are all non-fatal, so this line is reached even after a failed one
    // and keeping does not carry over into later tests.
    KeepGdiCaches(false);
}

TEST_F(HtmlDCTest, FontsAreMeasuredOncePerDescription)
{
    Canvas canvas(4, 4);
    HtmlDC dc(nullptr, canvas.dc(), false);
    HtmlFontRecord record = Record("Tahoma", -16);
    HtmlFontMetrics* font = GetFontMetrics(dc, record);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->hfont, nullptr);
    HtmlFontRecord fixed = record;
    // The copy has the same hash and fields apart from this one, so getting the same font back
    // shows that the lookup ignores it.
    fixed.fixedPitch = 1;
    EXPECT_EQ(GetFontMetrics(dc, fixed), font) << "the fixed-pitch wish is not part of the key";
    EXPECT_NE(GetFontMetrics(dc, Record("Tahoma", -20)), font);
    HtmlFontRecord other = record;
    other.SetFace("tahoma");
    EXPECT_NE(GetFontMetrics(dc, other), font) << "faces compare byte-wise";
    EXPECT_NE(GetCurrentObject(canvas.dc(), OBJ_FONT), font->hfont) << "measuring leaves the DC's font";

    dc.SelectFont(font);
    EXPECT_EQ(dc.font, font);
    dc.UseFont();  // GDI measures below with the same font
    EXPECT_EQ(TextWidth(dc, "", 0), 0);
    // A single byte shows the whole rule: its advance plus its own overhang, as it is also the
    // last byte.
    EXPECT_EQ(TextWidth(dc, "W", 1), font->widths['W'] + font->overhangs['W']);
    SIZE extent;
    GetTextExtentPoint32A(canvas.dc(), "Hello", 5, &extent);
    // GDI is the reference: five table widths plus the overhang of the last letter must come to
    // the extent it reports.
    EXPECT_EQ(TextWidth(dc, "Hello", 5), extent.cx);
    TEXTMETRICA tm;
    GetTextMetricsA(canvas.dc(), &tm);
    EXPECT_EQ(font->lineHeight, tm.tmHeight + tm.tmExternalLeading);
    EXPECT_EQ(font->ascent, tm.tmAscent);

    // Face, height and hash equal those of the first record, so the underline flag has to keep the
    // two fonts apart.
    HtmlFontMetrics* underlined = GetFontMetrics(dc, Record("Tahoma", -16, 1));
    EXPECT_EQ(underlined->lineHeight, font->lineHeight + 1);

    const char* text = "Hello world";
    const char* cursor = text;
    int result[2];
    // With no room at all, the forced first word is still taken. The cut falls at the blank,
    // offset 5, and false reports that text remains.
    EXPECT_FALSE(FitText(dc, 0, cursor, result, true));
    EXPECT_EQ(cursor, text + 5);
    EXPECT_EQ(result[0], extent.cx);
    EXPECT_EQ(result[1], font->lineHeight);
}

// Chinese text measures as wide as it is drawn, so a line of it fits where it is laid out.
TEST_F(HtmlDCTest, DoubleByteTextMeasuresAsItIsDrawn)
{
    Canvas canvas(4, 4);
    HtmlDC dc(nullptr, canvas.dc(), false);
    for (int height : {-12, -16}) {
        HtmlFontMetrics* font = GetFontMetrics(dc, Record("宋体", height));
        ASSERT_NE(font, nullptr);
        dc.SelectFont(font);
        dc.UseFont();
        for (const char* text : {"陪我玩一会儿吧。", "该睡觉了。", "小猫 cat 喵"}) {
            // The length counts bytes, not characters, and so does the tolerance below.
            const int length = static_cast<int>(std::strlen(text));
            SIZE drawn;
            GetTextExtentPoint32A(canvas.dc(), text, length, &drawn);
            const int measured = TextWidth(dc, text, length);
            EXPECT_GE(measured, drawn.cx) << text << " " << height;
            // The measure may exceed the drawn width by one pixel for every two bytes, that is,
            // one per double-byte character: five characters make 10 bytes and allow 5 pixels. It
            // may not fall short, or laid-out text would overrun its line.
            EXPECT_LE(measured, drawn.cx + length / 2) << text << " " << height;
            const char* cursor = text;
            int result[2];
            // The width is the upper bound just checked, so the whole text must fit. Nothing is
            // forced here, so a first character that is too wide would not be taken.
            EXPECT_TRUE(FitText(dc, drawn.cx + length / 2, cursor, result, false)) << text << " " << height;
        }
    }
}

TEST_F(HtmlDCTest, VerticalGradientPaintsOneRowPerStep)
{
    Canvas canvas(6, 14, 0x123456);
    HtmlDC dc(nullptr, canvas.dc(), false);
    // The bottom is exclusive, which leaves ten rows. Row i moves a channel i tenths of the way,
    // so the last row stops at nine tenths and the end colour itself is not painted.
    RECT r = {1, 2, 5, 12};
    FillGradientV(dc, r, RGB(0, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(1, 2), 0x000000u);
    EXPECT_EQ(canvas.At(4, 3), 0x191919u);   // 255 * 1 / 10 = 25
    EXPECT_EQ(canvas.At(1, 11), 0xE5E5E5u);  // 255 * 9 / 10 = 229
    EXPECT_EQ(canvas.At(0, 5), 0x123456u) << "left of the rectangle";
    EXPECT_EQ(canvas.At(5, 5), 0x123456u) << "right of the rectangle";
    EXPECT_EQ(canvas.At(2, 12), 0x123456u) << "below the rectangle";

    // Channels go their own ways, downwards too.
    FillGradientV(dc, RECT{0, 0, 1, 2}, RGB(200, 10, 0), RGB(0, 30, 100));
    // With two rows, the second lies halfway: 200 falls to 100, 10 rises to 20 and 0 rises to 50.
    // Rgb turns the COLORREF into the canvas's byte order.
    EXPECT_EQ(canvas.At(0, 1), Rgb(RGB(100, 20, 50)));
}

TEST_F(HtmlDCTest, HorizontalGradientPaintsStripsTwoPixelsWide)
{
    Canvas canvas(12, 3, 0x123456);
    HtmlDC dc(nullptr, canvas.dc(), false);
    RECT r = {1, 0, 11, 2};
    FillGradientH(dc, r, RGB(0, 0, 0), RGB(0, 0, 255));
    // Nine strips over ten columns: strip k covers columns k and k + 1 and the next one paints
    // over its second column.
    EXPECT_EQ(canvas.At(1, 0), 0x000000u);
    // Blue is the lowest byte of a canvas pixel, so the channel compares directly as a number:
    // strip 4 gives 255 * 4 / 9 = 113.
    for (int k = 1; k < 9; ++k)
        EXPECT_EQ(canvas.At(1 + k, 1), static_cast<uint32_t>(255 * k / 9)) << k;
    // No ninth strip paints over the second column of strip 8, so columns 9 and 10 both hold 226.
    EXPECT_EQ(canvas.At(10, 0), static_cast<uint32_t>(255 * 8 / 9)) << "the last column has the last strip";
    EXPECT_EQ(canvas.At(11, 0), 0x123456u);
    EXPECT_EQ(canvas.At(5, 2), 0x123456u);

    // Restores the plain background, so a pixel painted by either empty case below would show.
    canvas.Fill(0x123456);
    FillGradientH(dc, RECT{3, 0, 4, 3}, 0, 0xFFFFFF);  // one column: no strips
    FillGradientV(dc, RECT{3, 2, 6, 2}, 0, 0xFFFFFF);  // no rows
    EXPECT_EQ(canvas.At(3, 0), 0x123456u);
    EXPECT_EQ(canvas.At(3, 2), 0x123456u);
}

TEST_F(HtmlDCTest, DottedFrameAlternatesAlongTheEdge)
{
    Canvas canvas(10, 10, 0x808080);
    HtmlDC dc(nullptr, canvas.dc(), false);
    // Black and white both differ from the grey fill, so a painted pixel can be told from an
    // untouched one whichever colour it took.
    SetTextColor(canvas.dc(), RGB(0, 0, 0));
    SetBkColor(canvas.dc(), RGB(255, 255, 255));
    FrameDotted(dc, RECT{1, 1, 9, 9});
    // The right side is exclusive, so the top edge runs from x 1 to 8 and the last pair compared
    // is 7 and 8.
    for (int x = 1; x < 8; ++x) {
        EXPECT_NE(canvas.At(x, 1), canvas.At(x + 1, 1)) << x;
        EXPECT_NE(canvas.At(x, 1), 0x808080u) << x;
    }
    EXPECT_NE(canvas.At(1, 4), canvas.At(1, 5));
    EXPECT_EQ(canvas.At(4, 4), 0x808080u) << "inside the frame";
    EXPECT_EQ(canvas.At(0, 0), 0x808080u) << "outside the frame";
    HBRUSH dotted = SharedGdiCache()->DottedBrush();
    ASSERT_NE(dotted, nullptr);

    // The region covers 2 to 5 both ways. Painting (2, 2) but not (3, 3) shows a frame one pixel
    // thick.
    HRGN region = CreateRectRgn(2, 2, 6, 6);
    canvas.Fill(0x808080);
    FrameDottedRegion(dc, region);
    DeleteObject(region);
    EXPECT_NE(canvas.At(2, 2), 0x808080u);
    EXPECT_EQ(canvas.At(3, 3), 0x808080u);
    EXPECT_EQ(SharedGdiCache()->DottedBrush(), dotted) << "made once";
}

TEST_F(HtmlDCTest, HalftonePaletteHas216ColoursGreenOutermost)
{
    HPALETTE palette = HalftonePalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(HalftonePalette(), palette);
    PALETTEENTRY entries[216];
    ASSERT_EQ(GetPaletteEntries(palette, 0, 216, entries), 216u);
    // Six levels per channel, 51 apart, make 6 * 6 * 6 = 216 entries. Blue changes fastest, then
    // red, then green, so the index is 36 * green + 6 * red + blue in levels, and 5 in each gives
    // 180 + 30 + 5 = 215.
    auto rgb = [&](int i) { return RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue); };
    EXPECT_EQ(rgb(0), RGB(0, 0, 0));
    EXPECT_EQ(rgb(1), RGB(0, 0, 51));
    EXPECT_EQ(rgb(6), RGB(51, 0, 0));
    EXPECT_EQ(rgb(36), RGB(0, 51, 0));
    EXPECT_EQ(rgb(215), RGB(255, 255, 255));
    EXPECT_EQ(entries[100].peFlags, 0);
    DeleteHalftonePalette();
    EXPECT_EQ(GetObjectType(palette), 0u);
}

// Records where it is drawn.
class RecordingPicture : public HtmlPicture {
public:
    RecordingPicture(int w, int h) : size_{w, h} {}
    bool WINAPI Draw(int frame, HDC, int x, int y) override
    {
        draws.push_back({frame, x, y});
        return true;
    }
    // Fails and records nothing, so tiling by this route would leave the expected draws missing.
    bool WINAPI Stretch(int, HDC, int, int, int, int) override { return false; }
    unsigned WINAPI FrameCount() override { return 1; }
    const int* WINAPI Size() override { return size_; }
    int WINAPI FrameDelay(int) override { return 0; }
    // Does nothing, because the pictures are locals of the test and end with it.
    void WINAPI Release() override {}

    struct At {
        int frame, x, y;
        // Comparing the two vectors in the tiling test goes through this operator, element by
        // element.
        bool operator==(const At& o) const { return frame == o.frame && x == o.x && y == o.y; }
    };
    std::vector<At> draws;

private:
    int size_[2];
};

TEST_F(HtmlDCTest, TileImageCoversTheAreaIncludingBothBounds)
{
    Canvas canvas(4, 4);
    RecordingPicture picture(10, 10);
    // Tiles lie 10 apart, at x 2, 12 and 22 and y 3 and 13. The list also fixes the order, column
    // by column, and that frame 1 reaches each draw.
    TileImage(2, 3, 25, 15, canvas.dc(), &picture, 1);
    const std::vector<RecordingPicture::At> expected = {{1, 2, 3},   {1, 2, 13}, {1, 12, 3},
                                                        {1, 12, 13}, {1, 22, 3}, {1, 22, 13}};
    EXPECT_EQ(picture.draws, expected);

    // A width of 0 would never move the tiling on, so it must draw nothing and return.
    RecordingPicture empty(0, 10);
    TileImage(0, 0, 100, 100, canvas.dc(), &empty, 0);
    EXPECT_TRUE(empty.draws.empty());
    // No result to check: the test passes when a null picture is accepted without a crash.
    TileImage(0, 0, 100, 100, canvas.dc(), nullptr, 0);
}

TEST_F(HtmlDCTest, WorkAreasComeFromTheNearestMonitor)
{
    // Equal edges fail the strict comparisons below, so a call that wrote nothing would be
    // noticed.
    RECT area = {-1, -1, -1, -1};
    GetPointWorkArea(10, 10, &area);
    EXPECT_LT(area.left, area.right);
    EXPECT_LT(area.top, area.bottom);
    RECT distant = {-1, -1, -1, -1};
    GetPointWorkArea(100000, 100000, &distant);
    EXPECT_TRUE(EqualRect(&distant, &area)) << "a point off every screen takes the nearest";
    RECT byWindow = {-1, -1, -1, -1};
    GetWindowWorkArea(GetDesktopWindow(), &byWindow);
    EXPECT_TRUE(EqualRect(&byWindow, &area));
}

TEST(HtmlDefaults, StartValues)
{
    HtmlDefaults d;
    EXPECT_STREQ(d.faceName.Text(), "Times New Roman");
    EXPECT_STREQ(d.fixedFaceName.Text(), "Courier New");
    EXPECT_EQ(d.fontSize, 3);
    EXPECT_EQ(d.linkColor, 0x66078Du);
    EXPECT_EQ(d.hoverColor, 0x95311Du);
    EXPECT_EQ(d.zoom, 2);
    EXPECT_EQ(d.imageGap, 5);
    EXPECT_EQ(d.imageCallback, nullptr);

    LoadSystemDefaults(d);
    EXPECT_EQ(d.bevelDark, GetSysColor(COLOR_BTNSHADOW));
    LOGFONTA gui;
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(gui), &gui);
    EXPECT_STREQ(d.faceName.Text(), gui.lfFaceName);
    // The start value 3 is positive, while a size taken from a font is a negated point size, as
    // the next test works out.
    EXPECT_LE(d.fontSize, 0);
}

TEST(HtmlDefaults, SetFontFromGivesANegativePointSize)
{
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // CreateFont reads a negative height as character height and a positive one as cell height,
    // yet both must give the same size: at 96 dpi, 72 * 12 / 96 = 9, stored as -9.
    for (int height : {-12, 12}) {
        HtmlDefaults d;
        HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
        SetFontFrom(d, font);
        // Deleted before the checks, so the size and face name must have been taken over and not
        // looked up later.
        DeleteObject(font);
        EXPECT_EQ(d.fontSize, -MulDiv(72, 12, dpi)) << height;
        EXPECT_STREQ(d.faceName.Text(), "Arial");
    }
    HtmlDefaults untouched;
    SetFontFrom(untouched, nullptr);
    EXPECT_EQ(untouched.fontSize, 3);
}

// This stub and the three after it give the callback tests a non-null pointer of each type. The
// checks look at which pointers are stored, not at what a call returns.
HtmlPicture* WINAPI ImageA(const char*, int)
{
    return nullptr;
}
HBITMAP WINAPI BitmapA(const char*, int)
{
    return nullptr;
}
HGLOBAL WINAPI GlobalA(const char*, int)
{
    return nullptr;
}
int WINAPI SubmitA(HWND, const HtmlSubmitRecord*, int)
{
    return 0;
}

TEST(HtmlDefaults, CallbackSetsChangeOnlyWhatTheMaskSelects)
{
    const HtmlCallbackSet all = {sizeof(HtmlCallbackSet), 0, ImageA, BitmapA, GlobalA, SubmitA};
    struct Case {
        uint32_t cbSize;
        uint32_t mask;
        bool ok;
        bool image, bitmap, global, submit;
    };
    // Mask bits 1, 2, 4 and 8 select image, bitmap, global and submit, so 0x5 sets image and
    // global. Higher bits are accepted and select nothing. A size off by one either way is refused
    // and leaves all four unset.
    const Case cases[] = {
        {sizeof(HtmlCallbackSet) - 1, 0xF, false, false, false, false, false},
        {sizeof(HtmlCallbackSet) + 1, 0xF, false, false, false, false, false},
        {sizeof(HtmlCallbackSet), 0, true, false, false, false, false},
        {sizeof(HtmlCallbackSet), 0x5, true, true, false, true, false},
        {sizeof(HtmlCallbackSet), 0xA, true, false, true, false, true},
        {sizeof(HtmlCallbackSet), 0xFFFFFFF0, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Fresh defaults for each case, so a callback stored by an earlier one cannot satisfy the
        // checks.
        HtmlDefaults d;
        HtmlCallbackSet set = all;
        set.cbSize = c.cbSize;
        set.mask = c.mask;
        EXPECT_EQ(ApplyCallbackSet(d, &set), c.ok) << c.mask;
        EXPECT_EQ(d.imageCallback != nullptr, c.image) << c.mask;
        EXPECT_EQ(d.bitmapCallback != nullptr, c.bitmap) << c.mask;
        EXPECT_EQ(d.globalCallback != nullptr, c.global) << c.mask;
        EXPECT_EQ(d.submitCallback != nullptr, c.submit) << c.mask;
    }
    HtmlDefaults d;
    EXPECT_FALSE(ApplyCallbackSet(d, nullptr));

    // A private copy is a copy: later changes to the original leave it alone.
    HtmlDefaults original;
    // Taken before the original changes. The callback and the face name are both altered
    // afterwards, so a string shared between the two records would show up too.
    HtmlDefaults copy = original;
    HtmlCallbackSet set = all;
    set.mask = 0xF;
    ApplyCallbackSet(original, &set);
    original.faceName.Assign("Arial");
    EXPECT_EQ(copy.imageCallback, nullptr);
    EXPECT_STREQ(copy.faceName.Text(), "Times New Roman");
}

}  // namespace
