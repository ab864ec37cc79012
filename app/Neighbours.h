// The shell reaches each neighbour subsystem through that subsystem's own face. Neighbours.cpp
// wires the program's faces: a subsystem still to be built answers with the default from its own
// folder; building that subsystem replaces the default by the real class and changes its one line
// in Neighbours.cpp, and nothing else in app/ moves. A test installs fakes for the faces it needs;
// the rest stay the program's.
#pragma once

class BehaviorFace;
class DesktopFace;
class GameClientFace;
class GameWindowsFace;
class GfxFace;
class IMFace;
class PhotoHost;
class UIFace;
class WorldFace;

namespace Neighbours {

WorldFace& World();
BehaviorFace& Behavior();
GfxFace& Gfx();
IMFace& IM();
UIFace& UI();
// The program's game windows are made at the first call, and made anew after EndGameWindows.
GameWindowsFace& GameWindows();
// The program's orderly end: the program's game windows go, with every window, timer and picture
// they hold (a test's installed face stays).
void EndGameWindows();
GameClientFace& GameClient();
DesktopFace& Desktop();

// The face to use instead of the program's; null puts the program's back.
void Install(WorldFace* face);
void Install(BehaviorFace* face);
void Install(GfxFace* face);
void Install(IMFace* face);
void Install(UIFace* face);
void Install(GameWindowsFace* face);
void Install(GameClientFace* face);
void Install(DesktopFace* face);
// The photo host the game windows take when they are made next (at the program's first use of
// them, again after each run's end) instead of the program's; null puts the program's back.
void Install(PhotoHost* photos);

}  // namespace Neighbours
