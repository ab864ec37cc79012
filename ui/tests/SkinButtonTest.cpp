// Skin pictures decoded by the animation player into 32-bit sections, and the skin buttons drawn
// into a skin: pressed look, release on and off the button, the hit area of the picture.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/ZipBuilder.h"
#include "foundation/data/tests/DataMgrFixture.h"
#include "testing/PngFixture.h"
#include "testing/gtest.h"
#include "ui/SkinButton.h"

namespace {

using felbix_test::EncodePng;

const uint32_t kRed = 0xFFFF0000u;
const uint32_t kHalfGreen = 0x8000FF00u;  // straight alpha: half-transparent green

// A data folder whose "ui.zip" holds the given entries.
struct SkinData {
    DataMgrFixture fixture;
    explicit SkinData(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        ZipBuilder zip;
        for (const auto& [name, bytes] : entries)
            zip.Add(name, bytes);
        EXPECT_TRUE(zip.Save(fixture.Data("ui.zip")));
        fixture.Start();
    }
};

std::string Solid(int width, int height, uint32_t argb)
{
    return EncodePng(width, height, std::vector<uint32_t>(size_t(width) * size_t(height), argb));
}

std::vector<uint32_t> PixelsOf(HBITMAP bitmap)
{
    DIBSECTION dib = {};
    EXPECT_EQ(GetObject(bitmap, sizeof(dib), &dib), int(sizeof(dib)));
    const uint32_t* bits = static_cast<const uint32_t*>(dib.dsBm.bmBits);
    if (!bits)
        return {};
    return std::vector<uint32_t>(bits, bits + dib.dsBm.bmWidth * dib.dsBm.bmHeight);
}

TEST(SkinBitmapTest, DecodesIntoABottomUpPremultipliedSection)
{
    // Top row: red, half green, transparent; bottom row: white, black, blue.
    const std::vector<uint32_t> picture = {kRed, kHalfGreen, 0x00000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFF0000FFu};
    SkinData data({{"skin/bg.png", EncodePng(3, 2, picture)}, {"junk.png", "not a picture"}});

    HBITMAP bitmap = LoadSkinBitmap("skin/bg.png", SkinPixels::AsDrawn);
    ASSERT_NE(bitmap, nullptr);
    DIBSECTION dib = {};
    ASSERT_EQ(GetObject(bitmap, sizeof(dib), &dib), int(sizeof(dib)));
    EXPECT_EQ(dib.dsBm.bmBitsPixel, 32);
    EXPECT_EQ(dib.dsBmih.biWidth, 3);
    EXPECT_EQ(dib.dsBmih.biHeight, 2);                                           // positive: bottom row first
    const std::vector<uint32_t> want = {0xFFFFFFFFu, 0xFF000000u, 0xFF0000FFu,   // bottom row
                                        kRed,        0x80008000u, 0x00000000u};  // top row, premultiplied
    EXPECT_EQ(PixelsOf(bitmap), want);
    DeleteObject(bitmap);

    EXPECT_EQ(LoadSkinBitmap("missing.png"), nullptr);
    EXPECT_EQ(LoadSkinBitmap("junk.png"), nullptr);
    EXPECT_EQ(LoadSkinBitmap(""), nullptr);
}

// A picture asked for again is the same picture, in a section of its own (a window draws its
// buttons into its skin), and an entry whose bytes changed under the same name shows the new one.
TEST(SkinBitmapTest, EveryLoadGivesItsOwnSectionOfTheEntryAsItIsNow)
{
    const auto firstPixel = [](HBITMAP bitmap) {
        DIBSECTION dib = {};
        EXPECT_EQ(GetObject(bitmap, sizeof(dib), &dib), int(sizeof(dib)));
        return dib.dsBm.bmBits ? *static_cast<const uint32_t*>(dib.dsBm.bmBits) : 0u;
    };
    {
        SkinData data({{"skin/bg.png", Solid(2, 2, kRed)}});
        HBITMAP first = LoadSkinBitmap("skin/bg.png");
        ASSERT_NE(first, nullptr);
        DIBSECTION dib = {};
        ASSERT_EQ(GetObject(first, sizeof(dib), &dib), int(sizeof(dib)));
        static_cast<uint32_t*>(dib.dsBm.bmBits)[0] = 0xFF0000FFu;  // drawn into by its window
        HBITMAP second = LoadSkinBitmap("skin/bg.png");
        ASSERT_NE(second, nullptr);
        EXPECT_NE(second, first);
        EXPECT_EQ(firstPixel(second), kRed);
        DeleteObject(first);
        DeleteObject(second);
    }
    SkinData changed({{"skin/bg.png", Solid(3, 1, kHalfGreen)}});
    HBITMAP bitmap = LoadSkinBitmap("skin/bg.png");
    ASSERT_NE(bitmap, nullptr);
    BITMAP size = {};
    GetObject(bitmap, sizeof(size), &size);
    EXPECT_EQ(size.bmWidth, 3);
    EXPECT_EQ(size.bmHeight, 1);
    EXPECT_EQ(firstPixel(bitmap), 0xFF00FF00u);  // half green, a whole dot at the pattern's first place
    DeleteObject(bitmap);
}

TEST(SkinBitmapTest, APictureLoadedAfterTheKeptOnesWentIsTheSame)
{
    SkinData data({{"skin/bg.png", Solid(5, 3, kHalfGreen)}});
    for (SkinPixels kind : {SkinPixels::Whole, SkinPixels::AsDrawn}) {
        HBITMAP kept = LoadSkinBitmap("skin/bg.png", kind);
        ASSERT_NE(kept, nullptr);
        ForgetDecodedSkins();
        HBITMAP decodedAgain = LoadSkinBitmap("skin/bg.png", kind);
        ASSERT_NE(decodedAgain, nullptr);
        EXPECT_EQ(PixelsOf(decodedAgain), PixelsOf(kept));
        EXPECT_EQ(PixelsOf(kept).size(), 15u);
        DeleteObject(kept);
        DeleteObject(decodedAgain);
    }
}

// A skin as a layered window shows it has every pixel opaque or clear, dotted as its alpha says
// (a faint pixel goes, a half one at the pattern's lowest threshold stays), from the first load
// on; the same picture blended onto a skin keeps its own alpha, however often either is asked
// for and in whichever order.
TEST(SkinBitmapTest, ASkinIsWholeAndAPictureForBlendingKeepsItsAlpha)
{
    SkinData data({{"skin/bg.png", EncodePng(2, 1, {kHalfGreen, 0x30000000u})}});
    const std::vector<uint32_t> whole = {0xFF00FF00u, 0u};
    const std::vector<uint32_t> asDrawn = {0x80008000u, 0x30000000u};
    for (SkinPixels kind : {SkinPixels::AsDrawn, SkinPixels::Whole, SkinPixels::AsDrawn, SkinPixels::Whole}) {
        HBITMAP bitmap = LoadSkinBitmap("skin/bg.png", kind);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(PixelsOf(bitmap), kind == SkinPixels::Whole ? whole : asDrawn);
        DeleteObject(bitmap);
    }
    ForgetDecodedSkins();
    HBITMAP first = LoadSkinBitmap("skin/bg.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(PixelsOf(first), whole);
    DeleteObject(first);
}

// The skin window of the buttons: a 40 x 30 blue skin in a memory DC.
class FakeOwner : public SkinButtonHost {
public:
    FakeOwner()
    {
        window_ = CreateWindowExA(WS_EX_LAYERED, "STATIC", "", WS_POPUP, 0, 0, 40, 30, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 40;
        info.bmiHeader.biHeight = 30;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        skin_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        std::fill_n(static_cast<uint32_t*>(bits), 40 * 30, 0xFF0000FFu);
        old_ = SelectObject(dc_, skin_);
    }
    ~FakeOwner()
    {
        SelectObject(dc_, old_);
        DeleteObject(skin_);
        DeleteDC(dc_);
        DestroyWindow(window_);
    }

    HWND SkinWindow() const override { return window_; }
    HDC SkinDC() const override { return dc_; }
    void UpdateLayered() override { ++updates; }
    void OnCloseButton() override { ++closes; }
    void OnPageButton() override { ++pages; }

    COLORREF At(int x, int y) const
    {
        GdiFlush();
        return GetPixel(dc_, x, y);
    }

    int updates = 0, closes = 0, pages = 0;

private:
    HWND window_ = nullptr;
    HDC dc_ = nullptr;
    HBITMAP skin_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

const COLORREF kSkin = RGB(0, 0, 255);
const COLORREF kButton = RGB(255, 0, 0);

SkinPart Part(const char* image, const char* type)
{
    SkinPart part;
    part.image = image;
    part.type = type;
    part.x = 10;
    part.y = 10;
    part.width = 20;  // the picture's size replaces these
    part.height = 16;
    return part;
}

LPARAM At(int x, int y)
{
    return MAKELPARAM(x, y);
}

class SkinButtonTest : public ::testing::Test {
protected:
    SkinData data{{{"close.png", Solid(4, 3, kRed)}}};
    FakeOwner owner;
};

TEST_F(SkinButtonTest, DrawsItselfAndTakesThePicturesSize)
{
    SkinPart part = Part("close.png", "closebtn");
    SkinButton button;
    ASSERT_TRUE(button.Create(&owner, &part));
    EXPECT_TRUE(button.IsCreated());
    EXPECT_EQ(part.width, 4);
    EXPECT_EQ(part.height, 3);
    EXPECT_EQ(owner.updates, 0) << "the owner pushes the skin once its buttons are made";
    EXPECT_EQ(owner.At(10, 10), kButton);
    EXPECT_EQ(owner.At(13, 12), kButton);
    EXPECT_EQ(owner.At(14, 10), kSkin);
    EXPECT_EQ(owner.At(10, 13), kSkin);

    // Only the picture's 4 x 3 pixels are the button, whatever the block said.
    EXPECT_FALSE(button.OnMouse(WM_LBUTTONDOWN, MK_LBUTTON, At(14, 10)));
    EXPECT_FALSE(button.OnMouse(WM_LBUTTONDOWN, MK_LBUTTON, At(9, 10)));
    EXPECT_FALSE(button.OnMouse(WM_LBUTTONUP, 0, At(11, 11)));  // not pressed
    EXPECT_FALSE(button.OnMouse(WM_MOUSEMOVE, 0, At(11, 11)));
    EXPECT_FALSE(button.OnMouse(WM_RBUTTONDOWN, MK_RBUTTON, At(11, 11)));
    EXPECT_EQ(owner.closes, 0);
}

TEST_F(SkinButtonTest, PressedLookAndReleaseOnOrOffTheButton)
{
    SkinPart part = Part("close.png", "closebtn");
    SkinButton button;
    ASSERT_TRUE(button.Create(&owner, &part));

    ASSERT_TRUE(button.OnMouse(WM_LBUTTONDOWN, MK_LBUTTON, At(13, 12)));
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(GetCapture(), owner.SkinWindow());
    // Pressed: the picture one pixel right and down, the skin under its old place restored.
    EXPECT_EQ(owner.At(10, 10), kSkin);
    EXPECT_EQ(owner.At(11, 11), kButton);
    EXPECT_EQ(owner.At(14, 13), kButton);
    EXPECT_EQ(owner.updates, 1);
    EXPECT_TRUE(button.OnMouse(WM_MOUSEMOVE, MK_LBUTTON, At(30, 25)));  // the button keeps the mouse

    // Released off the button: drawn unpressed, no action.
    EXPECT_TRUE(button.OnMouse(WM_LBUTTONUP, 0, At(30, 25)));
    EXPECT_FALSE(button.IsPressed());
    EXPECT_NE(GetCapture(), owner.SkinWindow());
    EXPECT_EQ(owner.At(10, 10), kButton);
    EXPECT_EQ(owner.At(14, 13), kSkin);
    EXPECT_EQ(owner.closes, 0);
    EXPECT_EQ(owner.updates, 2);

    // Pressed and released on it: the close action, once.
    ASSERT_TRUE(button.OnMouse(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10)));
    EXPECT_TRUE(button.OnMouse(WM_LBUTTONUP, 0, At(12, 11)));
    EXPECT_EQ(owner.closes, 1);
    EXPECT_EQ(owner.pages, 0);
    EXPECT_EQ(owner.At(10, 10), kButton);

    button.Release();
    EXPECT_FALSE(button.IsCreated());
    EXPECT_FALSE(button.OnMouse(WM_LBUTTONDOWN, MK_LBUTTON, At(11, 11)));
}

// A button's soft pixels blend into the skin under them (the skin is whole already); they are
// not made dots of their own.
TEST(SkinButtonBlendTest, ASoftButtonBlendsIntoTheSkin)
{
    SkinData data{{{"soft.png", Solid(4, 4, 0x80FF0000u)}}};
    FakeOwner owner;
    SkinPart part = Part("soft.png", "closebtn");
    SkinButton button;
    ASSERT_TRUE(button.Create(&owner, &part));
    for (int y = 10; y < 14; ++y)
        for (int x = 10; x < 14; ++x) {
            const COLORREF c = owner.At(x, y);
            EXPECT_NEAR(GetRValue(c), 128, 1) << x << "," << y;
            EXPECT_EQ(GetGValue(c), 0) << x << "," << y;
            EXPECT_NEAR(GetBValue(c), 127, 1) << x << "," << y;
        }
}

TEST_F(SkinButtonTest, PageButtonOpensTheLinkAndMissingPicturesMakeNoButton)
{
    SkinPart page = Part("close.png", "page");
    SkinButton button;
    ASSERT_TRUE(button.Create(&owner, &page));
    ASSERT_TRUE(button.OnMouse(WM_LBUTTONDOWN, MK_LBUTTON, At(11, 11)));
    ASSERT_TRUE(button.OnMouse(WM_LBUTTONUP, 0, At(11, 11)));
    EXPECT_EQ(owner.pages, 1);
    EXPECT_EQ(owner.closes, 0);

    SkinPart missing = Part("nothing.png", "closebtn");
    SkinButton none;
    EXPECT_FALSE(none.Create(&owner, &missing));
    EXPECT_FALSE(none.IsCreated());
    EXPECT_EQ(missing.width, 20);
    EXPECT_FALSE(none.OnMouse(WM_LBUTTONDOWN, MK_LBUTTON, At(11, 11)));
}

}  // namespace
