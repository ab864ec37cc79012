// Icon strips drawn from a fixture archive: the right 24 x 24 cell, with its alpha, in colour or
// in grey; nothing before loading or from a missing strip.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/UICanvasHelper.h"
#include "foundation/data/DataMgrServer.h"
#include "foundation/script/ScriptValInt.h"
#include "foundation/sys/SysFiles.h"
#include "foundation/data/SystemValues.h"
#include "testing/TempFolder.h"
#include "data/ZipBuilder.h"
#include "testing/gtest.h"
#include "testing/PngFixture.h"
#include "testing/TopDownDib.h"

namespace {

// A strip of `cells` cells, all opaque blue, but cell 3 opaque red with its right half red at
// half alpha.
std::string IconStrip(int cells)
{
    const int width = UICanvasHelper::kCell * cells;
    std::vector<uint32_t> argb(width * UICanvasHelper::kCell, 0xff0000ffu);
    for (int y = 0; y < UICanvasHelper::kCell; ++y)
        for (int x = 72; x < 96 && x < width; ++x)
            argb[y * width + x] = x < 84 ? 0xffff0000u : 0x80ff0000u;
    return felbix_test::EncodePng(width, UICanvasHelper::kCell, argb);
}

// A white 24 x 24 canvas in a memory device context.
struct Canvas {
    Canvas()
    {
        dc = CreateCompatibleDC(nullptr);
        void* pixels = nullptr;
        bitmap = felbix_test::CreateTopDownDib(dc, 24, 24, &pixels);
        bits = static_cast<uint32_t*>(pixels);
        old = SelectObject(dc, bitmap);
        for (int i = 0; i < 24 * 24; ++i)
            bits[i] = 0x00ffffffu;
    }
    ~Canvas()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    uint32_t At(int x, int y) const
    {
        GdiFlush();
        return bits[y * 24 + x] & 0x00ffffffu;
    }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    uint32_t* bits = nullptr;
};

int Red(uint32_t p)
{
    return (p >> 16) & 0xff;
}
int Green(uint32_t p)
{
    return (p >> 8) & 0xff;
}
int Blue(uint32_t p)
{
    return p & 0xff;
}

class UICanvasHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateDir(dir.Path() + "data");
        CreateDir(dir.Path() + "app");
        FillSystemValues(values, dir.Path() + "app\\", dir.Path(), "user");
        // Only the icon strip: the avatar strip is missing.
        ASSERT_TRUE(ZipBuilder().Add("icon.png", IconStrip(5)).Save(dir.Native("data\\icons.zip")));
        data = std::make_unique<DataMgrServer>(&values);
        data->SetUpdaterLibrary("NoSuchUpdater.dll");
        ASSERT_TRUE(data->Init());
    }
    void TearDown() override
    {
        data->Shutdown();
        data.reset();
    }

    TempFolder dir;
    ScriptValInt values;
    std::unique_ptr<DataMgrServer> data;
    UICanvasHelper canvas;
    const RECT whole{0, 0, 24, 24};
};

TEST_F(UICanvasHelperTest, DrawsTheCellWithItsAlpha)
{
    {
        Canvas before;
        canvas.DrawIcon(before.dc, &whole, 3, false);
        EXPECT_EQ(before.At(5, 5), 0xffffffu) << "nothing is drawn before the strips are loaded";
    }
    EXPECT_EQ(UICanvasHelper::Instance(), &canvas);
    EXPECT_TRUE(canvas.Load(nullptr, data->GetResourceMgr()));

    Canvas out;
    canvas.DrawIcon(out.dc, &whole, 3, false);
    // Cell 3 is x 72 to 95 of the strip: red, and its right half red over white at half alpha.
    EXPECT_EQ(out.At(5, 5), 0xff0000u);
    const uint32_t half = out.At(18, 5);
    EXPECT_EQ(Red(half), 255);
    EXPECT_NEAR(Green(half), 127, 3);
    EXPECT_NEAR(Blue(half), 127, 3);

    Canvas other;
    canvas.DrawIcon(other.dc, &whole, 1, false);
    EXPECT_EQ(other.At(5, 5), 0x0000ffu);
}

TEST_F(UICanvasHelperTest, GreyCellsAndMissingStrips)
{
    canvas.Load(nullptr, data->GetResourceMgr());
    Canvas grey;
    canvas.DrawIcon(grey.dc, &whole, 3, true);
    const uint32_t p = grey.At(5, 5);
    EXPECT_EQ(Red(p), Green(p));
    EXPECT_EQ(Green(p), Blue(p));
    EXPECT_LT(Red(p), 255);

    // The avatar strip is not in the archives: its cells draw nothing.
    Canvas avatar;
    canvas.DrawAvatar(avatar.dc, &whole, 0, false);
    EXPECT_EQ(avatar.At(5, 5), 0xffffffu);
    // A cell beyond the strip draws nothing either.
    Canvas beyond;
    canvas.DrawIcon(beyond.dc, &whole, 9, false);
    EXPECT_EQ(beyond.At(5, 5), 0xffffffu);
}

}  // namespace
