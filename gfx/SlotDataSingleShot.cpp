#include "gfx/SlotDataSingleShot.h"

#include <cstring>

void SlotDataSingleShot::OnFormat(int, int s1, int s2, int s3, int, int)
{
    size1 = s1;
    size2 = s2;
    size3 = s3;
}

void SlotDataSingleShot::OnFrame(int, const void* frame)
{
    if (captured.load(std::memory_order_acquire))
        return;
    fund::lock::scoped_lock<fund::lock::critical_section> hold(lock);
    // A second drawing thread may have captured while this one waited for the lock.
    if (captured.load(std::memory_order_relaxed))
        return;
    if (size1 <= 0 || size2 <= 0 || size3 <= 0 || !frame)
        return;
    // 64-bit, so that large sizes cannot wrap to a short frame.
    uint64_t length = uint64_t(size1) * uint64_t(size2) * uint64_t(size3);
    const auto* bytes = static_cast<const uint8_t*>(frame);
    pixels.assign(bytes, bytes + length);
    captured.store(true, std::memory_order_release);
}
