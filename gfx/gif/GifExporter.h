// Turns a sequence of single-picture GIFs into one animated GIF: the frames are merged into one
// stream with a shared global colour table, the colours reduced to the limit, the frames
// optimised and the result written. One instance per export: nothing is kept between exports,
// so two exports never see each other's frames or settings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/gif/GifStream.h"

// Colours of a stream reduced to at most limit (2-256) in one global table, no local tables.
void ReduceColors(GifStream& stream, int32_t limit);

class GifExporter {
public:
    // Back to the defaults: no frames, delay and disposal of the images' own, the frames' loop
    // count, no colour limit, no optimisation, no comment.
    void Begin();
    // level 0 or more sets the optimisation level; colours 2-256 set the colour limit; the loop
    // count (-2 the frames' own, -1 none, 0 for ever, n) is kept as given. Returns 1.
    int32_t SetOptions(int32_t level, int32_t colors, int32_t loopCount);
    // Reads a GIF (file or bytes): each of its images becomes a frame with this delay and disposal
    // (-1 keeps the image's own). False, adding nothing, when it cannot be read or holds no image.
    bool AddFrame(const std::string& fileName, int32_t delay, int32_t disposal);
    bool AddFrameBytes(const uint8_t* data, size_t size, int32_t delay, int32_t disposal);
    // The same for a stream already in memory (as read from a file); the exporter takes it over.
    bool AddFrameStream(std::shared_ptr<GifStream> stream, int32_t delay, int32_t disposal);
    // The comment written after the last image.
    void SetComment(const std::string& text);
    // Builds the animation from the frames and writes it; the frame list is empty afterwards.
    // True only when there was a frame and the whole file was written.
    bool Write(const std::string& fileName);
    bool WriteBytes(std::vector<uint8_t>& out);
    void End();

    size_t FrameCount() const { return frames_.size(); }

private:
    struct Frame {
        std::shared_ptr<GifStream> stream;
        std::shared_ptr<GifImage> image;
        int32_t delay = -1;
        int32_t disposal = -1;
    };
    std::shared_ptr<GifStream> Build();

    std::vector<Frame> frames_;
    int32_t loopCount_ = -2;
    int32_t colorLimit_ = 0;
    int32_t level_ = 0;
    bool hasComment_ = false;
    std::string comment_;
};
