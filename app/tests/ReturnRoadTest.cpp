// The road of a user who quits with the pet at work and comes back, end to end: the program runs
// from the launcher's command line against the loopback world and a throw-away XMPP server. The
// first run sends the pet to work from the pet centre and quits from the tray menu; the second, a
// process of its own as when the user starts the program again, finds the pet at home, the work
// window with its list of jobs and without the progress panel and its "不干了", and the pet sets
// off to work again. ctest runs the two in turn against one world; every step leaves its
// screenshot in the build folder (road-return/<run>/NN-<step>.png).
#include "app/tests/TownDriver.h"

#include <cstdio>

#include "app/Neighbours.h"
#include "im/IMFace.h"
#include "outside/atlwtl/CAppModule.h"
#include "testing/FixturePorts.h"
#include "testing/gtest.h"

// The program's module object, which the program itself defines beside its entry point.
WTL::CAppModule _Module;

namespace {

using road::PageWith;

bool AtWork()
{
    return Neighbours::IM().IsInVisitState("st_working st_working2");
}

// Opens the work window from the town and waits for its list to show.
void OpenWork(walk::Walk& walk)
{
    walk.Add("work: open", [] { return town::ClickBuilding("job"); });
    walk.Add("work: shown", [&walk] {
        if (!PageWith(town::kJobsId) || walk.Ticks() < 4)
            return false;
        walk.Shoot("work");
        return true;
    });
}

// Starts the first job of the list: the window closes once the pet sets off; a refusal shows a
// box and ends the walk with its text.
void StartWork(walk::Walk& walk)
{
    walk.Add("work: start", [] { return town::ClickFirstStart(town::kJobsId); });
    walk.Add("work: set off", [&walk] {
        if (const std::string box = town::BoxText(); !box.empty()) {
            walk.Shoot("work-refused");
            walk.Fail("the start was answered with the box \"" + box + "\"");
            walk::PostClick(PageWith(town::kBoxId), road::FindOnPage(PageWith(town::kBoxId), "OK"));
            return true;
        }
        if (PageWith(town::kJobsId) || !AtWork())
            return false;
        walk.Shoot("at-work");
        return true;
    });
}

// Runs the program for the walk and quits it as the user does; the walk's findings are the test's.
void RunTheWalk(walk::Walk& walk, const char* prosodyDir)
{
    const int accountPort = FixturePort("return_gameserver.ports", "world-account");
    const int imPort = ProsodyPort(prosodyDir);
    ASSERT_NE(accountPort, 0);
    ASSERT_NE(imPort, 0);
    road::ServerConfig config(accountPort, imPort);

    road::Road driver;
    town::DriveTheWalk(walk, driver);
    EXPECT_EQ(driver.failure, "");
    EXPECT_EQ(walk.StepName(), "the end") << "the walk stopped short";
    for (const std::string& failure : walk.Failures())
        ADD_FAILURE() << failure;
}

// The first run: the pet goes to work, and the user quits while it is away.
TEST(ReturnRoad, TheUserQuitsWithThePetAtWork)
{
    walk::Walk walk(FELBIX_SHOT_DIR "/road-return/leave");
    town::OpenCentre(walk);
    OpenWork(walk);
    StartWork(walk);
    town::Quit(walk);
    RunTheWalk(walk, FELBIX_RETURN_PROSODY_DIR);
}

// The second run: the pet is at home, its work window lists the jobs, and it goes to work again.
TEST(ReturnRoad, BackAgainThePetIsHomeAndGoesToWorkAgain)
{
    walk::Walk walk(FELBIX_SHOT_DIR "/road-return/back");
    walk.Add("the pet is at home", [&walk] {
        if (AtWork())
            walk.Fail("the pet is at work at the login");
        return true;
    });
    town::OpenCentre(walk);
    OpenWork(walk);
    walk.Do("work: the list, not the progress", [&walk] {
        HWND page = PageWith(town::kJobsId);
        if (town::Hidden(page, "jobInfo") || !town::Hidden(page, "jobProgress"))
            walk.Fail("the work window shows the pet at work");
    });
    StartWork(walk);
    town::Quit(walk);
    RunTheWalk(walk, FELBIX_RETURN_PROSODY_DIR);
}

}  // namespace
