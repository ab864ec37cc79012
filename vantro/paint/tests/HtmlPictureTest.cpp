// Pictures: decoding, frames, the host's callbacks and the "RES:" and file sources.
#include <windows.h>

#include <string>

#include "testing/TempFolder.h"
#include "testing/gtest.h"
#include "vantro/paint/HtmlImage.h"
#include "vantro/paint/HtmlPictureLoader.h"
#include "vantro/paint/HtmlResStream.h"
#include "vantro/paint/tests/Canvas.h"
#include "vantro/paint/tests/PictureFixtures.h"

namespace {

using namespace picture_fixtures;

// Draws frame 0 of a picture on white and checks the 3 x 2 test pixels.
void ExpectOpaque3x2(HtmlPicture* picture, int x0 = 1, int y0 = 1)
{
    // A fatal check ends this helper only, not the test that called it; here it keeps a null
    // picture from being followed.
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->FrameCount(), 1u);
    EXPECT_EQ(picture->Size()[0], 3);
    EXPECT_EQ(picture->Size()[1], 2);
    Canvas canvas(6, 6);
    ASSERT_TRUE(picture->Draw(0, canvas.dc(), x0, y0));
    // The expected pixels lie row by row, so (2,1) is index 1 * 3 + 2 = 5. Their alpha is masked
    // off before the comparison with the canvas.
    const Pixels p = Opaque3x2();
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(canvas.At(x0 + x, y0 + y), p.argb[y * 3 + x] & 0xFFFFFF) << x << "," << y;
    }
    // The corner must stay white, so callers have to choose an offset that leaves (0,0) uncovered,
    // as the default (1,1) does.
    EXPECT_EQ(canvas.At(0, 0), 0xFFFFFFu);
}

TEST(HtmlImage, DecodesPngBmpAndBitmapResources)
{
    // The same six pixels come in four encodings, so one helper can check them all. The last one
    // is a bitmap without its file header, the form in which resources store it.
    const std::string files[] = {MakePng(Opaque3x2(), false), MakePng(Opaque3x2(), true), MakeBmp(Opaque3x2()),
                                 MakePackedDib(Opaque3x2())};
    for (const std::string& file : files) {
        // A new image for each encoding makes sure that no result is left over from the one
        // before.
        HtmlImage image;
        HtmlMemStream stream(file.data(), static_cast<int>(file.size()));
        ASSERT_TRUE(image.Decode(stream));
        ExpectOpaque3x2(&image);
        EXPECT_EQ(image.FrameDelay(0), 0);
    }
}

TEST(HtmlImage, TransparentPixelsShowWhatIsBehind)
{
    // The clear pixel still carries red, so a decoder or blend that ignored alpha would turn the
    // green background red.
    Pixels p = {2, 1, {0x00FF0000, 0x800000FF}};  // clear red, half blue
    std::string png = MakePng(p, true);
    HtmlImage image;
    HtmlMemStream stream(png.data(), static_cast<int>(png.size()));
    ASSERT_TRUE(image.Decode(stream));
    Canvas canvas(4, 4, 0x00FF00);
    ASSERT_TRUE(image.Draw(0, canvas.dc(), 1, 1));
    EXPECT_EQ(canvas.At(1, 1), 0x00FF00u) << "fully transparent: the background";
    uint32_t half = canvas.At(2, 1);
    // Alpha 0x80 over green 0xFF leaves 255 * 127 / 255 = 127, or 0x7F, of the green and adds 0x80
    // of blue. The tolerance of 2 allows for rounding in the blend; red is in neither colour and
    // must be exactly 0.
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 0x80, 2);
    EXPECT_NEAR(static_cast<int>((half >> 8) & 0xFF), 0x7F, 2);
    EXPECT_EQ(half >> 16, 0u);
}

TEST(HtmlImage, BrokenBytesGiveNoFrames)
{
    const std::string png = MakePng(Opaque3x2(), false);
    // The cases are no bytes, the 8-byte PNG signature alone, a PNG that lost its closing chunk
    // and some data before it, a GIF that stops after its width and height, repeated bytes and
    // plain text. The GIF needs an explicit length of 10 because its zero bytes would end a C
    // string early.
    const std::string broken[] = {std::string(),
                                  png.substr(0, 8),
                                  png.substr(0, png.size() - 20),
                                  std::string("GIF89a\x01\x00\x01\x00", 10),
                                  std::string(64, '\x28'),
                                  "not a picture at all"};
    for (const std::string& bytes : broken) {
        HtmlImage image;
        // A good picture first: a failed decode must not leave it behind.
        HtmlMemStream good(png.data(), static_cast<int>(png.size()));
        ASSERT_TRUE(image.Decode(good));
        HtmlMemStream stream(bytes.data(), static_cast<int>(bytes.size()));
        EXPECT_FALSE(image.Decode(stream)) << bytes.size();
        // After a failure the image must act as if it had never held anything: no frames, width 0
        // and no drawing, although the good picture was decoded just before.
        EXPECT_EQ(image.FrameCount(), 0u);
        EXPECT_EQ(image.Size()[0], 0);
        Canvas canvas(2, 2);
        EXPECT_FALSE(image.Draw(0, canvas.dc(), 0, 0));
    }
}

TEST(HtmlImage, FrameIndexPastTheFramesDrawsNothing)
{
    std::string png = MakePng(Opaque3x2(), false);
    HtmlImage image;
    HtmlMemStream stream(png.data(), static_cast<int>(png.size()));
    ASSERT_TRUE(image.Decode(stream));
    Canvas canvas(6, 6, 0x123456);
    // With one frame, 0 is the only valid index. Index 1 is just past it, and -1 must be refused
    // too rather than turn into a huge unsigned number.
    EXPECT_FALSE(image.Draw(1, canvas.dc(), 0, 0));
    EXPECT_FALSE(image.Draw(-1, canvas.dc(), 0, 0));
    EXPECT_FALSE(image.Stretch(1, canvas.dc(), 0, 0, 6, 6));
    EXPECT_EQ(image.FrameDelay(5), 0);
    // This has to be checked before the valid Stretch below paints the canvas; it shows that the
    // refused calls left the background alone.
    EXPECT_EQ(canvas.At(0, 0), 0x123456u);
    // The 3 x 2 picture fills 6 x 4, two canvas pixels per picture pixel each way, so the corner
    // takes the red of picture pixel (0,0).
    EXPECT_TRUE(image.Stretch(0, canvas.dc(), 0, 0, 6, 4));
    EXPECT_EQ(canvas.At(0, 0), 0xFF0000u);
}

TEST(HtmlImage, ResettingASharedImageLeavesTheOtherItsFrames)
{
    std::string png = MakePng(Opaque3x2(), false);
    // Both images come from new because Release is what gives them up; the images on the stack in
    // these tests are never released.
    HtmlImage* image = new HtmlImage;
    HtmlMemStream stream(png.data(), static_cast<int>(png.size()));
    ASSERT_TRUE(image->Decode(stream));
    HtmlImage* shared = new HtmlImage(*image);
    EXPECT_EQ(shared->FrameCount(), 1u);
    // The frames are dropped first and the object released second, with the copy drawn after each
    // step, so either way of harming shared frames would be noticed.
    image->ResetFrames();
    EXPECT_EQ(image->FrameCount(), 0u);
    EXPECT_EQ(image->Size()[0], 0);
    ExpectOpaque3x2(shared);
    image->Release();
    ExpectOpaque3x2(shared);
    shared->Release();
}

// Callbacks of the host, with what they were asked.
struct Host {
    // The members are static because the callbacks are plain functions without an object; the user
    // value is all the context they get. What one test leaves here would reach the next without
    // Reset.
    static std::string asked;
    static int imageCalls, bitmapCalls, globalCalls;
    static HtmlPicture* picture;
    static HBITMAP bitmap;
    static std::string block;  // bytes of the memory block handed out
    // Kept after the call so that a test can ask whether the block was freed.
    static HGLOBAL handedOut;

    // Pointers and handles are only forgotten here, not released; each test gives up what it put
    // in.
    static void Reset()
    {
        asked.clear();
        imageCalls = bitmapCalls = globalCalls = 0;
        picture = nullptr;
        bitmap = nullptr;
        block.clear();
        handedOut = nullptr;
    }
    static HtmlPicture* WINAPI Image(const char* src, int user)
    {
        // Name and user value are joined into one string, so a single comparison checks both:
        // "a.png" with 77 gives "a.png|77".
        asked = src + std::string("|") + std::to_string(user);
        ++imageCalls;
        return picture;
    }
    static HBITMAP WINAPI Bitmap(const char* src, int)
    {
        asked = src;
        ++bitmapCalls;
        return bitmap;
    }
    static HGLOBAL WINAPI Global(const char* src, int)
    {
        asked = src;
        ++globalCalls;
        // The extra byte keeps the size above zero: a movable block of 0 bytes is allocated as
        // discarded and cannot be locked. The picture bytes are therefore followed by at least one
        // byte that does not belong to them.
        handedOut = GlobalAlloc(GMEM_MOVEABLE, block.size() + 1);
        // The handle of a movable block is not an address, so it has to be locked for the copy and
        // unlocked again before it is handed out.
        void* p = GlobalLock(handedOut);
        memcpy(p, block.data(), block.size());
        GlobalUnlock(handedOut);
        return handedOut;
    }
};
std::string Host::asked;
int Host::imageCalls, Host::bitmapCalls, Host::globalCalls;
HtmlPicture* Host::picture;
HBITMAP Host::bitmap;
std::string Host::block;
HGLOBAL Host::handedOut;

class PictureSourceTest : public ::testing::Test {
protected:
    // This runs before each test, so the call counts below start from zero.
    void SetUp() override { Host::Reset(); }
    HtmlDefaults defaults;
};

TEST_F(PictureSourceTest, ThePictureCallbacksPictureIsUsedAsItIs)
{
    HtmlImage* own = new HtmlImage;
    Host::picture = own;
    defaults.imageCallback = Host::Image;
    defaults.bitmapCallback = Host::Bitmap;
    defaults.userValue = 77;
    // The image has no frames and a key colour is asked for, yet the very same pointer comes back:
    // a picture from this callback is not replaced by another.
    EXPECT_EQ(PictureForSource(defaults, nullptr, "", "a.png", true, RGB(1, 2, 3)), own);
    EXPECT_EQ(Host::asked, "a.png|77");
    own->Release();

    // No picture from it: the bitmap callback is not asked, the other sources are.
    Host::picture = nullptr;
    // The bitmap callback is still installed but must be passed over once a picture callback
    // exists. The counter was not reset between the two calls, so 0 covers both.
    EXPECT_EQ(PictureForSource(defaults, nullptr, "", "RES:QUAD", false, 0) != nullptr, true);
    EXPECT_EQ(Host::bitmapCalls, 0);
}

TEST_F(PictureSourceTest, TheBitmapCallbacksBitmapIsCopied)
{
    Canvas source(3, 2);
    const Pixels p = Opaque3x2();
    // Index i runs along the rows: 4 becomes column 1, row 1.
    for (int i = 0; i < 6; ++i)
        source.Set(i % 3, i / 3, p.argb[i] & 0xFFFFFF);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 3, 2);
    ReleaseDC(nullptr, screen);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, 3, 2, source.dc(), 0, 0, SRCCOPY);
    // Deselected before the library is asked, since GDI does not read the bits of a bitmap that is
    // still selected into a DC.
    SelectObject(memory, old);

    Host::bitmap = bitmap;
    defaults.bitmapCallback = Host::Bitmap;
    HtmlPicture* picture = PictureForSource(defaults, nullptr, "", "b.bmp", false, 0);
    EXPECT_EQ(Host::asked, "b.bmp");
    // The host paints over its bitmap and then deletes it: the picture keeps what it got.
    old = SelectObject(memory, bitmap);
    PatBlt(memory, 0, 0, 3, 2, BLACKNESS);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    ExpectOpaque3x2(picture);
    picture->Release();

    // With a key colour the key pixels are transparent.
    Host::bitmap = CreateCompatibleBitmap(GetDC(nullptr), 2, 2);
    HtmlPicture* keyed = PictureForSource(defaults, nullptr, "", "k.bmp", true, RGB(0, 0, 0));
    DeleteObject(Host::bitmap);
    Canvas canvas(4, 4, 0x123456);
    ASSERT_TRUE(keyed->Draw(0, canvas.dc(), 0, 0));
    EXPECT_EQ(canvas.At(1, 1), 0x123456u);
    keyed->Release();
}

TEST_F(PictureSourceTest, TheMemoryBlockIsDecodedAndAlwaysFreed)
{
    defaults.globalCallback = Host::Global;
    Host::block = MakePng(Opaque3x2(), false);
    // The PNG bytes travel through the global block: the callback copies them in, the library
    // decodes them, and the returned picture is drawn after the block is gone.
    HtmlPicture* picture = PictureForSource(defaults, nullptr, "", "c.png", false, 0);
    EXPECT_EQ(Host::globalCalls, 1);
    // GlobalSize gives 0 for a handle that is no longer valid, while the live block was at least
    // one byte long.
    EXPECT_EQ(GlobalSize(Host::handedOut), 0u) << "freed by the library";
    ExpectOpaque3x2(picture);
    picture->Release();

    // The failing path needs its own check, because leaving early after a failed decode is where
    // the block could be forgotten.
    Host::block = "broken";
    EXPECT_EQ(PictureForSource(defaults, nullptr, "", "c.png", false, 0), nullptr);
    EXPECT_EQ(Host::globalCalls, 2);
    EXPECT_EQ(GlobalSize(Host::handedOut), 0u) << "freed although it held no picture";
}

TEST_F(PictureSourceTest, ResourcesOfTheProgramAndTheLibraryOnly)
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string program = path;
    // Cuts the path after its last backslash: "C:\t\a.exe" gives "a.exe". Without a backslash npos
    // + 1 is 0 and the whole text stays.
    program = program.substr(program.find_last_of('\\') + 1);

    struct Case {
        std::string src;
        int width;  // 0: no picture
    };
    // References work by name in either case, by number, and with the program's file name in
    // front. kernel32 is loaded in every Windows process, so its refusal cannot come from its
    // being absent. The program's full path is refused although its file name alone is accepted.
    const Case cases[] = {
        {"RES:QUAD", 2},
        {"res:quad", 2},
        {"RES:102", 28},
        {"RES:201", 28},  // a bitmap resource
        {"RES:" + program + ":QUAD", 2},
        {"RES:" + program + ":102", 28},
        {"RES:999", 0},
        {"RES:", 0},
        {"RES:kernel32.dll:1", 0},
        {"RES:user32:100", 0},
        {"RES:C:\\windows\\system32\\user32.dll:1", 0},
        {"RES:..\\" + program + ":QUAD", 0},
        // The program itself, but named by a path: documents name modules by file name only.
        {"RES:" + std::string(path) + ":QUAD", 0},
        {"RES:nowhere.dll:QUAD", 0},
    };
    for (const Case& c : cases) {
        // Called directly rather than through PictureForSource, so no host callback can supply the
        // picture.
        HtmlPicture* picture = LoadPicture(nullptr, "", c.src.c_str(), false, 0);
        // A missing picture counts as width 0, which lets one comparison cover both outcomes.
        EXPECT_EQ(picture ? picture->Size()[0] : 0, c.width) << c.src;
        if (picture)
            picture->Release();
    }
    EXPECT_EQ(GetModuleHandleA("nowhere.dll"), nullptr);
}

TEST_F(PictureSourceTest, TheMissingPictureIsTheLibrarysOwnBitmap)
{
    // With the library linked in, its module is the program itself, so the library's own resources
    // are looked up in the test program.
    EXPECT_EQ(HtmlLibraryModule(), GetModuleHandleA(nullptr)) << "linked into the test program";
    HtmlImage* image = new HtmlImage;
    // The bitmap is loaded into an image the caller already owns, which the caller still has to
    // release.
    ASSERT_TRUE(LoadMissingPicture(*image));
    EXPECT_EQ(image->Size()[0], 28);
    EXPECT_EQ(image->Size()[1], 30);
    // The canvas leaves a one-pixel margin around the 28 x 30 picture, so (1,1) is the picture's
    // top left pixel.
    Canvas canvas(30, 32, 0x000000);
    ASSERT_TRUE(image->Draw(0, canvas.dc(), 1, 1));
    EXPECT_EQ(canvas.At(1, 1), 0x808080u) << "its frame";
    image->Release();

    HtmlResStream stream;
    ASSERT_TRUE(stream.Open(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(102), MAKEINTRESOURCEA(10)));
    EXPECT_EQ(stream.Module(), GetModuleHandleA(nullptr));
    EXPECT_GT(stream.Size(), 54);
    char magic[2];
    ASSERT_TRUE(stream.Read(magic, 2));
    // The two bytes have no terminator, so the string is built with an explicit length.
    EXPECT_EQ(std::string(magic, 2), "BM");
    HtmlResStream missing;
    EXPECT_FALSE(missing.Open(GetModuleHandleA(nullptr), "NOSUCH", MAKEINTRESOURCEA(10)));
}

TEST_F(PictureSourceTest, FilesOnlyInsideTheBaseFolder)
{
    TempFolder folder;
    const std::string png = MakePng(Opaque3x2(), false);
    // A valid picture just outside the base folder: when "..\top.png" gives nothing, the path rule
    // is the reason and not a missing or damaged file.
    folder.WriteFile("top.png", png);
    CreateDirectoryA((folder.Path() + "base").c_str(), nullptr);
    CreateDirectoryA((folder.Path() + "base\\images").c_str(), nullptr);
    folder.WriteFile("base\\in.png", png);
    folder.WriteFile("base\\images\\deep.png", png);
    // Thirty bytes end inside the PNG's first chunk, so the file is found but cannot be decoded,
    // which must also give no picture.
    folder.WriteFile("base\\broken.png", png.substr(0, 30));
    const std::string base = folder.Path() + "base";

    struct Case {
        std::string src;
        bool found;
    };
    // Both slashes work and subfolders are allowed. An absolute path is refused even when it
    // points at a file inside the base folder, so being inside is not enough: the source must be
    // relative.
    const Case cases[] = {
        {"in.png", true},
        {"images\\deep.png", true},
        {"images/deep.png", true},
        {"broken.png", false},
        {"missing.png", false},
        {"..\\top.png", false},
        {"images\\..\\..\\top.png", false},
        {folder.Path() + "top.png", false},
        {folder.Path() + "base\\in.png", false},
        {"", false},
    };
    for (const Case& c : cases) {
        HtmlPicture* picture = LoadPicture(nullptr, base.c_str(), c.src.c_str(), false, 0);
        EXPECT_EQ(picture != nullptr, c.found) << c.src;
        if (picture) {
            ExpectOpaque3x2(picture);
            picture->Release();
        }
    }
    // The base folder may end with its separator; a key colour makes its pixels transparent.
    HtmlPicture* keyed = LoadPicture(nullptr, (base + "\\").c_str(), "in.png", true, RGB(255, 0, 0));
    ASSERT_NE(keyed, nullptr);
    Canvas canvas(4, 4, 0x123456);
    ASSERT_TRUE(keyed->Draw(0, canvas.dc(), 0, 0));
    EXPECT_EQ(canvas.At(0, 0), 0x123456u);
    EXPECT_EQ(canvas.At(1, 0), 0x00FF00u);
    keyed->Release();
}

}  // namespace
