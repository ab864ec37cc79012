// A gzip file as a stream.
#pragma once

#include "foundation/sys/Archive.h"

class ArchiveGZip : public Archive {
public:
    ArchiveGZip() = default;
    ~ArchiveGZip() override;

    bool Close() override;
    // Reading "rb"; writing "wb6" (compression level 6).
    bool Open(const char* name, bool read, int append) override;
    // True only when all `count` bytes were read.
    bool Read(void* buffer, int count) override;
    // True when more than 0 bytes were written.
    bool Write(const void* buffer, int count) override;
    int Size() override { return 0; }

private:
    void* file_ = nullptr;
};
