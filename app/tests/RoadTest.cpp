// The road into the game, end to end: the program runs in this process from the launcher's
// command line against the loopback game server (world mode) and a throw-away XMPP server; the
// driver on the program's own thread types the sample account into the login window, enters the
// game with the first pet, and waits for the pet on the desktop to act and speak in a bubble. Then
// a buddy signed in from a second IM controller visits: the program's two-pet session starts and
// stops with the visit.
#include "app/tests/RoadDriver.h"

#include <cstdlib>

#include "app/tests/RoadVisit.h"
#include "outside/atlwtl/CAppModule.h"
#include "testing/FixturePorts.h"
#include "testing/gtest.h"

// The program's module object, which the program itself defines beside its entry point.
WTL::CAppModule _Module;

namespace {

TEST(Road, FromTheCommandLineThroughLoginAndPetSelectionToThePetOnTheDesktop)
{
    const int accountPort = FixturePort("road_gameserver.ports", "world-account");
    const int imPort = ProsodyPort(FELBIX_ROAD_PROSODY_DIR);
    ASSERT_NE(accountPort, 0);
    ASSERT_NE(imPort, 0);
    road::ServerConfig config(accountPort, imPort);

    road::Road driver;
    // The largest figure a pet viewer holds when the pet arrived (its drawn pixels' box).
    long drawnWidth = 0, drawnHeight = 0;
    road::Visit visit;
    visit.imPort = imPort;
    visit.onDone = [&] { driver.Finish(); };
    driver.onArrived = [&] {
        // The X server's own picture of the desktop: reading the screen back through GDI leaves
        // the layered pet windows out.
        std::system("import -window root " FELBIX_SHOT_DIR "/road-pet-on-desktop.png");
        if (GfxServer* gfx = GfxServer::Instance())
            for (int row = 0; row < gfx->GetRowCount(); ++row)
                if (const GfxServer::PetRow* pets = gfx->GetRow(row))
                    for (const GfxServer::ViewerEntry& entry : pets->viewers)
                        if (entry.kind == GfxServer::kKind3D && entry.viewer && entry.viewer->IsVisible()) {
                            const RECT drawn = entry.viewer->GetOpaqueBounds();
                            const long width = drawn.right - drawn.left + 1;
                            const long height = std::labs(long(drawn.bottom - drawn.top)) + 1;
                            if (drawn.right >= drawn.left && width * height > drawnWidth * drawnHeight) {
                                drawnWidth = width;
                                drawnHeight = height;
                            }
                        }
        visit.Begin();
    };
    road::RunDriven("-usr demo -pwd demo123 -clientType 1 -run", 250, [&] {
        driver.Tick();
        visit.Tick();
    });

    EXPECT_EQ(driver.failure, "");
    EXPECT_TRUE(driver.sawLogin) << "the login window showed";
    EXPECT_TRUE(driver.sawSelection) << "pet selection showed the account's pet";
    EXPECT_TRUE(driver.sawPet) << "the pet came onto the desktop";
    EXPECT_TRUE(driver.sawBubble) << "the pet spoke in a bubble";
    // A desktop pet is plainly seen: a figure about a hundred pixels high, not a speck. Its width
    // depends on which way it turns.
    EXPECT_GE(drawnHeight, 80);
    EXPECT_GE(drawnWidth, 32);

    EXPECT_EQ(visit.failure, "");
    EXPECT_TRUE(visit.sessionStarted) << "the buddy's visit started the program's two-pet session";
    EXPECT_TRUE(visit.worldHeldIt) << "the world held the session IM drives";
    EXPECT_TRUE(visit.sessionStopped) << "the session stopped when the buddy left";
}

}  // namespace
