// A pseudo-stream that computes the standard CRC-32 of a whole file (opened for reading) or of
// the bytes written to it.
#pragma once

#include <cstdint>

#include "foundation/data/ArchiveFile.h"

class ArchiveCRC32 : public Archive {
public:
    ArchiveCRC32() = default;
    ~ArchiveCRC32() override = default;

    bool Close() override { return true; }
    // Writing: starts an empty register. Reading: checksums the whole file `name`; a file that
    // cannot be opened gives the CRC of no data. Always true.
    bool Open(const char* name, bool read, int append) override;
    bool Read(void*, int) override { return false; }
    bool Write(const void* buffer, int count) override;
    int Size() override { return file_.Size(); }

    // The complemented register; the first call complements it.
    uint32_t GetCRC();

private:
    uint32_t crc_ = 0xFFFFFFFFu;
    ArchiveFile file_;
    bool finished_ = false;
};
