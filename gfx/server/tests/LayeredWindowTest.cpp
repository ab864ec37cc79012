// Layered pet windows: sections and their blending, a viewer's premultiplied frame on the screen,
// the constant-alpha fades driven tick by tick, opaque bounds, the skin fitted around a bubble and
// pictures premultiplied from a shared resource.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "testing/gtest.h"
#include "testing/PngFixture.h"

#include "gfx/picture/GfxImage.h"
#include "gfx/server/DIBSection.h"
#include "gfx/server/GfxWndSkin.h"
#include "gfx/server/SceneViewer.h"
#include "gfx/server/SceneViewerUI.h"
#include "gfx/server/tests/GfxServerFixture.h"
#include "testing/WaitFor.h"

namespace {

// A viewer of either layered mode whose protected state the tests may set.
class TestViewer : public SceneViewerBase {
public:
    explicit TestViewer(int mode) : mode_(mode) {}
    ~TestViewer() override { Destroy(); }
    bool Create(HWND parent) override { return Attach(parent, mode_); }
    void SetSystemVersion(int code) { systemVersion_ = code; }

private:
    int mode_;
};

void PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The colour of one pixel of the screen as it is shown, 0x00RRGGBB.
uint32_t ScreenPixel(int x, int y)
{
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

// The constant alpha a window was last given, or -1 when it has none.
int LayeredAlpha(HWND window)
{
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    if (!GetLayeredWindowAttributes(window, &key, &alpha, &flags) || !(flags & LWA_ALPHA))
        return -1;
    return alpha;
}

}  // namespace

TEST(DIBSectionTest, PixelsGoInAsGivenOrFlippedWithRedAndBlueSwapped)
{
    // Two rows of two pixels, bytes r g b a as a decoder gives them.
    const uint8_t pixels[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    DIBSection plain, flipped;
    ASSERT_TRUE(plain.CreateFromPixels(nullptr, pixels, 2, 2, 4));
    ASSERT_TRUE(GfxServer::CreateDibFromPixels(pixels, 2, 2, 4, nullptr, true, flipped));
    EXPECT_EQ(std::memcmp(plain.Bytes(), pixels, 16), 0);
    const uint8_t swapped[16] = {3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16};
    EXPECT_EQ(std::memcmp(flipped.Bytes(), swapped, 16), 0);

    // Drawn out: the first row in memory is the bottom line, or the top line when flipped.
    DIBSection target;
    ASSERT_TRUE(target.Create(nullptr, 2, 4, 4));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, target.Bitmap());
    plain.Draw(dc, 0, 0);
    flipped.Draw(dc, 0, 2);
    GdiFlush();
    SelectObject(dc, old);
    DeleteDC(dc);
    // The target's memory row 2 is its line 1, the plain section's bottom line; memory row 1 is
    // line 2, the flipped section's top line.
    EXPECT_EQ(target.Pixels()[2 * 2] & 0xFFFFFF, 0x030201u);
    EXPECT_EQ(target.Pixels()[1 * 2] & 0xFFFFFF, 0x010203u);

    // Null pixels change nothing; sizes no section can have are refused.
    EXPECT_FALSE(plain.CreateFromPixels(nullptr, nullptr, 2, 2, 4));
    EXPECT_EQ(plain.Width(), 2);
    DIBSection bad;
    EXPECT_FALSE(bad.Create(nullptr, 0, 5, 4));
    EXPECT_FALSE(bad.Create(nullptr, 5, 5, 2));
    EXPECT_TRUE(bad.IsEmpty());

    // 24-bit rows are padded to four bytes in the section.
    const uint8_t three[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    DIBSection narrow;
    ASSERT_TRUE(narrow.CreateFromPixels(nullptr, three, 1, 3, 3));
    EXPECT_EQ(narrow.Stride(), 4);
    EXPECT_EQ(narrow.Bytes()[4], 4);
    EXPECT_EQ(narrow.Bytes()[8], 7);
}

TEST(DIBSectionTest, GreyBlendingDrawsGreyAndKeepsTheSectionsColours)
{
    // One opaque pixel of blue 200, green 100, red 50: grey (11·200 + 59·100 + 30·50) / 100 = 96.
    const uint32_t colour = 0xFF3264C8u;
    DIBSection source;
    ASSERT_TRUE(source.CreateFromPixels(nullptr, &colour, 1, 1, 4));

    DIBSection target;
    ASSERT_TRUE(target.Create(nullptr, 2, 1, 4));
    std::memset(target.Pixels(), 0, 8);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, target.Bitmap());
    source.AlphaBlendTo(dc, 0, 0, 1, 1, 0, 0, 1, 1, true);
    RECT to = {1, 0, 2, 1}, from = {0, 0, 1, 1};
    source.AlphaBlendRect(dc, &to, &from, false);
    GdiFlush();
    SelectObject(dc, old);
    DeleteDC(dc);

    EXPECT_EQ(target.Pixels()[0] & 0xFFFFFF, 0x606060u);
    EXPECT_EQ(target.Pixels()[1] & 0xFFFFFF, colour & 0xFFFFFF);
    EXPECT_EQ(source.Pixels()[0], colour);
}

TEST(DIBSectionTest, PackedBitmapsForTheClipboard)
{
    const uint32_t pixels[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFF102030u};
    DIBSection section;
    ASSERT_TRUE(section.CreateFromPixels(nullptr, pixels, 2, 2, 4));
    HGLOBAL block = DibFromBitmap(section.Bitmap(), nullptr);
    ASSERT_NE(block, nullptr);
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(block));
    EXPECT_EQ(header->biSize, 40u);
    EXPECT_EQ(header->biBitCount, 24);  // the alpha is dropped
    EXPECT_EQ(header->biWidth, 2);
    EXPECT_EQ(header->biHeight, 2);
    ASSERT_GE(GlobalSize(block), 40u + 16u);
    const auto* bits = reinterpret_cast<const uint8_t*>(header) + 40;
    // Bottom row first, blue-green-red, rows padded to eight bytes.
    const uint8_t expected[16] = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0x30, 0x20, 0x10, 0, 0};
    EXPECT_EQ(std::memcmp(bits, expected, 6), 0);
    EXPECT_EQ(std::memcmp(bits + 8, expected + 8, 6), 0);
    GlobalUnlock(block);
    GlobalFree(block);
    EXPECT_EQ(DibFromBitmap(nullptr, nullptr), nullptr);

    struct Case {
        DWORD size;
        WORD bits;
        DWORD used;
        int table;
    };
    const Case cases[] = {{12, 1, 0, 6},    {12, 4, 0, 48}, {12, 8, 0, 768}, {40, 1, 0, 8}, {40, 4, 0, 64},
                          {40, 8, 0, 1024}, {40, 8, 5, 20}, {40, 24, 0, 0},  {40, 32, 0, 0}};
    for (const Case& c : cases) {
        BITMAPINFOHEADER h = {};
        h.biSize = c.size;
        h.biBitCount = c.bits;
        h.biClrUsed = c.used;
        EXPECT_EQ(DibColorTableSize(&h), c.table) << c.size << "/" << c.bits << "/" << c.used;
    }
}

namespace {

// A plain popup in a known colour under the pet, so that what shows through can be told from it.
class Backdrop {
public:
    static constexpr uint32_t kColour = 0x2080FFu;  // as the screen reads it, 0x00RRGGBB

    Backdrop(const char* className, int x, int y, int w, int h) : className_(className)
    {
        brush_ = CreateSolidBrush(RGB(0x20, 0x80, 0xFF));
        WNDCLASSA backdropClass = {};
        backdropClass.lpfnWndProc = DefWindowProcA;
        backdropClass.hInstance = GetModuleHandleA(nullptr);
        backdropClass.hbrBackground = brush_;
        backdropClass.lpszClassName = className_;
        RegisterClassA(&backdropClass);
        hwnd_ = CreateWindowExA(0, className_, "", WS_POPUP, x, y, w, h, nullptr, nullptr, GetModuleHandleA(nullptr),
                                nullptr);
        if (hwnd_)
            ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    }
    ~Backdrop()
    {
        if (hwnd_)
            DestroyWindow(hwnd_);
        UnregisterClassA(className_, GetModuleHandleA(nullptr));
        DeleteObject(brush_);
    }
    HWND Hwnd() const { return hwnd_; }

private:
    const char* className_;
    HBRUSH brush_ = nullptr;
    HWND hwnd_ = nullptr;
};

}  // namespace

TEST(LayeredViewerTest, APushedFrameShowsThePetsShapeWithItsAlpha)
{
    SceneViewer viewer;
    ASSERT_TRUE(viewer.Create(nullptr));
    ASSERT_NE(viewer.GetHwnd(), nullptr);
    EXPECT_EQ(GetWindowLongA(viewer.GetHwnd(), GWL_EXSTYLE) & WS_EX_LAYERED, WS_EX_LAYERED);
    viewer.SetPos(200, 150);
    viewer.SetSize(120, 100);
    ASSERT_EQ(viewer.GetPicture().Width(), 120);

    // An opaque red disc in the upper half, nothing elsewhere; rows are bottom-up in memory.
    uint32_t* pixels = viewer.GetPicture().Pixels();
    for (int row = 0; row < 100; ++row) {
        for (int col = 0; col < 120; ++col) {
            const int dx = col - 60, dy = (99 - row) - 30;
            if (dx * dx + dy * dy <= 20 * 20)
                pixels[row * 120 + col] = 0xFFFF0000u;
        }
    }
    const uint32_t under = Backdrop::kColour;
    Backdrop backdrop("PetBackdrop", 180, 130, 160, 140);
    ASSERT_NE(backdrop.Hwnd(), nullptr);
    EXPECT_TRUE(felbix_test::WaitUntil([&] { return ScreenPixel(185, 135) == under; }, PumpMessages))
        << std::hex << ScreenPixel(185, 135);

    viewer.Show(true, false);
    viewer.PushLayeredFrame(255);
    const bool shown = felbix_test::WaitUntil([] { return ScreenPixel(260, 180) == 0xFF0000u; }, PumpMessages);
    EXPECT_TRUE(shown) << std::hex << ScreenPixel(260, 180);
    // Around the disc the screen reads back the backdrop through the transparent pixels: the
    // lower half and the corners of the pet window.
    EXPECT_EQ(ScreenPixel(260, 230), under);
    EXPECT_EQ(ScreenPixel(205, 155), under);
    EXPECT_EQ(ScreenPixel(315, 245), under);

    // Fading out a per-pixel window just hides it.
    viewer.FadeOutNow();
    EXPECT_FALSE(viewer.IsVisible());
}

TEST(LayeredViewerTest, EveryChangeIsPushedThoughAnUnchangedFrameIsNot)
{
    // A push of the very pixels the window shows is left out; each thing that changes what the
    // window would show must still reach the screen.
    SceneViewer viewer;
    ASSERT_TRUE(viewer.Create(nullptr));
    viewer.SetPos(420, 320);
    viewer.SetSize(40, 40);
    auto fill = [&](uint32_t colour) {
        for (int i = 0; i < 40 * 40; ++i)
            viewer.GetPicture().Pixels()[i] = colour;
    };
    auto shows = [](uint32_t colour) {
        return felbix_test::WaitUntil([&] { return ScreenPixel(440, 340) == colour; }, PumpMessages);
    };
    fill(0xFFFF0000u);
    viewer.Show(true, false);
    viewer.PushLayeredFrame(255);
    EXPECT_TRUE(shows(0xFF0000u)) << std::hex << ScreenPixel(440, 340);
    viewer.PushLayeredFrame(255);
    EXPECT_TRUE(shows(0xFF0000u)) << std::hex << ScreenPixel(440, 340);

    // New pixels.
    fill(0xFF00FF00u);
    viewer.PushLayeredFrame(255);
    EXPECT_TRUE(shows(0x00FF00u)) << std::hex << ScreenPixel(440, 340);

    // Another constant alpha over the same pixels, and back.
    viewer.PushLayeredFrame(128);
    EXPECT_TRUE(felbix_test::WaitUntil([] { return ScreenPixel(440, 340) != 0x00FF00u; }, PumpMessages));
    viewer.PushLayeredFrame(255);
    EXPECT_TRUE(shows(0x00FF00u)) << std::hex << ScreenPixel(440, 340);

    // Hidden and shown again (the user hiding the pets), the window still shows its frame.
    viewer.Show(false, false);
    EXPECT_TRUE(felbix_test::WaitUntil([] { return ScreenPixel(440, 340) != 0x00FF00u; }, PumpMessages));
    viewer.Show(true, false);
    viewer.PushLayeredFrame(255);
    EXPECT_TRUE(shows(0x00FF00u)) << std::hex << ScreenPixel(440, 340);

    // A window resized behind the viewer's back gets the picture's size again.
    MoveWindow(viewer.GetHwnd(), 420, 320, 70, 60, TRUE);
    viewer.PushLayeredFrame(255);
    RECT rect = {};
    GetWindowRect(viewer.GetHwnd(), &rect);
    EXPECT_EQ(rect.right - rect.left, 40);
    EXPECT_EQ(rect.bottom - rect.top, 40);

    // A new window of the viewer shows the same pixels when pushed.
    viewer.DestroyWnd();
    ASSERT_TRUE(viewer.Create(nullptr));
    viewer.SetPos(420, 320);
    viewer.SetSize(40, 40);
    fill(0xFF00FF00u);
    viewer.Show(true, false);
    viewer.PushLayeredFrame(255);
    EXPECT_TRUE(shows(0x00FF00u)) << std::hex << ScreenPixel(440, 340);
    viewer.DestroyWnd();
}

namespace {

// The screen under a rectangle, one 0x00RRGGBB per pixel, rows from the top.
std::vector<uint32_t> ScreenPixels(const RECT& r)
{
    const int w = r.right - r.left, h = r.bottom - r.top;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    std::vector<uint32_t> out(size_t(w) * size_t(h));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<const uint32_t*>(bits)[i] & 0xFFFFFFu;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return out;
}

}  // namespace

TEST(LayeredViewerTest, AWindowCroppedToItsPixelsShowsThemWhereTheWholePictureWould)
{
    // The pet window covers only the part of its picture that holds pixels. On the screen every
    // pixel of the picture must still be where the whole picture would put it, and the
    // transparent rest must show what lies under it, through pushes, moves and a growing frame.
    const uint32_t under = Backdrop::kColour;
    Backdrop backdrop("CropBackdrop", 150, 100, 400, 300);
    ASSERT_NE(backdrop.Hwnd(), nullptr);

    SceneViewer viewer;
    ASSERT_TRUE(viewer.Create(nullptr));
    viewer.SetPos(200, 150);
    viewer.SetSize(120, 100);
    ASSERT_EQ(viewer.GetPicture().Width(), 120);
    // Opaque pixels only, so the screen reads back the picture's colours exactly. Rows from the
    // top; the section's rows are bottom-up in memory.
    auto draw = [&](std::vector<std::pair<POINT, uint32_t>> blocks) {
        std::memset(viewer.GetPicture().Pixels(), 0, 120 * 100 * 4);
        for (const auto& [at, colour] : blocks)
            for (int y = at.y; y < at.y + 6 && y < 100; ++y)
                for (int x = at.x; x < at.x + 6 && x < 120; ++x)
                    viewer.GetPicture().Pixels()[(99 - y) * 120 + x] = colour;
    };
    // What the whole picture shows on the screen over the backdrop.
    auto expected = [&] {
        std::vector<uint32_t> out(120 * 100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 120; ++x) {
                const uint32_t p = viewer.GetPicture().Pixels()[(99 - y) * 120 + x];
                out[size_t(y) * 120 + size_t(x)] = p ? (p & 0xFFFFFFu) : under;
            }
        return out;
    };
    auto showsPicture = [&](int x, int y) {
        const RECT place = {x, y, x + 120, y + 100};
        const std::vector<uint32_t> want = expected();
        std::vector<uint32_t> seen;
        const bool same = felbix_test::WaitUntil(
            [&] {
                seen = ScreenPixels(place);
                return seen == want;
            },
            PumpMessages);
        size_t wrong = 0;
        while (wrong < want.size() && seen.size() == want.size() && seen[wrong] == want[wrong])
            ++wrong;
        EXPECT_TRUE(same) << "first wrong pixel at (" << wrong % 120 << ", " << wrong / 120 << ") of the picture at ("
                          << x << ", " << y << ")";
        return same;
    };
    auto windowRect = [&] {
        RECT r = {};
        GetWindowRect(viewer.GetHwnd(), &r);
        return r;
    };

    draw({{{70, 20}, 0xFFFF0000u}, {{20, 60}, 0xFF00FF00u}});
    viewer.Show(true, false);
    viewer.PushLayeredFrame(255);
    EXPECT_TRUE(showsPicture(200, 150));
    // The window covers the pixels' box only; the picture keeps its place.
    RECT r = windowRect();
    EXPECT_EQ(r.left, 220);
    EXPECT_EQ(r.top, 170);
    EXPECT_EQ(r.right, 276);
    EXPECT_EQ(r.bottom, 216);
    RECT picture = viewer.GetPictureRect();
    EXPECT_EQ(picture.left, 200);
    EXPECT_EQ(picture.top, 150);
    EXPECT_EQ(picture.right, 320);
    EXPECT_EQ(picture.bottom, 250);

    // Moved as a pet walks: the pixels go along with the picture's place.
    viewer.SetPos(260, 190);
    viewer.ApplyRect();
    viewer.PushLayeredFrame(255);
    EXPECT_TRUE(showsPicture(260, 190));
    EXPECT_EQ(viewer.GetPictureRect().left, 260);
    EXPECT_EQ(viewer.GetPictureRect().top, 190);

    // A frame inside the part shown, one whose box has the part's size at another place (the window
    // moves in the push, keeping its size), then one reaching beyond it to the picture's edges.
    draw({{{40, 30}, 0xFFFFFF00u}});
    viewer.PushLayeredFrame(255);
    EXPECT_TRUE(showsPicture(260, 190));
    draw({{{80, 30}, 0xFFFF0000u}, {{30, 70}, 0xFF00FF00u}});
    viewer.PushLayeredFrame(255);
    EXPECT_TRUE(showsPicture(260, 190));
    r = windowRect();
    EXPECT_EQ(r.left, 290);
    EXPECT_EQ(r.top, 220);
    EXPECT_EQ(r.right - r.left, 56);
    EXPECT_EQ(r.bottom - r.top, 46);
    draw({{{0, 0}, 0xFF0000FFu}, {{114, 94}, 0xFFFF00FFu}, {{60, 50}, 0xFFFF0000u}});
    viewer.PushLayeredFrame(255);
    EXPECT_TRUE(showsPicture(260, 190));
    r = windowRect();
    EXPECT_EQ(r.right - r.left, 120);
    EXPECT_EQ(r.bottom - r.top, 100);

    // A frame of nothing shows nothing.
    draw({});
    viewer.PushLayeredFrame(255);
    EXPECT_TRUE(showsPicture(260, 190));

    viewer.DestroyWnd();
}

TEST(LayeredViewerTest, FadingInRunsTheAlphaUpAndShowsOnlyWhenOpaque)
{
    TestViewer viewer(GfxWnd::kLayeredConstant);
    ASSERT_TRUE(viewer.Create(nullptr));
    ASSERT_EQ(viewer.GetSystemVersion(), GfxWnd::kLayeredSystem);
    EXPECT_EQ(GetWindowLongA(viewer.GetHwnd(), GWL_EXSTYLE) & ~WS_EX_WINDOWEDGE, static_cast<LONG>(WS_EX_LAYERED));

    viewer.FadeIn(1.0f);
    EXPECT_EQ(viewer.GetFadeStep(), 12);
    std::vector<int> alphas;
    std::vector<bool> visible;
    for (int tick = 0; tick < 22; ++tick) {
        viewer.OnTimer(GfxWnd::kFadeTimer);
        alphas.push_back(LayeredAlpha(viewer.GetHwnd()));
        visible.push_back(viewer.IsVisible());
    }
    std::vector<int> expected;
    for (int a = 12; a <= 252; a += 12)
        expected.push_back(a);
    expected.push_back(255);
    EXPECT_EQ(alphas, expected);
    EXPECT_EQ(std::vector<bool>(visible.begin(), visible.end() - 1), std::vector<bool>(21, false));
    EXPECT_TRUE(visible.back());
    // Other timers are not the fade's.
    viewer.OnTimer(7);
    EXPECT_EQ(viewer.GetFadeAlpha(), 255);

    // Fading out steps down at once and hides.
    viewer.FadeOutNow();
    EXPECT_EQ(LayeredAlpha(viewer.GetHwnd()), 0);
    EXPECT_FALSE(viewer.IsVisible());
}

TEST(LayeredViewerTest, FadeStepsForShortAndLongFades)
{
    struct Case {
        float seconds;
        int startAlpha;
        int step;
        int firstTickAlpha;
    };
    // 12.8 s and more would give a step of 0 by the plain formula: the window would never show.
    const Case cases[] = {{0.0f, 255, 0, 255}, {-3.0f, 255, 0, 255}, {0.05f, 0, 255, 255}, {1.0f, 0, 12, 12},
                          {2.5f, 0, 5, 5},     {12.8f, 0, 1, 1},     {60.0f, 0, 1, 1}};
    for (const Case& c : cases) {
        TestViewer viewer(GfxWnd::kLayeredConstant);
        ASSERT_TRUE(viewer.Create(nullptr));
        viewer.SetHidden(true);  // keeps these windows from showing
        viewer.FadeIn(c.seconds);
        EXPECT_EQ(viewer.GetFadeAlpha(), c.startAlpha) << c.seconds;
        EXPECT_EQ(viewer.GetFadeStep(), c.step) << c.seconds;
        viewer.OnTimer(GfxWnd::kFadeTimer);
        EXPECT_EQ(viewer.GetFadeAlpha(), c.firstTickAlpha) << c.seconds;
    }
}

TEST(LayeredViewerTest, ALongFadeEndsVisible)
{
    TestViewer viewer(GfxWnd::kLayeredConstant);
    ASSERT_TRUE(viewer.Create(nullptr));
    viewer.FadeIn(12.8f);
    int ticks = 0;
    while (!viewer.IsVisible() && ticks < 1000) {
        viewer.OnTimer(GfxWnd::kFadeTimer);
        ++ticks;
    }
    EXPECT_EQ(ticks, 255);
    EXPECT_EQ(LayeredAlpha(viewer.GetHwnd()), 255);
}

TEST(LayeredViewerTest, AHiddenWindowGetsNoAlphaAndStaysHidden)
{
    TestViewer viewer(GfxWnd::kLayeredConstant);
    ASSERT_TRUE(viewer.Create(nullptr));
    const int before = LayeredAlpha(viewer.GetHwnd());
    viewer.SetHidden(true);
    viewer.FadeIn(1.0f);
    for (int tick = 0; tick < 30; ++tick)
        viewer.OnTimer(GfxWnd::kFadeTimer);
    EXPECT_EQ(viewer.GetFadeAlpha(), 255);
    EXPECT_EQ(LayeredAlpha(viewer.GetHwnd()), before);
    EXPECT_FALSE(viewer.IsVisible());
}

TEST(LayeredViewerTest, WithoutLayeredWindowsNothingIsBoundOrDrawn)
{
    // A system without the layered functions: the window stays plain and fades do nothing.
    TestViewer viewer(GfxWnd::kLayeredConstant);
    ASSERT_TRUE(viewer.Create(nullptr));
    viewer.SetSystemVersion(4);
    viewer.FadeIn(1.0f);
    EXPECT_EQ(viewer.GetFadeStep(), 0);
    EXPECT_EQ(viewer.GetFadeAlpha(), 0);
    EXPECT_FALSE(viewer.IsVisible());

    TestViewer plain(GfxWnd::kLayeredNone);
    ASSERT_TRUE(plain.Create(nullptr));
    EXPECT_EQ(GetWindowLongA(plain.GetHwnd(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    plain.GetPicture().Create(plain.GetHwnd(), 4, 4, 4);
    plain.PushLayeredFrame(255);  // mode 0: nothing happens
    EXPECT_FALSE(plain.IsVisible());
}

TEST(LayeredViewerTest, OpaqueBoundsCountRowsFromTheBottomLine)
{
    struct Case {
        const char* what;
        int width, height, bytes;
        std::vector<int> set;  // memory indexes of non-zero pixels
        RECT bounds;           // for a window height of 50
    };
    const Case cases[] = {
        {"one pixel in row 0, column 1", 3, 2, 4, {1}, {1, 50, 1, 50}},
        {"no pixel", 3, 2, 4, {}, {3, 48, 0, 50}},
        {"two corners", 3, 2, 4, {0, 5}, {0, 50, 2, 49}},
        {"24-bit picture", 3, 2, 3, {}, {3, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        TestViewer viewer(GfxWnd::kLayeredPerPixel);
        ASSERT_TRUE(viewer.GetPicture().Create(nullptr, c.width, c.height, c.bytes));
        std::memset(viewer.GetPicture().Bytes(), 0, size_t(viewer.GetPicture().Stride()) * size_t(c.height));
        for (int i : c.set)
            viewer.GetPicture().Pixels()[i] = 0x01000000u;
        viewer.StoreRect(0, 0, 80, 50);
        const RECT r = viewer.GetOpaqueBounds();
        EXPECT_EQ(r.left, c.bounds.left) << c.what;
        EXPECT_EQ(r.top, c.bounds.top) << c.what;
        EXPECT_EQ(r.right, c.bounds.right) << c.what;
        EXPECT_EQ(r.bottom, c.bounds.bottom) << c.what;
    }
}

TEST(LayeredViewerTest, APictureIsCopiedInOnlyWhenItFits)
{
    TestViewer viewer(GfxWnd::kLayeredPerPixel);
    ASSERT_TRUE(viewer.GetPicture().Create(nullptr, 3, 2, 4));
    std::memset(viewer.GetPicture().Bytes(), 0, 24);
    GfxImage image;
    ASSERT_TRUE(image.Allocate(3, 2, 4));
    for (int i = 0; i < 24; ++i)
        image.GetPixels()[i] = uint8_t(i + 1);
    EXPECT_TRUE(viewer.CopyPicture(image));
    EXPECT_EQ(std::memcmp(viewer.GetPicture().Bytes(), image.GetPixels(), 24), 0);

    struct Case {
        int width, height, bytes;
    };
    const Case misfits[] = {{2, 3, 4}, {3, 2, 3}, {3, 1, 4}};
    for (const Case& c : misfits) {
        GfxImage other;
        ASSERT_TRUE(other.Allocate(c.width, c.height, c.bytes));
        std::memset(other.GetPixels(), 0xEE, other.GetByteCount());
        EXPECT_FALSE(viewer.CopyPicture(other)) << c.width << "x" << c.height << "x" << c.bytes;
        EXPECT_EQ(std::memcmp(viewer.GetPicture().Bytes(), image.GetPixels(), 24), 0);
    }
}

TEST(SkinWindowTest, TheContentRectangleLiesUnderTheBubble)
{
    GfxServerFixture f(
        kSceneConfig, GfxServerFixture::ZeroWeights(),
        {{"images/skin.png", felbix_test::EncodePng(2, 2, {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0x00000000u})}});
    GfxWndSkin skin;
    ASSERT_TRUE(skin.Create(nullptr));
    TestViewer bubble(GfxWnd::kLayeredConstant);
    bubble.StoreRect(300, 400, 200, 100);

    SkinInfo info;
    info.name = "bubble";
    info.width = 120;
    info.height = 70;
    info.left = 10;
    info.top = 10;
    info.right = 110;
    info.bottom = 60;
    info.path = "images/skin.png";
    ASSERT_TRUE(skin.SetSkin(info));
    EXPECT_FALSE(skin.CanDragLeft());

    EXPECT_FLOAT_EQ(skin.FitAround(bubble), 1.0f);
    EXPECT_EQ(skin.GetX(), 280);
    EXPECT_EQ(skin.GetY(), 380);
    EXPECT_EQ(skin.GetWidth(), 240);
    EXPECT_EQ(skin.GetHeight(), 140);
    RECT rect = {};
    GetWindowRect(skin.GetHwnd(), &rect);
    EXPECT_EQ(rect.left, 280);
    EXPECT_EQ(rect.bottom - rect.top, 140);
    // The skin is rendered again at the new size, bottom-up: the top-left pixel is blue.
    ASSERT_EQ(skin.GetPicture().Width(), 240);
    ASSERT_EQ(skin.GetPicture().Height(), 140);
    EXPECT_EQ(skin.GetPicture().Pixels()[139 * 240], 0xFF0000FFu);
    EXPECT_EQ(skin.GetPicture().Pixels()[0], 0xFFFF0000u);

    // A bubble places its skin whenever it moves, and hides it with itself.
    VantroStarted vantro;
    ASSERT_TRUE(vantro.started);
    SceneViewerUI placed;
    ASSERT_TRUE(placed.Create(nullptr));
    ASSERT_TRUE(placed.SetSkin(info));
    placed.SetSize(200, 100);
    placed.SetPos(300, 400);
    EXPECT_EQ(placed.GetSkinWnd().GetX(), 280);
    EXPECT_EQ(placed.GetSkinWnd().GetY(), 380);
    EXPECT_EQ(placed.GetSkinWnd().GetWidth(), 240);
    placed.SetHidden(true);
    EXPECT_TRUE(placed.GetSkinWnd().IsHidden());

    // Descriptions that cannot make a skin.
    SkinInfo nameless = info;
    nameless.name.clear();
    EXPECT_FALSE(skin.SetSkin(nameless));
    EXPECT_EQ(skin.FitAround(bubble), 0.0f);
    SkinInfo flat = info;
    flat.bottom = flat.top;  // an empty content rectangle from a bad data file
    EXPECT_TRUE(skin.SetSkin(flat));
    EXPECT_EQ(skin.FitAround(bubble), 0.0f);
    // A missing picture still takes the description; nothing is drawn.
    SkinInfo missing = info;
    missing.path = "images/none.png";
    EXPECT_TRUE(skin.SetSkin(missing));
    EXPECT_TRUE(skin.GetPicture().IsEmpty());

    // Once the graphics server runs, its loader keeps ".png" resources as picture models: the skin
    // is drawn from those just the same.
    ASSERT_TRUE(f.server->Init());
    ASSERT_TRUE(skin.SetSkin(info));
    EXPECT_FLOAT_EQ(skin.FitAround(bubble), 1.0f);
    ASSERT_EQ(skin.GetPicture().Width(), 240);
    EXPECT_EQ(skin.GetPicture().Pixels()[139 * 240], 0xFF0000FFu);
    EXPECT_EQ(skin.GetPicture().Pixels()[0], 0xFFFF0000u);
}

TEST(SharedPictureTest, APictureResourceIsPremultipliedOnceForEveryUser)
{
    // Top row: white at half alpha and an opaque colour; bottom row: transparent red, opaque blue.
    GfxServerFixture f(
        kSceneConfig, GfxServerFixture::ZeroWeights(),
        {{"images/pet.png", felbix_test::EncodePng(2, 2, {0x80FFFFFFu, 0xFF102030u, 0x00FF0000u, 0xFF0000FFu})}});
    DIBSection first, second;
    ASSERT_TRUE(first.LoadImage(f.data->GetResourceMgr(), nullptr, "images/pet.png"));
    ASSERT_TRUE(second.LoadImage(f.data->GetResourceMgr(), nullptr, "images/pet.png"));
    // (c × a) / 255: 255 × 128 / 255 = 128; rows top-down.
    const uint32_t expected[4] = {0x80808080u, 0xFF102030u, 0x00000000u, 0xFF0000FFu};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(first.Pixels()[i], expected[i]) << i;
        EXPECT_EQ(second.Pixels()[i], expected[i]) << i;
    }
    DIBSection missing;
    EXPECT_FALSE(missing.LoadImage(f.data->GetResourceMgr(), nullptr, "images/none.png"));
    EXPECT_TRUE(missing.IsEmpty());
}
