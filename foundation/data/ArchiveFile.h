// A file as a stream.
#pragma once

#include <cstdio>

#include "foundation/sys/Archive.h"

class ArchiveFile : public Archive {
public:
    ArchiveFile() = default;
    ~ArchiveFile() override;

    // Only when reading or appending: origin 0 from the start, 1 from the current position.
    void Seek(int offset, int origin) override;
    bool Close() override;
    // Reading: an existing file. Writing with append 1: an existing file, positioned at its start.
    // Writing otherwise: created or truncated.
    bool Open(const char* name, bool read, int append) override;
    bool Read(void* buffer, int count) override;
    bool Write(const void* buffer, int count) override;
    // The file size when reading or appending, else 0.
    int Size() override;
    // One read of at most `count` bytes: the number read, 0 at the end, on failure or when closed.
    int ReadSome(void* buffer, int count);

private:
    std::FILE* file_ = nullptr;
    bool append_ = false;
};
