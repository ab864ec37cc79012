#include "app/Neighbours.h"

#include "app/IMHostProgram.h"
#include "app/ProgramDesktop.h"
#include "behavior/BehaviorProgram.h"
#ifdef _WIN32
#include "app/ActivityHostProgram.h"
#include "app/FightHostProgram.h"
#include "app/GameShellProgram.h"
#include "app/GiftHostProgram.h"
#include "app/HtmlMenuProgram.h"
#include "app/NewPetHostProgram.h"
#include "app/PackageHostProgram.h"
#include "app/PaperDollHostProgram.h"
#include "app/PetInfoHostProgram.h"
#include "app/PetStatusProgram.h"
#include "app/PhotoHostProgram.h"
#include "game/GameWindowsProgram.h"
#include "game/kit/GameHosts.h"
#else
#include "game/GameWindowsNotBuilt.h"
#endif
#include "gfx/GfxProgram.h"
#include "im/IMProgram.h"
#ifdef _WIN32
#include "ui/UIProgram.h"
#else
#include "ui/UIWithoutWindows.h"
#endif
#include "net/CBusinessInterface.h"
#include "world/program/WorldProgram.h"

#include <memory>

namespace Neighbours {
namespace {

// What a test installed, per face.
template <typename Face>
Face*& Installed()
{
    static Face* face = nullptr;
    return face;
}

template <typename Face>
Face& Choose(Face& program)
{
    Face* installed = Installed<Face>();
    return installed != nullptr ? *installed : program;
}

// The process's game-server client itself, made on first use and again after the framework's end
// destroyed it: the faces made here over it send requests and read caches that its face does not
// carry.
CBusinessInterface& ProgramClient()
{
    return *CBusinessInterface::Instance();
}

// The program's own faces, which the others are made over: never a test's, which may go before
// them.
BehaviorProgram& ProgramBehavior()
{
    static BehaviorProgram program(ProgramClient());
    return program;
}

IMProgram& ProgramIM()
{
    static IMHostProgram shell(ProgramClient());
    static IMProgram program(ProgramBehavior(), ProgramClient(), &shell);
    return program;
}

#ifdef _WIN32
GameShellProgram& ProgramGameShell()
{
    static GameShellProgram shell(ProgramClient());
    return shell;
}

// What the game windows' groups ask of the program beyond the shell.
struct ProgramHosts {
    ActivityHostProgram activities;
    FightHostProgram fights;
    PackageHostProgram packages;
    GiftHostProgram gifts;
    PetInfoHostProgram petInfo;
    NewPetHostProgram newPets;
    PaperDollHostProgram dolls;
    PhotoHostProgram photos;

    GameHosts Record()
    {
        GameHosts hosts;
        hosts.activities = &activities;
        hosts.fights = &fights;
        hosts.packages = &packages;
        hosts.gifts = &gifts;
        hosts.petInfo = &petInfo;
        hosts.newPets = &newPets;
        hosts.dolls = &dolls;
        hosts.photos = &photos;
        return hosts;
    }
};

ProgramHosts& ProgramGameHosts()
{
    static ProgramHosts hosts;
    return hosts;
}

// Held, not a static object: its windows, timers and pictures must go in the program's orderly
// end (EndGameWindows), while the system still answers. Static teardown comes after the process
// has left the system, and a window call then ends it by a signal.
std::unique_ptr<GameWindowsProgram>& HeldGameWindows()
{
    // The shell and the hosts are made first so that they go last: a program left to static
    // teardown still has them.
    ProgramGameShell();
    ProgramGameHosts();
    static std::unique_ptr<GameWindowsProgram> program;
    return program;
}
#endif

}  // namespace

// The program's faces: in each, the line that names `program` is the wiring a subsystem changes
// when it is built.
WorldFace& World()
{
    static WorldProgram program(ProgramIM(), ProgramClient());
    return Choose<WorldFace>(program);
}

BehaviorFace& Behavior()
{
    return Choose<BehaviorFace>(ProgramBehavior());
}

GfxFace& Gfx()
{
    static GfxProgram program;
    return Choose<GfxFace>(program);
}

IMFace& IM()
{
    return Choose<IMFace>(ProgramIM());
}

UIFace& UI()
{
    // The window framework needs windows: the Windows-free build has a face without them.
#ifdef _WIN32
    static HtmlMenuProgram menuHost;
    static PetStatusProgram petStatus;
    static UIProgram program(&menuHost, &petStatus);
#else
    static UIWithoutWindows program;
#endif
    return Choose<UIFace>(program);
}

GameWindowsFace& GameWindows()
{
    // The game windows need windows: the Windows-free build keeps the default.
#ifdef _WIN32
    std::unique_ptr<GameWindowsProgram>& program = HeldGameWindows();
    if (!program) {
        GameHosts hosts = ProgramGameHosts().Record();
        if (PhotoHost* photos = Installed<PhotoHost>())
            hosts.photos = photos;
        program = std::make_unique<GameWindowsProgram>(ProgramGameShell(), hosts);
    }
    return Choose<GameWindowsFace>(*program);
#else
    static GameWindowsNotBuilt program;
    return Choose<GameWindowsFace>(program);
#endif
}

void EndGameWindows()
{
#ifdef _WIN32
    HeldGameWindows().reset();
#endif
}

GameClientFace& GameClient()
{
    GameClientFace* installed = Installed<GameClientFace>();
    return installed != nullptr ? *installed : ProgramClient();
}

DesktopFace& Desktop()
{
    static ProgramDesktop program;
    return Choose<DesktopFace>(program);
}

void Install(WorldFace* face)
{
    Installed<WorldFace>() = face;
}

void Install(BehaviorFace* face)
{
    Installed<BehaviorFace>() = face;
}

void Install(GfxFace* face)
{
    Installed<GfxFace>() = face;
}

void Install(IMFace* face)
{
    Installed<IMFace>() = face;
}

void Install(UIFace* face)
{
    Installed<UIFace>() = face;
}

void Install(GameWindowsFace* face)
{
    Installed<GameWindowsFace>() = face;
}

void Install(GameClientFace* face)
{
    Installed<GameClientFace>() = face;
}

void Install(DesktopFace* face)
{
    Installed<DesktopFace>() = face;
}

void Install(PhotoHost* photos)
{
    Installed<PhotoHost>() = photos;
}

}  // namespace Neighbours
