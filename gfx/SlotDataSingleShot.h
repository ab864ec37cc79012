// Keeps the first non-empty frame a pet row's viewer draws, for a snapshot of the pet; later
// frames are ignored. The graphics server offers it as GfxServer::SlotDataSingleShot.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "foundation/sys/FundLock.h"
#include "gfx/SlotDataInspector.h"

class SlotDataSingleShot : public SlotDataInspector {
public:
    void OnFormat(int kind, int size1, int size2, int size3, int extra1, int extra2) override;
    void OnFrame(int frame, const void* pixels) override;

    // Set once `pixels` holds the frame; a reader that sees it set may read `pixels` without
    // the lock, since the frame never changes afterwards.
    std::atomic<bool> captured{false};
    std::vector<uint8_t> pixels;
    int32_t size1 = 0;
    int32_t size2 = 0;
    int32_t size3 = 0;
    fund::lock::critical_section lock;
};
