// Keeps the first non-empty frame a pet row's main viewer draws, for a snapshot of the pet; later
// frames are ignored. The snapshot page element registers one on row 0 and waits for `captured`.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "foundation/sys/FundLock.h"
#include "gfx/server/GfxServer.h"

class GfxServer::SlotDataSingleShot : public GfxServer::SlotDataInspector {
public:
    // Keeps the size of the frames to come: width × height × bytesPerPixel bytes each.
    void OnFrameInfo(const char* name, int width, int height, int bytesPerPixel, bool begin, bool end) override;
    void OnFrameData(int frame, const void* pixels) override;

    // Set once `pixels` holds the frame; a reader that sees it set may read `pixels` without
    // the lock, since the frame never changes afterwards.
    std::atomic<bool> captured{false};
    std::vector<uint8_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 0;
    fund::lock::critical_section lock;
};
