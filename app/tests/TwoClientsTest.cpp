// Two users end to end: testing/run-two-clients runs this program twice at once, each in a Wine
// prefix of its own (the program keeps to one instance per prefix), against the same loopback game
// server and XMPP server. FELBIX_TWO_ROLE says which user this run is ("a": demo, "b": pal);
// FELBIX_TWO_DIR is a folder both runs share: each marks there the steps it reached and waits
// for the other's marks before it goes on, and the screenshots of the steps go there too.
#include "app/tests/RoadDriver.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "outside/atlwtl/CAppModule.h"
#include "testing/FixturePorts.h"
#include "testing/WaitFor.h"
#include "testing/gtest.h"

// The program's module object, which the program itself defines beside its entry point.
WTL::CAppModule _Module;

namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The shared folder as the Win32 calls see it: the Unix root is drive Z.
std::string WindowsPath(const std::string& unixPath)
{
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// The steps each side marks, in order.
struct Marks {
    std::string folder;  // Windows form, ending in '\'
    char own = 'a';
    char other = 'b';

    std::string File(char role, const char* step) const { return folder + role + "." + step; }
    void Mark(const char* step) const
    {
        HANDLE h = CreateFileA(File(own, step).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
    bool OtherReached(const char* step) const
    {
        return GetFileAttributesA(File(other, step).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
};

// The X server's own picture of the whole screen (reading it back through GDI leaves the layered
// pet windows out), into the shared folder.
void Screenshot(const std::string& unixFolder, const char* name)
{
    const std::string command = "import -window root '" + unixFolder + "/" + name + "'";
    std::system(command.c_str());
}

// After the road into the game, one step per tick: both sides in the game, the picture, and the
// end once the other side is through as well.
struct Together {
    enum Step { kWaiting, kBothIn, kClosing, kDone } step = kWaiting;
    Marks marks;
    std::string unixFolder;
    DWORD start = GetTickCount();
    bool sawOther = false;
    std::string failure;

    void Begin()
    {
        marks.Mark("ingame");
        step = kBothIn;
    }
    // This side failed: the other stops waiting for it.
    void Fail(const std::string& why)
    {
        if (failure.empty())
            failure = why;
        marks.Mark("failed");
        step = kDone;
    }
    void Tick()
    {
        if (step == kDone)
            return;
        if (marks.OtherReached("failed")) {
            failure = "the other client failed (step " + std::to_string(step) + ")";
            step = kDone;
            return;
        }
        if (GetTickCount() - start > 240000) {
            Fail("gave up waiting for the other client at step " + std::to_string(step));
            return;
        }
        switch (step) {
        case kWaiting: return;
        case kBothIn:
            if (!marks.OtherReached("ingame"))
                return;
            sawOther = true;
            // One screen, two programs: the first user takes the picture of both pets.
            if (marks.own == 'a')
                Screenshot(unixFolder, "two-clients-1-both-in-game.png");
            marks.Mark("through");
            step = kClosing;
            return;
        case kClosing:
            // Neither ends before the other is through (its pet leaves with its program).
            if (marks.OtherReached("through"))
                step = kDone;
            return;
        case kDone: return;
        }
    }
};

TEST(TwoClients, BothUsersEnterTheGameAndTheirPetsStandOnOneDesktop)
{
    const std::string role = Env("FELBIX_TWO_ROLE");
    const std::string folder = Env("FELBIX_TWO_DIR");
    ASSERT_TRUE(role == "a" || role == "b") << "FELBIX_TWO_ROLE is a or b";
    ASSERT_FALSE(folder.empty()) << "FELBIX_TWO_DIR names the shared folder";
    const bool first = role == "a";
    const int accountPort = FixturePort("two_gameserver.ports", "world-account");
    const int imPort = ProsodyPort(FELBIX_TWO_PROSODY_DIR);
    ASSERT_NE(accountPort, 0);
    ASSERT_NE(imPort, 0);

    road::Road driver;
    driver.user = first ? "demo" : "pal";
    driver.password = first ? "demo123" : "pal123";
    Together together;
    together.unixFolder = folder;
    together.marks.folder = WindowsPath(folder) + "\\";
    together.marks.own = first ? 'a' : 'b';
    together.marks.other = first ? 'b' : 'a';
    // The road ends the program unless something follows its arrival.
    driver.onArrived = [&] { together.Begin(); };
    // Both programs read the servers' addresses from the one file beside them: the first user
    // writes it (and puts the old one back at its end, after the second is through); the second
    // starts once it is written.
    std::unique_ptr<road::ServerConfig> config;
    if (first) {
        config = std::make_unique<road::ServerConfig>(accountPort, imPort);
        together.marks.Mark("config");
    } else {
        ASSERT_TRUE(felbix_test::WaitUntil([&] { return together.marks.OtherReached("config"); }, {},
                                           felbix_test::milliseconds(120000), felbix_test::milliseconds(50)))
            << "the first client never wrote the servers' addresses";
    }
    bool ended = false;
    const std::string commandLine =
        std::string("-usr ") + driver.user + " -pwd " + driver.password + " -clientType 1 -run";
    road::RunDriven(commandLine.c_str(), 250, [&] {
        driver.Tick();
        if (!driver.failure.empty() && together.step != Together::kDone)
            together.Fail("the road into the game failed");
        together.Tick();
        // The program ends once both sides are through, or on a failure of either.
        if (!ended && together.step == Together::kDone) {
            ended = true;
            road::EndProgram();
        }
    });

    EXPECT_EQ(driver.failure, "");
    EXPECT_TRUE(driver.sawPet) << driver.user << "'s pet came onto the desktop";
    EXPECT_EQ(together.failure, "");
    EXPECT_TRUE(together.sawOther) << "the other user's client came into the game too";
}

}  // namespace
