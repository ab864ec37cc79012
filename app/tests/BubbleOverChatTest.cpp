// A speech bubble of the pet over the chat window's 发送, as a user meets it: a click through the
// display on the bubble's frame where it covers the button sends the typed line.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MainServer.h"
#include "app/tests/ShellFakes.h"
#include "gfx/server/SceneUI.h"
#include "gfx/server/SceneViewerUI.h"
#include "gfx/server/tests/GfxServerFixture.h"
#include "im/chat/CDialogChat.h"
#include "testing/DisplayClick.h"
#include "testing/DisplayStacking.h"
#include "testing/PngFixture.h"
#include "testing/WaitFor.h"
#include "testing/XDisplay.h"
#include "testing/gtest.h"
#include "ui/WTLUIServer.h"

namespace {

using felbix_test::WaitUntil;

// Drains the thread's message queue and returns as soon as it is empty, so the waits below can use
// it as their step between tries without blocking in it.
void Pump()
{
    MSG msg;
    // The null window takes messages of every window of this thread. PM_REMOVE is needed because a
    // message left in the queue would be found again on each pass.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

TEST(BubbleOverChat, AClickOnTheBubblesFrameOverSendSendsTheLine)
{
    ShellLog log;
    Installed<FakeIM> im{log};
    im.loggedIn = true;
    im.hasSession = true;
    // The sample data's colours, packed beside the test program.
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string folder(program);
    // Cuts the program's name off but keeps the separator: in C:\t\a.exe the last one is at index
    // 4, so 5 characters stay. With no separator npos + 1 wraps to 0 and the folder is empty,
    // which makes the path below relative.
    folder.resize(folder.find_last_of("\\/") + 1);
    WTLUIServer colours(folder + "data\\colorconfig.ini");
    MainServer::WTLDialogCreator creator(colours);
    IMMsg first(5, u"在吗？", IMMsg::kChat, 1);
    std::unique_ptr<IMDialog> dialog(creator.Create(&first));
    auto* chat = dynamic_cast<CDialogChat*>(dialog.get());
    ASSERT_NE(chat, nullptr);
    chat->peerId = 5;
    chat->Activate(&first);
    HWND window = chat->GetHwnd();
    ASSERT_NE(window, nullptr);
    HWND send = GetDlgItem(window, CDialogChat::kSend);
    ASSERT_NE(send, nullptr);
    // With nothing selected, EM_REPLACESEL inserts the text at the caret as typing would. It is
    // sent to the input's own window, and the button is then awaited because a click on a disabled
    // button does nothing.
    SendMessageW(chat->Input()->GetHwnd(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"一起去公园吧"));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(send) != FALSE; }, Pump)) << "a typed line can be sent";

    GfxServerFixture f(kSceneConfig, GfxServerFixture::ZeroWeights(), {{"images/frame.png", FramePng()}});
    ASSERT_TRUE(f.server->Init());
    f.server->GetConfig().skin = FrameSkin();
    auto* main = f.Entry(1, 0).viewer;
    main->StoreRect(400, 400, 160, 120);
    main->ApplyRect();
    auto* scene = static_cast<SceneUI*>(Scene::CreateScene("say.ui"));
    ASSERT_NE(nullptr, scene);
    scene->SetContent("<body bgcolor=#FFFFF0><p>主人，今天天气真好，我们出去玩吧。</p></body>", 20.0f, 1);
    std::unique_ptr<GfxClip> clip(GfxServerFixture::Clip({{0.0f, scene}}));
    ASSERT_TRUE(f.server->PlayClip(clip.get(), 1));
    f.server->Update();
    auto* bubble = dynamic_cast<SceneViewerUI*>(f.Entry(1, 2).viewer);
    ASSERT_NE(nullptr, bubble);
    HWND frame = bubble->GetSkinWnd().GetHwnd();
    // Both windows must be on screen before their rectangles are read, since the aim point is
    // worked out from the two together.
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(bubble->GetHwnd()) && IsWindowVisible(frame); }, Pump));

    // The chat window moves so that its 发送 lies under the middle of the frame's upper edge, and
    // the bubble comes over it again on the next tick.
    RECT around = {}, inside = {}, button = {}, chatRect = {};
    GetWindowRect(frame, &around);
    GetWindowRect(bubble->GetHwnd(), &inside);
    // Halfway between the frame's top and the bubble's top lies the frame's border. With a frame
    // from 100 to 300, its top at 50 and the bubble's top at 70, the point is (200, 60).
    const POINT at = {(around.left + around.right) / 2, (around.top + inside.top) / 2};
    GetWindowRect(send, &button);
    GetWindowRect(window, &chatRect);
    // Moves the window by the distance from the button's centre to the point. With the window at
    // 100, the button's centre at 340 and the point at 480, the new left is 240, and the button
    // travels the same 140.
    SetWindowPos(window, nullptr, chatRect.left + at.x - (button.left + button.right) / 2,
                 chatRect.top + at.y - (button.top + button.bottom) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(send, &button);
    ASSERT_TRUE(PtInRect(&button, at)) << "发送 lies under the point";
    ASSERT_FALSE(PtInRect(&inside, at)) << "the point is on the frame, not on the bubble";
    felbix_test::Shot shot;
    const char* tag = std::getenv("FELBIX_SHOT_TAG");
    const std::string shotPath =
        std::string(FELBIX_SHOT_DIR "/bubble-over-chat-") + (tag && *tag ? tag : "bare") + ".png";
    // Each try ticks the server and reads the stacking anew. The picture is taken only once the
    // order is bubble, frame, chat window, and its pixel at the point must have the frame's
    // colour, so the click is known to land on the frame.
    ASSERT_TRUE(WaitUntil(
        [&] {
            f.server->Update();
            const felbix_test::DisplayStacking stacking;
            return stacking.Above(bubble->GetHwnd(), frame) && stacking.Above(frame, window) &&
                   felbix_test::TakeShot(shotPath, shot) && shot.At(at.x, at.y) == kFrameColour;
        },
        Pump))
        << "the display shows the bubble's frame over 发送";

    ASSERT_TRUE(felbix_test::ClickOnDisplay(at.x, at.y));
    EXPECT_TRUE(WaitUntil([&] { return !log.Starting("SendChat").empty(); }, Pump)) << "the line is sent";
    const std::vector<std::string> sent = log.Starting("SendChat");
    ASSERT_EQ(sent.size(), 1u);
    const std::string line = u8"一起去公园吧";
    // The first 11 characters are the word, the peer id 5 set on the dialog, and the blanks after
    // each.
    EXPECT_EQ(sent[0].substr(0, 11), "SendChat 5 ");
    EXPECT_EQ(sent[0].substr(sent[0].size() - line.size()), line) << "the typed line, once";
    // One more tick gives the bubble a chance to go away before the scene pointer is compared.
    f.server->Update();
    EXPECT_EQ(scene, f.Entry(1, 2).scene) << "the bubble stays";
    // The row is stopped while its clip still exists, as the clip is destroyed before the fixture
    // at the end of the scope.
    f.server->StopRow(1);
    dialog.reset();
    Pump();
}

}  // namespace
