/*
 * Keeps a running CRC-32 register, fed either by Open in 1024-byte blocks from a whole file or by
 * later Write calls. GetCRC finishes it, so all data must be written before the first call.
 */
#include "foundation/data/ArchiveCRC32.h"

#include "foundation/sys/SysChecksum.h"

bool ArchiveCRC32::Open(const char* name, bool readMode, int)
{
    finished_ = false;
    read = readMode;
    crc_ = 0xFFFFFFFFu;
    if (!readMode)
        return true;
    if (file_.Open(name, true, 0)) {
        int remaining = file_.Size();
        unsigned char buffer[1024];
        while (remaining > 0) {
            int n = file_.ReadSome(buffer, remaining < 1024 ? remaining : 1024);
            if (n <= 0)
                break;
            crc_ = Crc32Update(crc_, buffer, static_cast<size_t>(n));
            remaining -= n;
        }
    }
    file_.Close();
    return true;
}

bool ArchiveCRC32::Write(const void* buffer, int count)
{
    if (count > 0)
        crc_ = Crc32Update(crc_, buffer, static_cast<size_t>(count));
    return true;
}

uint32_t ArchiveCRC32::GetCRC()
{
    // The flag keeps a second call from complementing again, which would undo the first.
    if (!finished_) {
        crc_ = ~crc_;
        finished_ = true;
    }
    return crc_;
}
