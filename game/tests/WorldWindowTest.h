// The set-up the window tests against the loopback world share: the sample pages in a data folder
// of the test's own, the dispatcher, and the recording shell pointed at the world's account server,
// with the page behaviours registered; the loop that polls the client with the thread's messages;
// a window made and shown without the activation. A fixture declares its windows and hosts after
// these members, and a reply log after the windows that must hear the replies first.
#pragma once

#include <windows.h>

#include <functional>

#include "game/tests/GameShellFake.h"
#include "game/tests/GameTestHelpers.h"
#include "im/im_manager_t.h"
#include "net/CBusinessInterface.h"
#include "net/ProtocolDispatcher.h"
#include "testing/FixturePorts.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"
#include "ui/PageBehaviors.h"
#include "ui/tests/HtmlWindowFixture.h"

namespace game_test {

class WorldWindowTest : public ::testing::Test {
protected:
    // A fixture's own SetUp calls this first.
    void SetUp() override
    {
        RegisterPageBehaviors();
        shell.accountPort = FixturePort("game_gameserver.ports", "world-account");
        ASSERT_NE(shell.accountPort, 0) << "the game server fixture is not running";
        shell.dispatcher = &dispatcher;
    }

    // One turn of the loop (the client's sockets, then the thread's messages); a fixture with more
    // to poll gives its own.
    virtual void Pump() { PumpClient(shell); }
    bool Until(const std::function<bool()>& done)
    {
        return felbix_test::WaitUntil(done, [this] { Pump(); });
    }
    // One turn that polls the shell's IM session and a buddy's (null: none) too.
    void PumpWithIm(im_manager_t* buddy)
    {
        shell.client->Poll();
        if (im_manager_t* im = shell.Im())
            im->Poll();
        if (buddy)
            buddy->Poll();
        ui_test::Pump();
    }

    // The window made as the pet centre makes it, under the owner, and shown without taking the
    // activation; null when it could not be made.
    template <class Window>
    HWND Open(Window& window, HWND owner = nullptr)
    {
        HWND made = window.CreateAsChild(owner);
        if (made)
            ShowWindow(made, SW_SHOWNOACTIVATE);
        ui_test::Pump();
        return made;
    }

    ui_test::HtmlWindowFixture pages{FELBIX_SAMPLE_DATA_DIR "/ui.zip"};
    ProtocolDispatcher dispatcher;
    GameShellFake shell;
};

}  // namespace game_test
