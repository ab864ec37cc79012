// The program's own page behaviours, which pages name through the style property `behavior`:
// "command" (clicks -> PageElementNotify and commands), "menuItem" (toggle items of page menus ->
// MenuItemNotify), "checkfocus" (focus changes -> application events 0x110/0x111), "felbixicon"
// (an avatar icon cell), "snap" (a live picture of the pet on row 0), "showtext" (a centred
// caption) and "vercode" (a verification-code picture). Each is one handler object in the engine's
// behaviour list, shared by every element that names it.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "ui/PageElementNotify.h"
#include "ui/WTLUIServer.h"

class CmdDispatcher;

// What "snap" asks for its live picture: a frame the pet's graphics row draws, kept as a picture
// for a window. The program's answer watches the graphics server's row; tests give their own.
class RowPictureHost {
public:
    virtual ~RowPictureHost() = default;
    // Forgets the frame kept so far and keeps the next one the row's main viewer draws; false when
    // there is no graphics server to watch.
    virtual bool Watch(int row) = 0;
    // Stops watching the row.
    virtual void StopWatching() = 0;
    // False until a frame has been kept since Watch. Then the frame becomes the picture (made for
    // the window; a frame whose size was announced anew without all its bytes leaves the picture
    // as it was), the row is no longer watched, and true.
    virtual bool TakeFrame(HWND window) = 0;
    // The picture at the origin of dc; nothing before the first frame.
    virtual void Draw(HDC dc) = 0;
};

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
    // The live picture of "snap", asked once; null when the program shows no pictures of rows.
    virtual std::unique_ptr<RowPictureHost> NewRowPicture() = 0;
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
