// The frame observer that a pet row's viewer feeds while it draws; the graphics server offers it
// as GfxServer::SlotDataInspector.
#pragma once

class SlotDataInspector {
public:
    // The format of the frames to come: size1 * size2 * size3 is the byte length of one frame;
    // the other arguments describe the viewer and are not needed by every observer.
    virtual void OnFormat(int kind, int size1, int size2, int size3, int extra1, int extra2) = 0;
    // One drawn frame; `frame` identifies it for observers that care.
    virtual void OnFrame(int frame, const void* pixels) = 0;
    virtual ~SlotDataInspector() = default;
};
