// What the graphics server tells those watching it: the named events of the pet windows, and the
// frames a row's main viewer draws. Windows-free, so that the shell's both-build code and the
// graphics face can name them.
#pragma once

#include "foundation/core/WindowTypes.h"

// Receives the named events of the pet windows (clicks, pointer, gestures) with their row.
class GfxCmdInspector {
public:
    virtual void OnGfxCommand(HWND window, int row, const char* eventName, WPARAM wParam, LPARAM lParam) = 0;
    virtual ~GfxCmdInspector() = default;
};

// Watches the frames a row's main viewer draws: a begin notice, the frames, an end notice.
// Called from a pre-render thread too; an observer must not call back into the server.
class SlotDataInspector {
public:
    virtual void OnFrameInfo(const char* name, int width, int height, int bytesPerPixel, bool begin, bool end) = 0;
    virtual void OnFrameData(int frame, const void* pixels) = 0;
    virtual ~SlotDataInspector() = default;
};
