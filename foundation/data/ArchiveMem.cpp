/*
 * Keeps a block of bytes and one position that Read and Write both advance. The block is either
 * its own, grown by Write, or a caller's, lent through Attach; owned_ tells Reset whether to free
 * it. Open, Attach and Close all go through Reset, so what was held before is dropped.
 */
#include "foundation/data/ArchiveMem.h"

#include <cstring>
#include <new>

ArchiveMem::~ArchiveMem()
{
    Reset();
}

void ArchiveMem::Reset()
{
    if (owned_)
        delete[] buffer_;
    buffer_ = nullptr;
    capacity_ = length_ = 0;
    position_ = 0;
    owned_ = true;
}

bool ArchiveMem::Close()
{
    Reset();
    return true;
}

bool ArchiveMem::Open(const char*, bool readMode, int)
{
    Reset();
    read = readMode;
    return true;
}

void ArchiveMem::Attach(const void* data, unsigned length)
{
    Reset();
    buffer_ = static_cast<unsigned char*>(const_cast<void*>(data));
    length_ = capacity_ = length;
    owned_ = false;
    read = true;
}

bool ArchiveMem::Read(void* buffer, int count)
{
    if (!buffer_ || !read || count < 0 || position_ < 0 || static_cast<uint32_t>(position_) > length_)
        return false;
    uint32_t left = length_ - static_cast<uint32_t>(position_);
    uint32_t n = static_cast<uint32_t>(count) < left ? static_cast<uint32_t>(count) : left;
    if (n)
        std::memcpy(buffer, buffer_ + position_, n);
    // A short read still copies and advances: with 10 bytes left and a count of 16, 10 are copied
    // and the result is false.
    position_ += static_cast<int32_t>(n);
    return n == static_cast<uint32_t>(count);
}

bool ArchiveMem::Write(const void* buffer, int count)
{
    if (count < 0)
        return false;
    uint64_t need = uint64_t(length_) + uint64_t(count);
    // Keeps the length within int32_t, the type of position_.
    if (need > 0x7FFFFFFFu)
        return false;
    if (need > capacity_) {
        uint64_t capacity = capacity_;
        // Grows in steps of 1024 from the present capacity: 1000 bytes held in 1024 plus 100 more
        // need 1100 and get 2048.
        while (capacity < need)
            capacity += 1024;
        auto* grown = new (std::nothrow) unsigned char[capacity];
        if (!grown)
            return false;
        if (length_)
            std::memcpy(grown, buffer_, length_);
        if (owned_)
            delete[] buffer_;
        buffer_ = grown;
        capacity_ = static_cast<uint32_t>(capacity);
        owned_ = true;
    }
    if (read)
        return false;
    if (count)
        std::memcpy(buffer_ + position_, buffer, static_cast<size_t>(count));
    position_ += count;
    length_ += static_cast<uint32_t>(count);
    return true;
}
