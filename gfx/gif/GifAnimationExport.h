// An animated GIF from a sequence of pictures, as the snapshot code exports a pet's 3D animation:
// each picture is reduced to its colours as the single-picture writer does and handed over as the
// image that writer's file would hold (never encoded and read back), the frames are merged into
// one stream, reduced to 255 colours, optimised (level 2) and written, looping for ever. No
// temporary file is made.
#pragma once

#include <cstdint>
#include <string>

class GfxImage;

// Gives the pictures of the animation one by one.
class GifExportHost {
public:
    virtual ~GifExportHost() = default;
    // Puts the next picture into frame (the source may reuse the image between calls): 4 bytes
    // per pixel for a picture with alpha, which is drawn on white with white transparent; 3 bytes
    // per pixel for one already composed (over a backdrop), written without transparency. False
    // when there is no further picture (the export then writes what it gathered).
    virtual bool NextFrame(GfxImage& frame) = 0;
};

// Delay of each frame in hundredths of a second: trunc(100 / framesPerSecond) (12 at 8, 33 at 3);
// 0 for a rate of 0 or less.
uint16_t GifDelayForRate(double framesPerSecond);

// The comment written after the last image of every exported animation.
extern const char* const kGifExportComment;

// Reads every picture from source and writes the animated GIF to fileName with the delay of the
// rate and disposal 2 (restore to background). True only when at least one frame was added and
// the whole file was written; otherwise no file is left (an old file of that name stays as it was).
bool ExportAnimatedGifFrames(GifExportHost& source, double framesPerSecond, const std::string& fileName);
