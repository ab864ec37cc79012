/*
 * Pulls pictures from a source one by one, reduces each to an indexed image and hands it to a
 * GifExporter, which merges and writes them after the source has run out. All frames share one
 * delay, worked out from the rate beforehand. Running out of memory ends the export with false.
 */
#include "gfx/gif/GifAnimationExport.h"

#include <cmath>
#include <new>
#include <vector>

#include "gfx/gif/GifExporter.h"
#include "gfx/gif/GifImageWriter.h"
#include "gfx/picture/GfxImage.h"

const char* const kGifExportComment = "Felbix pet animation";

uint16_t GifDelayForRate(double framesPerSecond)
{
    // Written as a negation so that NaN gives 0 too.
    if (!(framesPerSecond > 0.0))
        return 0;
    // At 30 frames per second this is 3.33, cut to 3.
    const double delay = std::trunc((1.0 / framesPerSecond) * 100.0);
    // A rate of 0.001 would give 100000, beyond 16 bits, and is held at 65535.
    return delay >= 65535.0 ? 65535 : static_cast<uint16_t>(delay);
}

bool ExportAnimatedGifFrames(GifExportHost& source, double framesPerSecond, const std::string& fileName)
{
    try {
        GifExporter exporter;
        exporter.Begin();
        exporter.SetOptions(2, 255, 0);
        const int32_t delay = GifDelayForRate(framesPerSecond);
        GfxImage frame;
        GfxImage flat;
        while (source.NextFrame(frame)) {
            // Each frame as its single-picture file would hold it, without writing and reading
            // that file.
            std::shared_ptr<GifStream> picture;
            if (frame.GetBpp() == 4 && frame.GetPixels()) {
                // Fully transparent pixels become white, and white is the transparent colour.
                if (FlattenOnColor(frame, 0xFFFFFFFF, flat))
                    picture = QuantizeGifImage(flat.GetPixels(), flat.GetWidth(), flat.GetHeight(), 3, 0xFFFFFF, true);
            } else if (frame.GetBpp() == 3 && frame.GetPixels()) {
                picture = QuantizeGifImage(frame.GetPixels(), frame.GetWidth(), frame.GetHeight(), 3, 0xFFFFFF, false);
            }
            // A frame that cannot be made is skipped.
            if (picture)
                exporter.AddFrameStream(std::move(picture), delay, 2);
        }
        if (exporter.FrameCount() == 0) {
            exporter.End();
            return false;
        }
        exporter.SetComment(kGifExportComment);
        const bool ok = exporter.Write(fileName);
        exporter.End();
        return ok;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
