// The movement filters on the viewers of a running graphics server, and on a window of another
// process.
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "testing/gtest.h"

#include "gfx/anim/CFrameSeq.h"
#include "gfx/server/FilterUser.h"
#include "gfx/server/tests/GfxServerFixture.h"
#include "testing/ForeignWindow.h"
#include "testing/WaitFor.h"

namespace {

using FrameControl::CFrameSeq;
using FrameControl::FilterParams;

using felbix_test::PumpMessages;

RECT WindowRect(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

class MovementFilters : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(f.server->Init());
        // The screen the filters measure against.
        f.server->GetConfig().workWidth = 1000;
        f.server->GetConfig().workHeight = 800;
    }
    SceneViewerBase* Viewer(int row, int index) { return f.Entry(row, index).viewer; }
    // The first filter record of a sequence text over that many frames.
    const FilterParams* Record(const std::string& text, int frames = 40)
    {
        seqs.emplace_back(new CFrameSeq);
        EXPECT_TRUE(seqs.back()->Parse(text, frames)) << text;
        return seqs.back()->GetFilterParams(0);
    }
    static void Place(SceneViewerBase* viewer, int x, int y)
    {
        viewer->SetPos(x, y);
        viewer->ApplyRect();
    }

    GfxServerFixture f;
    FilterUser user;
    std::vector<std::unique_ptr<CFrameSeq>> seqs;
};

}  // namespace

TEST_F(MovementFilters, FiltersAreFoundByNameSpanAndTarget)
{
    const FilterParams* move = Record("filter[fx:MoVe s:0 e:10 x:10]");
    FilterBase* filter = user.GetFilter(*move);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->GetName(), "move");
    EXPECT_EQ(user.GetFilter(*Record("filter[fx:move s:0 e:10 x:99]")), filter);
    // Another span or another target is another filter with its own state.
    FilterBase* later = user.GetFilter(*Record("filter[fx:move s:10 e:20 x:10]"));
    FilterBase* buddy = user.GetFilter(*Record("filter[fx:move s:0 e:10 dst:buddy x:10]"));
    EXPECT_NE(later, filter);
    EXPECT_NE(buddy, filter);
    EXPECT_EQ(user.GetFilterCount(), 3u);

    // A name that is no filter makes none, and nothing happens.
    SceneViewerBase* viewer = Viewer(0, 1);
    Place(viewer, 100, 100);
    const FilterParams* jump = Record("filter[fx:jump s:0 e:10 x:10]");
    EXPECT_EQ(user.GetFilter(*jump), nullptr);
    user.ApplyFilter(5, viewer, &viewer->GetPicture(), jump);
    user.ApplyFilter(5, viewer, nullptr, nullptr);
    EXPECT_EQ(user.GetFilterCount(), 3u);
    EXPECT_EQ(viewer->GetX(), 100);
}

TEST_F(MovementFilters, MoveStepsByAShareOfTheScreen)
{
    SceneViewerBase* viewer = Viewer(0, 1);
    Place(viewer, 100, 200);
    // 10% of 1000 over a span of 20 frames: 5 pixels a call; outside [0, 20] nothing.
    const FilterParams* move = Record("filter[fx:move s:0 e:20 x:10]");
    user.ApplyFilter(21, viewer, nullptr, move);
    EXPECT_EQ(viewer->GetX(), 100);
    for (int frame = 1; frame <= 4; ++frame)
        user.ApplyFilter(frame, viewer, nullptr, move);
    EXPECT_EQ(viewer->GetX(), 120);
    EXPECT_EQ(viewer->GetY(), 200);
    EXPECT_EQ(WindowRect(viewer->GetHwnd()).left, 120);

    // 3 pixels over 4 frames: 0, 1, 1, 1, the fractions carried from call to call.
    f.server->GetConfig().workHeight = 30;
    const FilterParams* down = Record("filter[fx:move s:0 e:4 y:10]");
    std::vector<int> ys;
    for (int frame = 1; frame <= 4; ++frame) {
        user.ApplyFilter(frame, viewer, nullptr, down);
        ys.push_back(viewer->GetY());
    }
    EXPECT_EQ(ys, (std::vector<int>{200, 201, 202, 203}));
}

TEST_F(MovementFilters, MoveToReachesItsTargetOnTheLastFrameButOne)
{
    SceneViewerBase* viewer = Viewer(0, 1);
    const int w = viewer->GetWidth();
    const int h = viewer->GetHeight();
    Place(viewer, 100, 100);
    // The centre heads for 50% of the screen, kept half a window from its edges.
    const int tx = (1000 - w) / 2 + w / 2;
    const int ty = (800 - h) / 2 + h / 2;
    const FilterParams* moveto = Record("filter[fx:moveto s:10 e:20 x:50 y:50]");
    std::vector<POINT> centres;
    for (int frame = 11; frame <= 20; ++frame) {
        user.ApplyFilter(frame, viewer, nullptr, moveto);
        centres.push_back({viewer->GetX() + w / 2, viewer->GetY() + h / 2});
    }
    const int cx = 100 + w / 2;
    EXPECT_EQ(centres[0].x, cx + (tx - cx) / 8);  // an eighth of the way at frame 11
    EXPECT_NE(centres[6].x, tx);                  // frame 17
    for (int i = 7; i < 10; ++i) {                // 18 on, and no more steps after
        EXPECT_EQ(centres[i].x, tx) << i;
        EXPECT_EQ(centres[i].y, ty) << i;
    }
    EXPECT_EQ(WindowRect(viewer->GetHwnd()).left, tx - w / 2);
}

TEST_F(MovementFilters, InitPosPlacesOnce)
{
    SceneViewerBase* viewer = Viewer(0, 1);
    const int w = viewer->GetWidth();
    const int h = viewer->GetHeight();
    Place(viewer, 300, 300);
    const FilterParams* corner = Record("filter[fx:initpos s:0 e:10 x:100 y:100]");
    user.ApplyFilter(1, viewer, nullptr, corner);
    EXPECT_EQ(viewer->GetX(), 1000 - w);
    EXPECT_EQ(viewer->GetY(), 800 - h);
    Place(viewer, 300, 300);
    user.ApplyFilter(2, viewer, nullptr, corner);
    EXPECT_EQ(viewer->GetX(), 300);

    // Against a partner that row 0 does not have: done without moving, and never tried again.
    const FilterParams* buddy = Record("filter[fx:initpos2 s:0 e:10 x:50 y:50 align:buddy]");
    user.ApplyFilter(1, viewer, nullptr, buddy);
    user.ApplyFilter(2, viewer, nullptr, buddy);
    EXPECT_EQ(viewer->GetX(), 300);
    EXPECT_EQ(viewer->GetY(), 300);
}

TEST_F(MovementFilters, ToneTintsAndKeepsAlpha)
{
    DIBSection picture;
    ASSERT_TRUE(picture.Create(nullptr, 4, 2, 4));
    uint8_t* bytes = picture.Bytes();
    for (int i = 0; i < 8; ++i) {
        bytes[i * 4 + 0] = static_cast<uint8_t>(30 * i);
        bytes[i * 4 + 1] = static_cast<uint8_t>(100 + 10 * i);
        bytes[i * 4 + 2] = static_cast<uint8_t>(200 - 20 * i);
        bytes[i * 4 + 3] = static_cast<uint8_t>(i * 36);
    }
    // Pure blue all through the span.
    const FilterParams* tone = Record("filter[fx:tone s:0 e:10 color1:000000255 color2:000000255]");
    user.ApplyFilter(3, Viewer(0, 1), &picture, tone);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(bytes[i * 4 + 3], i * 36) << i;
        EXPECT_EQ(bytes[i * 4 + 1], bytes[i * 4 + 2]) << i;  // a blue hue: red and green alike
        EXPECT_GE(bytes[i * 4 + 0], bytes[i * 4 + 1]) << i;
    }

    // A picture without alpha is left alone.
    DIBSection rgb;
    ASSERT_TRUE(rgb.Create(nullptr, 4, 2, 3));
    std::memset(rgb.Bytes(), 0x5A, static_cast<size_t>(rgb.Stride()) * 2);
    user.ApplyFilter(3, Viewer(0, 1), &rgb, tone);
    for (int i = 0; i < rgb.Stride() * 2; ++i)
        ASSERT_EQ(rgb.Bytes()[i], 0x5A) << i;
}

TEST_F(MovementFilters, LockFollowAndTopLastTheirSpan)
{
    SceneViewerBase* viewer = Viewer(1, 1);
    const FilterParams* lock = Record("filter[fx:lock s:2 e:6]");
    const FilterParams* follow = Record("filter[fx:follow s:2 e:6]");
    const FilterParams* top = Record("filter[fx:top s:2 e:6]");
    ASSERT_TRUE(viewer->CanDragLeft());
    for (int frame = 3; frame <= 5; ++frame) {
        user.ApplyFilter(frame, viewer, nullptr, lock);
        user.ApplyFilter(frame, viewer, nullptr, follow);
        user.ApplyFilter(frame, viewer, nullptr, top);
        EXPECT_FALSE(viewer->CanDragLeft()) << frame;
        EXPECT_TRUE(f.Entry(1, 1).followsMain) << frame;
    }
    EXPECT_NE(GetWindowLongA(viewer->GetHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    user.ApplyFilter(6, viewer, nullptr, lock);
    user.ApplyFilter(6, viewer, nullptr, follow);
    EXPECT_TRUE(viewer->CanDragLeft());
    EXPECT_FALSE(f.Entry(1, 1).followsMain);
}

TEST_F(MovementFilters, OnlyLiveTopLevelWindowsMove)
{
    HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    HWND owned = CreateWindowExA(0, "STATIC", "owned", WS_POPUP, 0, 0, 50, 50, owner, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExA(0, "STATIC", "child", WS_CHILD, 0, 0, 10, 10, owner, nullptr, nullptr, nullptr);
    HWND gone = CreateWindowExA(0, "STATIC", "gone", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(owner && owned && child && gone);
    CapturedWindow window;

    window.Capture(owner);
    EXPECT_TRUE(window.IsMovable());
    window.Capture(owned);
    EXPECT_TRUE(window.IsMovable());
    // A modal dialog of ours (its owner disabled) is the foreground window like any other.
    EnableWindow(owner, FALSE);
    EXPECT_TRUE(window.IsMovable());
    EnableWindow(owner, TRUE);
    window.Capture(child);
    EXPECT_TRUE(window.IsAlive());
    EXPECT_FALSE(window.IsMovable());
    window.Capture(gone);
    DestroyWindow(gone);
    EXPECT_FALSE(window.IsAlive());
    EXPECT_FALSE(window.IsMovable());
    RECT rect;
    EXPECT_FALSE(window.GetRect(rect));
    window.Capture(nullptr);
    EXPECT_FALSE(window.IsCaptured());
    EXPECT_FALSE(window.IsMovable());
    DestroyWindow(owner);
}

TEST_F(MovementFilters, MoveWindowMovesTheForegroundWindowOfAnotherProgram)
{
    felbix_test::ForeignWindow foreign("felbix filter helper");
    ASSERT_TRUE(foreign.Start(true));
    ASSERT_NE(GetWindowLongA(foreign.window, GWL_STYLE) & WS_MAXIMIZE, 0);
    // The helper is maximised where it was made, so its window system, which may move it to either
    // place at a time of its own, leaves it here.
    const RECT before = WindowRect(foreign.window);
    EXPECT_EQ(before.left, 100);
    EXPECT_EQ(before.top, 100);
    SceneViewerBase* viewer = Viewer(1, 1);
    Place(viewer, 400, 300);

    // Set up now, so the helper's window is the one captured; without "align" none is (another
    // span, or it would find the first filter).
    const FilterParams* moving = Record("filter[fx:movewindow s:0 e:10 x:10 align:screen]");
    const FilterParams* aimless = Record("filter[fx:movewindow s:0 e:12 x:20]");
    ASSERT_NE(user.GetFilter(*moving), nullptr);
    user.ApplyFilter(1, viewer, nullptr, aimless);
    EXPECT_EQ(viewer->GetX(), 400);

    RECT area = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    const int step =
        static_cast<int>(static_cast<float>(static_cast<int>((area.right - area.left) * 0.1f + area.left)) / 10.0f);
    ASSERT_GT(step, 0);
    user.ApplyFilter(1, viewer, nullptr, moving);
    // The other process applies the move on its own thread, and its window system may resize a
    // window that stopped being maximised: wait for the move, and do not hold the size. Nor the
    // style: under Wine and load, the other process's window code was seen marking the moved
    // window maximised again.
    EXPECT_TRUE(
        felbix_test::WaitUntil([&] { return WindowRect(foreign.window).left == before.left + step; }, PumpMessages))
        << "left " << WindowRect(foreign.window).left << ", expected " << before.left + step << ", style " << std::hex
        << GetWindowLongA(foreign.window, GWL_STYLE);
    EXPECT_EQ(WindowRect(foreign.window).top, before.top);
    EXPECT_EQ(viewer->GetX(), 400 + step);
    EXPECT_EQ(viewer->GetY(), 300);

    // The window goes away: the filter leaves the pet where it is.
    ASSERT_TRUE(foreign.Close());
    user.ApplyFilter(2, viewer, nullptr, moving);
    EXPECT_EQ(viewer->GetX(), 400 + step);
}

TEST_F(MovementFilters, MoveWindowForTheBuddyMovesThePartnerPet)
{
    SceneViewerBase* viewer = Viewer(1, 1);
    SceneViewerBase* partner = Viewer(2, 0);
    Place(viewer, 300, 300);
    Place(partner, 500, 400);
    RECT area = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    const int step =
        static_cast<int>(static_cast<float>(static_cast<int>((area.right - area.left) * 0.1f + area.left)) / 10.0f);
    const FilterParams* buddy = Record("filter[fx:movewindow s:0 e:10 x:10 align:screen dst:buddy]");
    user.ApplyFilter(1, viewer, nullptr, buddy);
    EXPECT_EQ(partner->GetX(), 500 + step);
    EXPECT_EQ(partner->GetY(), 400);
    EXPECT_EQ(WindowRect(partner->GetHwnd()).left, 500 + step);
    EXPECT_EQ(viewer->GetX(), 300 + step);

    // Row 0 has no partner: nothing moves.
    SceneViewerBase* lonely = Viewer(0, 1);
    Place(lonely, 300, 300);
    user.ApplyFilter(1, lonely, nullptr, buddy);
    EXPECT_EQ(lonely->GetX(), 300);
}
