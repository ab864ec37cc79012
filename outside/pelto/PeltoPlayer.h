// The animation player of Pelto.dll, as the program calls it. Pelto plays a movie or a still
// picture into a caller's 32-bit buffer (blue, green, red, alpha, premultiplied, rows bottom-up),
// scaled to the buffer's size.
//
// The library's exports, all WINAPI:
//   "Create"      (no arguments) -> a new player;  ordinal 1 does the same;
//   ordinal 2     (player)       -> frees the player (the same as its Release);
//   "EnableSound" (int on)       -> records the choice; the player has no sound to play.
// The file name is "Pelto.dll": LoadLibraryA("Pelto") adds the extension.
//
// The player is an interface whose slot order is fixed: a pure-virtual class without a virtual
// destructor, so the compiler gives exactly these slots. The UnusedN slots are never called.
// The window and mouse-message types are carried as their plain-integer equivalents (HWND,
// UINT, WPARAM, LPARAM convert to them) so that the interface needs no windows.h.
#pragma once

#include <cstdint>

// What GetInfo fills: 16 bytes.
struct PeltoInfo {
    int32_t width;  // the movie's own size in pixels
    int32_t height;
    int32_t frameMs;  // time of one frame; 0 for a still picture
    int32_t frameCount;
};

// A command of a movie, sent to the player's window (SetWindow): wParam the command text, lParam
// its argument text (narrow texts).
constexpr uint32_t kMovieCommandMessage = 0x568;  // WM_USER + 360

class PeltoPlayer {
public:
    virtual void Unused0() = 0;  // 0
    virtual void Release() = 0;  // 1: frees the player
    // 2: the buffer frames are drawn into from now on (the target), which holds the current frame
    // when the call returns. pixelSize is 4 (bytes) or 32 (bits) per pixel; byteSize, when given,
    // is the buffer's size, and a buffer smaller than width x height x 4 is refused. A refused or
    // null buffer leaves the player without a target (nothing is drawn).
    virtual void SetTarget(int32_t width, int32_t height, int32_t pixelSize, void* pixels, uint32_t byteSize = 0) = 0;
    virtual void Unused3() = 0;  // 3
    // 4: moves playing on by the time since the last call (or since Load or Play) and draws the
    // new frame into the target; true when a different frame was drawn.
    virtual bool Advance() = 0;
    virtual void Unused5() = 0;           // 5
    virtual void Play(int32_t flag) = 0;  // 6: non-zero plays (the default), zero holds the frame
    virtual void Unused7() = 0;           // 7
    // 8: a movie or picture from memory (the caller keeps the bytes); true on success. A failed
    // load leaves what was loaded before.
    virtual bool Load(const void* bytes, uint32_t size) = 0;
    virtual void GetInfo(PeltoInfo* info) = 0;  // 9: all zero before a successful load
    // 10: changes whenever the picture in the target changes.
    virtual int32_t GetState() = 0;
    // 11: mouse input for the movie (message, wParam, lParam): moves, presses and releases of the
    // left button and the mouse leaving, at target pixels.
    virtual void MouseEvent(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    virtual int32_t CurrentFrame() = 0;  // 12: the index of the frame in the target
    // 13: the window that receives the movie's commands as kMovieCommandMessage, wParam the
    // command text and lParam its argument text, sent while the player handles a mouse message: a
    // click on a clickable area of a movie raises "fscommand" with the area's label. The window
    // must not release the player while it handles the command.
    virtual void SetWindow(void* window) = 0;
    virtual void GetFrameSize(int32_t* width, int32_t* height) = 0;  // 14: the movie's own size

protected:
    ~PeltoPlayer() = default;
};

// The library's exports.
#ifdef _WIN32
#include <windows.h>
typedef PeltoPlayer*(WINAPI* PeltoCreateFn)();
typedef void(WINAPI* PeltoReleaseFn)(PeltoPlayer* player);
typedef void(WINAPI* PeltoEnableSoundFn)(int on);
#endif
