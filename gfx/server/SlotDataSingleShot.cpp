#include "gfx/server/SlotDataSingleShot.h"

void GfxServer::SlotDataSingleShot::OnFrameInfo(const char*, int w, int h, int bpp, bool, bool)
{
    fund::lock::scoped_lock<fund::lock::critical_section> hold(lock);
    width = w;
    height = h;
    bytesPerPixel = bpp;
}

void GfxServer::SlotDataSingleShot::OnFrameData(int, const void* frame)
{
    if (captured.load(std::memory_order_acquire))
        return;
    fund::lock::scoped_lock<fund::lock::critical_section> hold(lock);
    // A second drawing thread may have captured while this one waited for the lock.
    if (captured.load(std::memory_order_relaxed))
        return;
    if (width <= 0 || height <= 0 || bytesPerPixel <= 0 || !frame)
        return;
    // 64-bit, so that large sizes cannot wrap to a short frame.
    uint64_t length = uint64_t(width) * uint64_t(height) * uint64_t(bytesPerPixel);
    const auto* bytes = static_cast<const uint8_t*>(frame);
    pixels.assign(bytes, bytes + length);
    captured.store(true, std::memory_order_release);
}
