// The program's own page behaviours, which pages name through the style property `behavior`:
// "command" (clicks -> PageElementNotify and commands), "menuItem" (toggle items of page menus ->
// MenuItemNotify), "checkfocus" (focus changes -> application events 0x110/0x111), "felbixicon"
// (an avatar icon cell), "snap" (a live picture of the pet on row 0), "showtext" (a centred
// caption) and "vercode" (a verification-code picture). Each is one handler object in the engine's
// behaviour list, shared by every element that names it.
#pragma once

#include <string>

#include "gfx/server/GfxServer.h"
#include "ui/PageElementNotify.h"
#include "ui/WTLUIServer.h"

class CmdDispatcher;

// What the behaviours reach outside the window framework; the shell installs it before the first
// page loads. Without one, commands, events and icons are dropped (with a log line).
class PageBehaviorHost {
public:
    // The framework's command dispatcher; commands are queued on it for the next tick.
    virtual CmdDispatcher* GetCmdDispatcher() = 0;
    // The pet event of that name ("tlk" attribute).
    virtual void FireEvent(const char* name) = 0;
    // Stops row 0 and removes every queued behaviour acting with that actor ("snap").
    virtual void RemoveActor(int actor) = 0;
    // Hands the frames that the graphics row's main viewer draws to the observer (null stops
    // that, "snap"); false when there is no graphics server to watch.
    virtual bool WatchRowFrames(int row, GfxServer::SlotDataInspector* observer) = 0;
    // The icon strips ("felbixicon"); null when there are none.
    virtual WTLUIServer::UICanvasHelper* GetCanvasHelper() = 0;
    virtual ~PageBehaviorHost() = default;
};

// Links the behaviours into the engine's list (once; later calls do nothing). Every page window
// calls it before its page loads; the program calls it at start.
void RegisterPageBehaviors();

// Installs the host (null removes it); the caller keeps it alive while installed.
void SetPageBehaviorHost(PageBehaviorHost* host);
PageBehaviorHost* GetPageBehaviorHost();

// Application events of "checkfocus", sent to the element whose focus changed.
constexpr UINT kFocusGotEvent = 0x110;
constexpr UINT kFocusLostEvent = 0x111;

// Pieces of the drawing behaviours.
// A noise pixel's coordinate in [0, extent) from one rand() value, scaled by RAND_MAX.
int VerificationNoisePosition(int randomValue, int extent);
// The icon cell of a "felbixicon" "value": its decimal number, 0 for text that is none.
int IconCellOf(const std::string& value);
// The "vercode" picture of the code over the area of the target: white; with a code also noise,
// a frame and the code (Verdana 14) at the top centre.
void DrawVerificationCode(HDC target, const RECT& area, const wchar_t* code);
