// The picture interface documents draw through: frames with a size, drawn unscaled or
// stretched. The library's own pictures implement it (HtmlImage), and so may the host's picture
// callback, whose object the library releases through Release. The slot order is fixed.
#pragma once

#include "vantro/text/HtmlWindowTypes.h"

class HtmlPicture {
public:
    virtual bool WINAPI Draw(int frame, HDC dc, int x, int y) = 0;
    virtual bool WINAPI Stretch(int frame, HDC dc, int x1, int y1, int x2, int y2) = 0;
    virtual unsigned WINAPI FrameCount() = 0;
    // {width, height}.
    virtual const int* WINAPI Size() = 0;
    // Display time of a frame in milliseconds; 0 for still frames.
    virtual int WINAPI FrameDelay(int frame) = 0;
    // Deletes the object; whoever holds the interface calls it exactly once.
    virtual void WINAPI Release() = 0;
};
