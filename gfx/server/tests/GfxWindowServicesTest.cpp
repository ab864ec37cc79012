/*
 * Exercises the graphics server's window services: hiding and showing pet windows, followers,
 * lookups, dragging, events, frame observers and snapshots. Most tests run on a fixture that
 * starts the server first, then drive it and read the result back from viewers, real windows,
 * files or the clipboard. The snapshot tests paint a viewer's picture by hand, so the expected
 * pixels are known exactly. Because pictures lie bottom-up in memory while decoded files start at
 * the top, the same red floor is checked at opposite ends of the two.
 */
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/gtest.h"

#include "common/picture/DecodedPicture.h"
#include "gfx/gif/GifStream.h"
#include "gfx/picture/GfxImage.h"
#include "gfx/cache/GfxBuffer.h"
#include "gfx/GfxProgram.h"
#include "gfx/server/ModelImages.h"
#include "gfx/server/SceneViewerUI.h"
#include "outside/pelto/PeltoLibrary.h"
#include "outside/pelto/PeltoPlayer.h"
#include "gfx/server/tests/GfxServerFixture.h"

namespace {

// Stores a call as its window plus one text of event, row, wParam and lParam, so a test compares a
// whole call at once. The two vectors grow together: equal indexes belong to the same call.
class RecordingInspector : public GfxServer::GfxCmdInspector {
public:
    void OnGfxCommand(HWND window, int row, const char* eventName, WPARAM wParam, LPARAM lParam) override
    {
        windows.push_back(window);
        events.push_back(std::string(eventName) + " " + std::to_string(row) + " " + std::to_string(wParam) + " " +
                         std::to_string(lParam));
    }
    std::vector<HWND> windows;
    std::vector<std::string> events;
};

// The visibility of the viewers of row 0, in entry order.
std::vector<bool> Visible(const GfxServerFixture& f)
{
    std::vector<bool> visible;
    for (const auto& e : f.server->GetRow(0)->viewers)
        visible.push_back(e.viewer->IsVisible());
    return visible;
}

// A 3D scene that plays from a frame cache of the test's making.
class CachedScene : public FakeScene {
public:
    // The scene reports itself as 3D, the kind whose cache the GIF export test needs playing in
    // the row.
    CachedScene(CallLog& log, const std::string& cachePath)
        : FakeScene(log, "cached", GfxServer::kKind3D), path_(cachePath)
    {
    }
    std::string GetCachePath() override { return path_; }

private:
    std::string path_;
};

// Frames of 8 × 6 at 8 per second: frame i is filled with the grey i × 60, opaque.
bool WriteGreyCache(const std::string& path, uint32_t frames)
{
    // The header is filled in and handed over before the cache is opened; the frames written below
    // must match its 8 × 6 size at four bytes per pixel, 192 bytes each.
    GfxBufferHeader header;
    header.width = 8;
    header.height = 6;
    header.frames = frames;
    header.fps = 8;
    GfxBuffer cache;
    cache.SetHeader(header);
    if (!cache.Open(path, false, 0))
        return false;
    for (uint32_t i = 0; i < frames; ++i) {
        // The grey has to fit a byte: four frames give 0, 60, 120 and 180, while a sixth (i = 5)
        // would wrap from 300 to 44.
        std::vector<uint8_t> frame(8 * 6 * 4, static_cast<uint8_t>(i * 60));
        // The fill above also wrote the grey into the alpha bytes, which would leave frame 0 fully
        // clear; every fourth byte is set opaque again.
        for (size_t p = 3; p < frame.size(); p += 4)
            frame[p] = 255;
        if (!cache.WriteFrame(frame.data(), frame.size()))
            return false;
    }
    // Closing can fail too, so its result decides whether the cache counts as written.
    return cache.Close();
}

// Reads the whole file unchanged; binary mode keeps line-end bytes of a PNG from being translated.
// A file that can't be opened gives an empty string, so callers notice it when decoding fails.
std::string ReadNative(const std::string& path)
{
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, got);
        std::fclose(file);
    }
    return bytes;
}

// Each test gets a new fixture and server. A failed Init in SetUp is fatal, so the test body is
// then not run.
class GfxWindowServices : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(f.server->Init()); }
    SceneViewerBase* Viewer(int row, int index) { return f.Entry(row, index).viewer; }

    GfxServerFixture f;
};

}  // namespace

TEST_F(GfxWindowServices, HidingRemembersWhatWasVisible)
{
    Viewer(0, 0)->Show(true, false);
    Viewer(0, 2)->Show(true, false);
    ASSERT_EQ(Visible(f), (std::vector<bool>{true, false, true, false}));

    // Mode 3 hides and mode 2 shows again. What comes back is the state at the moment of hiding,
    // so the Show on viewer 1 in between is neither carried out nor remembered.
    f.server->SetPetsVisible(3);
    EXPECT_FALSE(f.server->ArePetsVisible());
    EXPECT_EQ(Visible(f), (std::vector<bool>{false, false, false, false}));
    // While hidden, nothing shows a pet window.
    Viewer(0, 1)->Show(true, false);
    EXPECT_FALSE(Viewer(0, 1)->IsVisible());

    f.server->SetPetsVisible(2);
    EXPECT_TRUE(f.server->ArePetsVisible());
    EXPECT_EQ(Visible(f), (std::vector<bool>{true, false, true, false}));
}

TEST_F(GfxWindowServices, HidingTwiceRemembersEveryWindowAsHidden)
{
    Viewer(0, 0)->Show(true, false);
    f.server->SetPetsVisible(3);
    // The second hide sees every window hidden and remembers that: the show brings nothing back.
    f.server->SetPetsVisible(3);
    f.server->SetPetsVisible(2);
    EXPECT_TRUE(f.server->ArePetsVisible());
    EXPECT_EQ(Visible(f), (std::vector<bool>{false, false, false, false}));
    // A scene shows its viewer again as usual.
    Viewer(0, 0)->Show(true, false);
    EXPECT_TRUE(Viewer(0, 0)->IsVisible());
    // Mode 0 puts the windows on top and leaves the flag alone.
    f.server->SetPetsVisible(0);
    EXPECT_TRUE(f.server->ArePetsVisible());
    // The viewer checked is in row 2, so the topmost style must reach beyond the row shown above.
    EXPECT_NE(GetWindowLongA(Viewer(2, 2)->GetHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
}

TEST_F(GfxWindowServices, ADoneBubbleStaysHiddenWhenThePetsComeBack)
{
    // A bubble whose user answers while the pets are hidden.
    class AnsweredBubble : public SceneViewerUI {
    public:
        void Answer() { done_ = true; }
    };
    // The bubble is visible when the pets are hidden, so the remembered state alone would bring it
    // back; the done flag set in between has to win.
    auto* bubble = new AnsweredBubble;
    ASSERT_TRUE(f.server->AddViewer(0, 0, 3, bubble));
    bubble->Show(true, false);
    f.server->SetPetsVisible(3);
    bubble->Answer();
    f.server->SetPetsVisible(2);
    EXPECT_FALSE(bubble->IsVisible());
}

TEST_F(GfxWindowServices, AMovedMainViewerTakesItsFollowersAlong)
{
    SceneViewerBase* main = Viewer(1, 0);
    SceneViewerBase* bubble = Viewer(1, 2);
    SceneViewerBase* plain = Viewer(1, 1);
    f.server->SetFollowMain(bubble, true);
    // Following is switched on and off again for this viewer, so the last call must decide and the
    // viewer must stay put below.
    f.server->SetFollowMain(plain, true);
    f.server->SetFollowMain(plain, false);
    const int bubbleX = bubble->GetX(), bubbleY = bubble->GetY();
    const int plainX = plain->GetX(), plainY = plain->GetY();

    // The main window moves through its messages, as a drag moves it.
    main->SetPos(main->GetX() + 10, main->GetY() - 5);
    main->ApplyRect();
    EXPECT_EQ(bubble->GetX(), bubbleX + 10);
    EXPECT_EQ(bubble->GetY(), bubbleY - 5);
    // The real window is asked as well, since the viewer's own coordinates could change without
    // the window moving.
    RECT rect = {};
    GetWindowRect(bubble->GetHwnd(), &rect);
    EXPECT_EQ(rect.left, bubbleX + 10);
    EXPECT_EQ(rect.top, bubbleY - 5);
    EXPECT_EQ(plain->GetX(), plainX);
    EXPECT_EQ(plain->GetY(), plainY);

    // The next move is counted from where the main viewer is now.
    main->SetPos(main->GetX() + 1, main->GetY() + 1);
    main->ApplyRect();
    // Steps of 10 and 1 add up to 11. Counted from the starting place, the second step would be 11
    // itself and put the bubble at +21.
    EXPECT_EQ(bubble->GetX(), bubbleX + 11);
    EXPECT_EQ(bubble->GetY(), bubbleY - 4);

    // Only the main viewer leads.
    const int mainX = main->GetX();
    bubble->SetPos(bubble->GetX() + 50, bubble->GetY());
    bubble->ApplyRect();
    EXPECT_EQ(main->GetX(), mainX);
}

TEST_F(GfxWindowServices, LookupsAndPartners)
{
    struct Case {
        int row;
        int index;
        int partnerRow;  // -1: none
    };
    // Rows 1 and 2 are each other's partners, and rows 0 and 3 have none. The index asked from
    // doesn't matter: viewer 3 of row 1 still gets viewer 0 of row 2.
    const Case cases[] = {{1, 0, 2}, {1, 3, 2}, {2, 2, 1}, {0, 0, -1}, {3, 0, -1}};
    for (const Case& c : cases) {
        SceneViewerBase* partner = f.server->GetPartnerViewer(Viewer(c.row, c.index));
        EXPECT_EQ(partner, c.partnerRow < 0 ? nullptr : Viewer(c.partnerRow, 0)) << c.row << "/" << c.index;
    }
    EXPECT_EQ(f.server->GetPartnerViewer(nullptr), nullptr);
    EXPECT_EQ(f.server->GetPartnerViewer(f.server->GetGlobalViewers()[0].viewer), nullptr);

    // Starting at -1, a value no found viewer has, shows whether the lookup really wrote both
    // results.
    int row = -1, index = -1;
    ASSERT_TRUE(f.server->FindViewer(Viewer(3, 2), &row, &index));
    EXPECT_EQ(row, 3);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(f.server->RowOfViewer(Viewer(2, 1)), 2);
    // A global viewer lies in no row and gives -1, unlike RowOfWindow below, which falls back to
    // row 0 for a window it doesn't know.
    EXPECT_EQ(f.server->RowOfViewer(f.server->GetGlobalViewers()[0].viewer), -1);
    EXPECT_EQ(f.server->RowOfWindow(Viewer(3, 1)->GetHwnd()), 3);
    // The second argument is a kind, not an index: kind 3 sits at index 2 of this row. An unknown
    // kind or row gives null.
    EXPECT_EQ(f.server->FindViewerByKind(2, 3), Viewer(2, 2));
    EXPECT_EQ(f.server->FindViewerByKind(2, 9), nullptr);
    EXPECT_EQ(f.server->FindViewerByKind(7, 2), nullptr);

    // A window that is no pet window belongs to row 0.
    HWND foreign = CreateWindowExA(0, "STATIC", "foreign", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(foreign, nullptr);
    EXPECT_EQ(f.server->RowOfWindow(foreign), 0);
    DestroyWindow(foreign);
}

TEST_F(GfxWindowServices, DraggingCanBeLocked)
{
    SceneViewerBase* main = Viewer(0, 0);
    // The flag acts as a lock: false leaves dragging possible, true stops it. A null viewer is
    // accepted.
    f.server->SetViewerDraggable(main, false);
    EXPECT_TRUE(main->CanDragLeft());
    f.server->SetViewerDraggable(main, true);
    EXPECT_FALSE(main->CanDragLeft());
    f.server->SetViewerDraggable(nullptr, false);
}

TEST_F(GfxWindowServices, WindowEventsReachTheInspectorOnceInstalled)
{
    HWND window = Viewer(2, 0)->GetHwnd();
    RecordingInspector inspector;
    // Events fired with no inspector installed are dropped, not kept for later, so only the middle
    // one of the three is recorded.
    f.server->FireWindowEvent(window, "playwithme", 1, 2);
    f.server->SetCmdInspector(&inspector);
    // The row isn't passed in; the server finds row 2 from the window. The lParam, 40 × 65536 + 30
    // = 2621470, must arrive whole, not cut to 16 bits.
    f.server->FireWindowEvent(window, "rclick", 3, (40 << 16) | 30);
    // The inspector is a local that dies before the fixture's server, so the server must let go of
    // its pointer here.
    f.server->SetCmdInspector(nullptr);
    f.server->FireWindowEvent(window, "mouseleave", 0, 1);
    EXPECT_EQ(inspector.events, (std::vector<std::string>{"rclick 2 3 " + std::to_string((40 << 16) | 30)}));
    EXPECT_EQ(inspector.windows, (std::vector<HWND>{window}));
}

TEST_F(GfxWindowServices, FirstFramesGoToTheObserversOfRowZero)
{
    CallLog notices;
    // Both observers write to one log, so a frame that also reached row 1 would show up as extra
    // entries.
    RecordingObserver zero(notices), one(notices);
    f.server->SetRowFrameObserver(0, &zero);
    f.server->SetRowFrameObserver(1, &one);
    const uint8_t pixels[16] = {};
    f.server->FeedFrameObservers(nullptr, pixels, 2, 2, 4);
    EXPECT_EQ(notices, (CallLog{"info  2x2x4 begin", "data 0", "info  2x2x4 end"}));
    // The observers are locals too and are taken out before they go out of scope.
    f.server->SetRowFrameObserver(0, nullptr);
    f.server->SetRowFrameObserver(1, nullptr);
    notices.clear();
    f.server->FeedFrameObservers(nullptr, pixels, 2, 2, 4);
    EXPECT_TRUE(notices.empty());
    // Rows that do not exist are ignored.
    f.server->SetRowFrameObserver(9, &zero);
    EXPECT_FALSE(f.server->HasRowFrameObserver(9));
}

TEST_F(GfxWindowServices, ModelPicturesFailCleanlyWhileNoModelExists)
{
    // The image starts with three bytes in it so that the check below can tell a cleared image
    // from an untouched one.
    std::vector<uint8_t> image(3, 1);
    int width = -1, height = -1;
    EXPECT_FALSE(f.server->RenderSwfToImage(image, "missing.swf", 0, 0, &width, &height));
    EXPECT_FALSE(f.server->RenderSwfToImage(image, "images/face.png", 0, 0, &width, &height));
    EXPECT_TRUE(image.empty());
    EXPECT_FALSE(f.server->RenderSwfToImage(image, nullptr, 0, 0, nullptr, nullptr));
}

TEST_F(GfxWindowServices, PlayersComeFromTheAnimationPlayerLibrary)
{
    PeltoPlayer* player = PeltoCreatePlayer();
    ASSERT_NE(player, nullptr);
    // Filled with ones so that the 0 read back proves GetInfo wrote to it.
    PeltoInfo info = {1, 1, 1, 1};
    player->GetInfo(&info);
    EXPECT_EQ(info.width, 0);  // nothing loaded yet
    // The player came from the library's create function and is given back through Release, not
    // delete.
    player->Release();
    f.server->EnablePlayerSound(1);
    f.server->EnablePlayerSound(0);
}

TEST_F(GfxWindowServices, SnapshotSavesTheMainViewersPicture)
{
    SceneViewerBase* main = f.server->FindViewerByKind(1, GfxServer::kKind3D);
    ASSERT_NE(main, nullptr);
    // Before anything gave the viewer its size it has no picture to save.
    EXPECT_FALSE(f.server->SaveRowSnapshot(1, f.dir.Path() + "empty.png", nullptr));
    // Setting the size is what gives the viewer a picture; until then the snapshot above fails.
    main->SetSize(12, 8);
    DIBSection& picture = main->GetPicture();
    ASSERT_FALSE(picture.IsEmpty());
    const int width = picture.Width(), height = picture.Height();
    // The pet: an opaque red bottom row, the rest clear.
    std::fill(picture.Bytes(), picture.Bytes() + static_cast<size_t>(width) * height * 4, 0);
    // The first row in memory is the picture's bottom line. Pixels are blue, green, red, alpha, so
    // offset 2 is red and offset 3 alpha.
    for (int x = 0; x < width; ++x) {
        picture.Bytes()[x * 4 + 2] = 255;
        picture.Bytes()[x * 4 + 3] = 255;
    }
    ASSERT_TRUE(f.server->SaveRowSnapshot(1, f.dir.Path() + "pet.png", nullptr));
    DecodedPicture saved;
    ASSERT_TRUE(DecodedPicture::Decode(ReadNative(f.dir.Native("pet.png")), saved));
    ASSERT_EQ(saved.width, width);
    ASSERT_EQ(saved.height, height);
    // The decoded file has its top row first, so the floor is now in the last row and index 0 is a
    // clear corner.
    EXPECT_EQ(saved.pixels[static_cast<size_t>(height - 1) * width], 0xFFFF0000u);
    EXPECT_EQ(saved.pixels[0], 0u);

    // Over a backdrop of another size the pet still shows, the backdrop around it.
    GfxImage backdrop;
    ASSERT_TRUE(backdrop.Allocate(20, 10, 4));
    // Opaque blue, in the same byte order; it reads back as 0xFF0000FF where the pet is clear.
    for (size_t i = 0; i < backdrop.GetByteCount(); i += 4) {
        backdrop.GetPixels()[i] = 255;
        backdrop.GetPixels()[i + 1] = 0;
        backdrop.GetPixels()[i + 2] = 0;
        backdrop.GetPixels()[i + 3] = 255;
    }
    ASSERT_TRUE(f.server->SaveRowSnapshot(1, f.dir.Path() + "photo.png", &backdrop));
    ASSERT_TRUE(DecodedPicture::Decode(ReadNative(f.dir.Native("photo.png")), saved));
    // The index still uses the pet's width and height, so the check relies on the saved picture
    // having the pet's size and not the backdrop's 20 × 10.
    EXPECT_EQ(saved.pixels[static_cast<size_t>(height - 1) * width], 0xFFFF0000u);
    EXPECT_EQ(saved.pixels[0], 0xFF0000FFu);

    // Rows that do not exist have nothing to save.
    EXPECT_FALSE(f.server->SaveRowSnapshot(9, f.dir.Path() + "none.png", nullptr));
    EXPECT_FALSE(f.server->SaveRowAnimationGif(9, f.dir.Path() + "none.gif", nullptr, 1.0f));
}

namespace {

std::string Le32(uint32_t v)
{
    // Lowest byte first: 100 becomes 64 00 00 00 in hex. The brace list keeps the zero bytes,
    // where a C string would end at the first one.
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// The watermark movie: one frame of 4 × 4, its top half blue and its bottom half green, opaque.
std::string TwoToneMark()
{
    std::string pixels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            pixels += Le32(y < 2 ? 0xFF0000FFu : 0xFF00FF00u);  // top row first, 0xAARRGGBB
    // The single zero byte is built by count because a "\0" literal would append nothing. The
    // pixel length, 4 × 4 × 4 = 64, goes right before the pixels.
    return "PFSQ" + Le32(4) + Le32(4) + Le32(100) + Le32(1) + std::string(1, '\0') + Le32(uint32_t(pixels.size())) +
           pixels;
}

// The clipboard's picture as blue-green-red bytes per pixel, bottom row first; empty without one.
std::vector<uint8_t> ClipboardPixels(int* width, int* height)
{
    std::vector<uint8_t> out;
    // On failure width and height stay as the caller set them, so callers start them at 0 or check
    // the size of the result.
    if (!OpenClipboard(nullptr))
        return out;
    if (HANDLE data = GetClipboardData(CF_DIB)) {
        const auto* info = static_cast<const BITMAPINFOHEADER*>(GlobalLock(data));
        // Other formats are passed over: a positive height means bottom-up rows, and at 24 bits
        // the pixels are read directly behind the header, with no colour table between.
        if (info != nullptr && info->biBitCount == 24 && info->biHeight > 0) {
            *width = info->biWidth;
            *height = info->biHeight;
            const auto* bits = reinterpret_cast<const uint8_t*>(info) + info->biSize;
            // Rows are padded to four bytes: 12 pixels take 36 and need none, 5 pixels take 15 and
            // are stored as 16. The copy below leaves the padding out.
            const int stride = (*width * 3 + 3) & ~3;
            for (int y = 0; y < *height; ++y)
                out.insert(out.end(), bits + y * stride, bits + y * stride + *width * 3);
        }
        GlobalUnlock(data);
    }
    // Done after the copy, since the data belongs to the clipboard and goes with it. Emptying also
    // keeps a later test from reading this picture as its own.
    EmptyClipboard();
    CloseClipboard();
    return out;
}

// The pet of the snapshot tests: an opaque red bottom row in a clear picture of 12 × 8.
void DrawRedFloor(SceneViewerBase* main)
{
    // The size comes first, as the picture to paint into is made by it.
    main->SetSize(12, 8);
    DIBSection& picture = main->GetPicture();
    std::fill(picture.Bytes(), picture.Bytes() + static_cast<size_t>(picture.Width()) * picture.Height() * 4, 0);
    for (int x = 0; x < picture.Width(); ++x) {
        picture.Bytes()[x * 4 + 2] = 255;
        picture.Bytes()[x * 4 + 3] = 255;
    }
}

}  // namespace

TEST(GfxSnapshots, TheCopiedPetLiesOverTheWatermark)
{
    GfxServerFixture f(kSceneConfig, GfxServerFixture::ZeroWeights(), {{"mark.swf", TwoToneMark()}});
    ASSERT_TRUE(f.server->Init());

    // The watermark at the scene's size (160 × 120), bottom-up: its top rows blue, its bottom green.
    GfxImage mark;
    ASSERT_TRUE(RenderMarkToImage(mark));
    ASSERT_EQ(mark.GetWidth(), 160);
    ASSERT_EQ(mark.GetHeight(), 120);
    ASSERT_EQ(mark.GetBpp(), 4);
    // The first pixel in memory is the bottom left, the last one the top right.
    const uint8_t* bottom = mark.GetPixels();
    const uint8_t* top = mark.GetPixels() + mark.GetByteCount() - 4;
    EXPECT_EQ((std::vector<uint8_t>(bottom, bottom + 4)), (std::vector<uint8_t>{0, 255, 0, 255}));
    EXPECT_EQ((std::vector<uint8_t>(top, top + 4)), (std::vector<uint8_t>{255, 0, 0, 255}));
    GfxImage none;
    EXPECT_FALSE(RenderModelToImage(none, "missing.swf"));
    EXPECT_EQ(none.GetPixels(), nullptr);

    // "shotcb": the pet's red floor over the watermark, which is scaled to the pet's picture.
    SceneViewerBase* main = f.server->FindViewerByKind(1, GfxServer::kKind3D);
    ASSERT_NE(main, nullptr);
    DrawRedFloor(main);
    GfxProgram program;
    // The program is handed no server and works on the running one, so the fixture must be
    // initialised and the pet drawn by now.
    program.CopyRowSnapshot(1);
    int width = 0, height = 0;
    const std::vector<uint8_t> shot = ClipboardPixels(&width, &height);
    // Fatal checks, because the lookup below would index into an empty vector if nothing had been
    // copied.
    ASSERT_EQ(width, 12);
    ASSERT_EQ(height, 8);
    auto at = [&](int x, int y) {
        // Here y counts from the bottom line: (5, 2) is pixel 2 × 12 + 5 = 29, at byte 87.
        const uint8_t* p = &shot[(static_cast<size_t>(y) * width + x) * 3];
        return std::vector<uint8_t>(p, p + 3);
    };
    const std::vector<uint8_t> red{0, 0, 255}, green{0, 255, 0}, blue{255, 0, 0};
    // Scaled to 8 rows, the mark is green in rows 0 to 3 and blue in 4 to 7; the pet's opaque
    // floor covers the green of row 0. Both edges and a middle column are tried.
    for (int x : {0, 5, 11}) {
        EXPECT_EQ(at(x, 0), red) << x;
        EXPECT_EQ(at(x, 2), green) << x;
        EXPECT_EQ(at(x, 7), blue) << x;
    }
}

TEST(GfxSnapshots, WithoutAWatermarkThePetIsCopiedAlone)
{
    GfxServerFixture f;
    ASSERT_TRUE(f.server->Init());
    GfxImage mark;
    // This fixture is given no mark.swf, so there is no watermark to render and the copy has to do
    // without.
    EXPECT_FALSE(RenderMarkToImage(mark));
    DrawRedFloor(f.server->FindViewerByKind(1, GfxServer::kKind3D));
    GfxProgram().CopyRowSnapshot(1);
    int width = 0, height = 0;
    const std::vector<uint8_t> shot = ClipboardPixels(&width, &height);
    ASSERT_EQ(shot.size(), 12u * 8u * 3u);
    // Clear pixels stay as the picture has them: black.
    EXPECT_EQ((std::vector<uint8_t>(shot.begin(), shot.begin() + 3)), (std::vector<uint8_t>{0, 0, 255}));
    EXPECT_EQ((std::vector<uint8_t>(shot.end() - 3, shot.end())), (std::vector<uint8_t>{0, 0, 0}));
}

TEST_F(GfxWindowServices, PlayingRowExportsItsAnimation)
{
    const std::string cache = f.dir.Path() + "4242.dat";
    ASSERT_TRUE(WriteGreyCache(cache, 4));
    // Before a 3D scene plays in the row there is no cache to export.
    EXPECT_FALSE(f.server->SaveRowAnimationGif(1, f.dir.Path() + "early.gif", nullptr, 1.0f));

    auto* scene = new CachedScene(f.log, cache);
    std::unique_ptr<GfxClip> clip(GfxServerFixture::Clip({{0.0f, scene}}));
    ASSERT_TRUE(f.server->PlayClip(clip.get(), 1));
    // The update puts the clip's scene into the row's entry; the export then finds the cache
    // through that scene.
    f.server->Update();
    ASSERT_EQ(f.Entry(1, 0).scene, scene);

    ASSERT_TRUE(f.server->SaveRowAnimationGif(1, f.dir.Path() + "pet.gif", nullptr, 1.0f));
    auto stream = ReadGifFile(f.dir.Path() + "pet.gif");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->screenWidth, 8);
    EXPECT_EQ(stream->screenHeight, 6);
    EXPECT_EQ(stream->loopCount, 0);
    ASSERT_EQ(stream->images.size(), 4u);
    // GIF delays count hundredths of a second: 8 frames per second would be 12.5, which is cut to
    // 12.
    for (const auto& image : stream->images)
        EXPECT_EQ(image->delay, 12);
    // The row is stopped while the clip is still alive; the clip is freed at the end of this body,
    // before the fixture and its server.
    f.server->StopRow(1);
}
