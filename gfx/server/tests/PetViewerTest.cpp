// The pet viewer's mouse events, the left-button drag that wraps around the work area, and
// right-button strokes that become gesture events, all driven by messages sent to real windows
// of a started graphics server, with the cursor placed where each message says it is.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "testing/gtest.h"

#include "gfx/server/SceneViewer.h"
#include "gfx/server/tests/GfxServerFixture.h"

namespace {

class RecordingInspector : public GfxServer::GfxCmdInspector {
public:
    void OnGfxCommand(HWND, int row, const char* eventName, WPARAM wParam, LPARAM lParam) override
    {
        events.push_back(std::string(eventName) + " " + std::to_string(row) + " " + std::to_string(wParam) + " " +
                         std::to_string(lParam));
    }
    std::vector<std::string> events;
};

// Weights of the 32-32-29 network that recognise "right" (output 4) for strokes to the right and
// nothing else: hidden neuron 0 follows the first segment's sine-like feature, output 4 follows
// hidden neuron 0, every output has a bias pulling it down.
std::string RightWeights()
{
    std::vector<float> w(2013, 0.0f);
    w[0 * 33 + 1 + 16] = 10.0f;  // hidden 0 from s[0]
    for (int k = 0; k < 29; ++k)
        w[1056 + k * 33] = -20.0f;  // bias (times the bias input 0.5)
    w[1056 + 4 * 33 + 1] = 20.0f;   // output 4 from hidden 0
    std::string bytes(w.size() * 4, '\0');
    std::memcpy(&bytes[0], w.data(), bytes.size());
    return bytes;
}

struct Move {
    UINT msg;
    WPARAM wParam;
    int x, y;  // where the cursor is, on the screen
};

class PetViewer : public ::testing::Test {
protected:
    PetViewer() : f(kSceneConfig, RightWeights()) {}
    void SetUp() override
    {
        ASSERT_TRUE(f.server->Init());
        f.server->SetCmdInspector(&inspector);
    }
    void TearDown() override
    {
        ReleaseCapture();
        f.server->SetCmdInspector(nullptr);
    }

    SceneViewerBase* Viewer(int row, int index) { return f.Entry(row, index).viewer; }

    // Places the cursor and sends the message with the client position in lParam.
    void Send(SceneViewerBase* viewer, const Move& m)
    {
        SetCursorPos(m.x, m.y);
        POINT client = {m.x, m.y};
        ScreenToClient(viewer->GetHwnd(), &client);
        SendMessageA(viewer->GetHwnd(), m.msg, m.wParam, MAKELPARAM(client.x, client.y));
    }
    void Stroke(SceneViewerBase* viewer, int x, int y, int dx, int dy, int moves)
    {
        Send(viewer, {WM_RBUTTONDOWN, MK_RBUTTON, x, y});
        for (int i = 1; i <= moves; ++i)
            Send(viewer, {WM_MOUSEMOVE, MK_RBUTTON, x + dx * i, y + dy * i});
    }
    // The events other than the pointer's comings and goings.
    std::vector<std::string> Named(const char* name) const
    {
        std::vector<std::string> out;
        for (const std::string& e : inspector.events)
            if (e.compare(0, std::strlen(name) + 1, std::string(name) + " ") == 0)
                out.push_back(e);
        return out;
    }

    GfxServerFixture f;
    RecordingInspector inspector;
};

}  // namespace

TEST_F(PetViewer, MouseActionsBecomeNamedEvents)
{
    SceneViewerBase* viewer = Viewer(2, 0);
    viewer->SetPos(300, 200);
    viewer->ApplyRect();
    // Each case runs on the window showing the whole picture, then on the window cropped to a box
    // of pixels around the pointer's place (5 to 40 across, 5 to 30 down): the same screen points
    // give the same events, with the points and the corner in the whole picture's coordinates.
    const auto crop = [&] {
        viewer->SetSize(64, 48);
        uint32_t* pixels = viewer->GetPicture().Pixels();
        for (int y = 5; y < 30; ++y)
            for (int x = 5; x < 40; ++x)
                pixels[(47 - y) * 64 + x] = 0xFF808080u;
        viewer->Show(true, false);
        viewer->PushLayeredFrame(255);
        RECT window = {};
        GetWindowRect(viewer->GetHwnd(), &window);
        return window.left == 305 && window.top == 205 && window.right == 340 && window.bottom == 230;
    };
    const std::string corner = std::to_string(300 | (200 << 16));
    const std::string at = std::to_string(MAKELPARAM(10, 10));
    struct Case {
        const char* what;
        std::vector<Move> moves;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"the pointer comes in once per entry",
         {{WM_MOUSEMOVE, 0, 310, 210},
          {WM_MOUSEMOVE, 0, 312, 211},
          {WM_MOUSELEAVE, 0, 0, 0},
          {WM_MOUSEMOVE, 0, 310, 210}},
         {"openshortcut 2 0 " + corner, "mouseleave 2 0 1", "openshortcut 2 0 " + corner}},
        {"a move with the left button down from outside",
         {{WM_MOUSEMOVE, MK_LBUTTON, 310, 210}},
         {"closeshortcut 2 1 " + at}},
        {"a plain right click",
         {{WM_RBUTTONDOWN, MK_RBUTTON, 310, 210}, {WM_RBUTTONUP, 0, 310, 210}},
         {"closeshortcut 2 2 " + at, "rclick 2 0 " + at}},
        {"a right click that moved by one pixel",
         {{WM_RBUTTONDOWN, MK_RBUTTON, 310, 210}, {WM_RBUTTONUP, 0, 311, 210}},
         {"closeshortcut 2 2 " + at}},
        {"a double click", {{WM_LBUTTONDBLCLK, MK_LBUTTON, 310, 210}}, {"playwithme 2 1 " + at}},
    };
    for (const bool cropped : {false, true}) {
        if (cropped) {
            ASSERT_TRUE(crop()) << "the window covers the pixels only";
        }
        for (const Case& c : cases) {
            // Every case starts with the pointer outside.
            SendMessageA(viewer->GetHwnd(), WM_MOUSELEAVE, 0, 0);
            inspector.events.clear();
            for (const Move& m : c.moves)
                Send(viewer, m);
            EXPECT_EQ(inspector.events, c.events) << c.what << (cropped ? ", cropped" : "");
        }
    }
}

TEST_F(PetViewer, ResizingToTheSameSizeStillClearsThePicture)
{
    SceneViewer* viewer = static_cast<SceneViewer*>(Viewer(0, 1));
    viewer->SetSize(8, 4);
    viewer->GetPicture().Pixels()[5] = 0xFFFFFFFFu;
    const uint32_t* before = viewer->GetPicture().Pixels();
    viewer->SetSize(8, 4);
    EXPECT_EQ(viewer->GetPicture().Pixels(), before);  // the same section
    EXPECT_EQ(viewer->GetPicture().Pixels()[5], 0u);
    EXPECT_EQ(viewer->GetPixels(), viewer->GetPicture().Pixels());
}

TEST_F(PetViewer, DraggingPastTheWorkAreasEdgeWraps)
{
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    SceneViewerBase* viewer = Viewer(2, 1);
    viewer->SetPos(work.right - 300, work.top + 100);
    viewer->ApplyRect();
    const int width = viewer->GetWidth();

    // Pressed 5 pixels inside the window, dragged by 40: the window follows.
    const int x0 = work.right - 300 + 5, y0 = work.top + 105;
    Send(viewer, {WM_LBUTTONDOWN, MK_LBUTTON, x0, y0});
    EXPECT_EQ(GetCapture(), viewer->GetHwnd());
    Send(viewer, {WM_MOUSEMOVE, MK_LBUTTON, x0 + 40, y0 + 10});
    EXPECT_EQ(viewer->GetX(), work.right - 260);
    EXPECT_EQ(viewer->GetY(), work.top + 110);

    // Dragged on past the right edge by more than half the window: it comes back at the left.
    Send(viewer, {WM_MOUSEMOVE, MK_LBUTTON, x0 + 40 + 300 - width / 2 + 10, y0 + 10});
    EXPECT_EQ(viewer->GetX(), work.left - width / 2);
    RECT rect = {};
    GetWindowRect(viewer->GetHwnd(), &rect);
    EXPECT_EQ(rect.left, work.left - width / 2);
    EXPECT_EQ(rect.top, work.top + 110);
    Send(viewer, {WM_LBUTTONUP, 0, x0, y0});
    EXPECT_EQ(GetCapture(), nullptr);
    // Every move while dragging gives "closeshortcut" twice: the viewer's and the drag's own.
    const std::vector<std::string> closes = Named("closeshortcut");
    EXPECT_EQ(closes.size(), 4u);
    EXPECT_EQ(std::count(closes.begin(), closes.end(), "closeshortcut 2 1 1"), 2);

    // A locked window does not move.
    f.server->SetViewerDraggable(viewer, true);
    const int x = viewer->GetX();
    Send(viewer, {WM_LBUTTONDOWN, MK_LBUTTON, x0, y0});
    Send(viewer, {WM_MOUSEMOVE, MK_LBUTTON, x0 + 30, y0});
    EXPECT_EQ(viewer->GetX(), x);
}

TEST_F(PetViewer, StrokesGiveTheirDirectionFeatures)
{
    SceneViewerBase* viewer = Viewer(1, 0);
    ASSERT_TRUE(viewer->GesturesEnabled());
    struct Case {
        const char* what;
        int dx, dy;
        float c, s;
    };
    const Case cases[] = {{"right", 6, 0, 0.0f, 1.0f},
                          {"down", 0, 6, 1.0f, 0.0f},
                          {"left", -6, 0, 0.0f, -1.0f},
                          {"up", 0, -6, -1.0f, 0.0f}};
    for (const Case& c : cases) {
        Stroke(viewer, 600, 500, c.dx, c.dy, 30);
        EXPECT_EQ(viewer->GetStroke().Size(), 30u) << c.what;
        Send(viewer, {WM_RBUTTONUP, 0, 600 + 30 * c.dx, 500 + 30 * c.dy});
        EXPECT_EQ(viewer->GetStroke().Size(), 0u) << c.what;
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(viewer->GetFeatures().c[i], c.c, 1e-6) << c.what << " " << i;
            EXPECT_NEAR(viewer->GetFeatures().s[i], c.s, 1e-6) << c.what << " " << i;
        }
    }
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(PetViewer, AClearGestureReachesTheInspectorByName)
{
    SceneViewerBase* viewer = Viewer(1, 0);
    Stroke(viewer, 500, 400, 5, 0, 20);
    Send(viewer, {WM_RBUTTONUP, 0, 600, 400});
    EXPECT_EQ(Named("right"), std::vector<std::string>{"right 1 0 0"});
    EXPECT_EQ(viewer->GetBest()[0].index, 4);
    EXPECT_GT(viewer->GetBest()[0].share, 0.9);

    // A stroke to the left is not clear to these weights; a click without a stroke is too short.
    inspector.events.clear();
    Stroke(viewer, 500, 400, -5, 0, 20);
    Send(viewer, {WM_RBUTTONUP, 0, 400, 400});
    Send(viewer, {WM_RBUTTONDOWN, MK_RBUTTON, 500, 400});
    Send(viewer, {WM_RBUTTONUP, 0, 500, 400});
    for (const std::string& e : inspector.events)
        EXPECT_TRUE(e.rfind("closeshortcut", 0) == 0 || e.rfind("rclick", 0) == 0) << e;
}

TEST_F(PetViewer, AStrokeKeepsItsFirst256Points)
{
    SceneViewerBase* viewer = Viewer(1, 0);
    Stroke(viewer, 10, 10, 1, 1, 300);
    ASSERT_EQ(viewer->GetStroke().Size(), 256u);
    EXPECT_EQ(viewer->GetStroke().GetPoints().back().x, 10 + 256);
    Send(viewer, {WM_RBUTTONUP, 0, 310, 310});
}

TEST_F(PetViewer, GesturesNeedTheirWeightsAndTheirSwitch)
{
    // Only row 1's main window has them; switched off, a stroke gives no gesture.
    EXPECT_FALSE(Viewer(0, 0)->GesturesEnabled());
    SceneViewerBase* viewer = Viewer(1, 0);
    viewer->EnableGestures(false);
    EXPECT_FALSE(viewer->GesturesEnabled());
    Stroke(viewer, 500, 400, 5, 0, 20);
    EXPECT_EQ(viewer->GetStroke().Size(), 0u);
    Send(viewer, {WM_RBUTTONUP, 0, 600, 400});
    EXPECT_TRUE(Named("right").empty());
    viewer->EnableGestures(true);
    EXPECT_TRUE(viewer->GesturesEnabled());

    // Weights of the wrong size, or none, leave them off.
    struct Case {
        const char* name;
        bool loads;
    };
    const Case cases[] = {{"gesture.ml", true}, {"images/face.png", false}, {"missing.ml", false}};
    for (const Case& c : cases) {
        SceneViewer fresh;
        EXPECT_EQ(fresh.LoadWeights(c.name), c.loads) << c.name;
        EXPECT_EQ(fresh.GesturesEnabled(), c.loads) << c.name;
    }
}
