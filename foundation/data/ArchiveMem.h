// A growable memory buffer as a stream; it can also read a block that the caller keeps.
#pragma once

#include <cstdint>

#include "foundation/sys/Archive.h"

class ArchiveMem : public Archive {
public:
    ArchiveMem() = default;
    ~ArchiveMem() override;

    bool Close() override;
    bool Open(const char* name, bool read, int append) override;
    // Copies what is left up to `count`; true only when that was all `count` bytes.
    bool Read(void* buffer, int count) override;
    bool Write(const void* buffer, int count) override;
    int Size() override { return static_cast<int>(length_); }

    // Reads `length` bytes at `data`, which the caller keeps alive and frees.
    void Attach(const void* data, unsigned length);

    const unsigned char* Data() const { return buffer_; }
    uint32_t Capacity() const { return capacity_; }
    uint32_t Length() const { return length_; }
    int32_t Position() const { return position_; }

private:
    void Reset();

    unsigned char* buffer_ = nullptr;
    uint32_t capacity_ = 0;
    uint32_t length_ = 0;
    int32_t position_ = 0;
    bool owned_ = true;
};
