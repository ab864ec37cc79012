// The library's own picture: HtmlDib frames with delays, their record shared between images
// that copy each other. Made with new: Release deletes it.
#pragma once

#include <windows.h>

#include <memory>

#include "vantro/paint/HtmlDib.h"
#include "vantro/paint/HtmlPicture.h"
#include "vantro/paint/HtmlPtrArray.h"
#include "vantro/paint/HtmlStream.h"

struct HtmlImageFrame {
    std::unique_ptr<HtmlDib> dib;
    int delay = 0;
};

struct HtmlImageFrames {
    HtmlImageFrames() = default;
    ~HtmlImageFrames();
    HtmlImageFrames(const HtmlImageFrames&) = delete;
    HtmlImageFrames& operator=(const HtmlImageFrames&) = delete;
    void DeleteFrames();

    int size[2] = {0, 0};  // width, height
    HtmlPtrArray frames;   // HtmlImageFrame*, owned
    int refCount = 1;
};

class HtmlImage : public HtmlPicture {
public:
    HtmlImage();
    // Shares the other image's frames.
    HtmlImage(const HtmlImage& other);
    HtmlImage& operator=(const HtmlImage&) = delete;
    virtual ~HtmlImage();

    // False for a frame index past the frames.
    bool WINAPI Draw(int frame, HDC dc, int x, int y) override;
    bool WINAPI Stretch(int frame, HDC dc, int x1, int y1, int x2, int y2) override;
    unsigned WINAPI FrameCount() override;
    const int* WINAPI Size() override;
    int WINAPI FrameDelay(int frame) override;
    void WINAPI Release() override;

    // Appends a copy of the bitmap (which stays the caller's) as a still frame; the picture
    // takes its size.
    bool AddBitmapFrame(HBITMAP bitmap);
    void SetKeyColor(COLORREF key);
    // No frames any more; frames shared with another image stay that image's.
    void ResetFrames();
    // Replaces the frames with the picture the stream holds from its position on: PNG, BMP
    // (also a bitmap resource's packed DIB), JPEG or the first frame of a GIF. False, and no
    // frames, for anything else or broken bytes.
    bool Decode(HtmlStream& stream);

private:
    void AddFrame(std::unique_ptr<HtmlDib> dib, int delay);
    HtmlImageFrame* Frame(int i) const;

    HtmlImageFrames* frames_;
};
