// The current entry of a zip archive as a stream: reading walks and opens entries (with the
// archive password where an entry is encrypted), writing appends deflated entries.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/sys/Archive.h"

class ZipCryptEntry;

struct ZipEntryInfo {
    uint32_t uncompressedSize = 0;
    uint32_t compressedSize = 0;
    uint32_t crc = 0;
    uint32_t flag = 0;  // general-purpose bit flag; bit 0: encrypted
    char name[1024] = {};
};

// Where an entry's record sits in the central directory, so it can be opened without a search.
struct ZipEntryPos {
    uint32_t dirOffset = 0;
    uint32_t fileNumber = 0;
};

class ArchiveZip : public Archive {
public:
    ArchiveZip();
    ~ArchiveZip() override;

    // Reading: bytes of the current entry read so far; writing: 0.
    int Tell() override;
    // Reading with origin 0 only: selects the entry whose directory offset is `offset`.
    void Seek(int offset, int origin) override;
    bool Close() override;
    bool Open(const char* name, bool read, int append) override;
    // True only when all `count` bytes of the current entry were read: a short read (an entry
    // that ends early, a wrong password, corrupt data) is a failure.
    bool Read(void* buffer, int count) override;
    bool Write(const void* buffer, int count) override;
    // Uncompressed size of the current entry; 0 when it cannot be read.
    int Size() override;

    // Locates `name` without regard to case and opens it; with a non-empty password an encrypted
    // entry is decrypted (an unencrypted one opens as it is). An encrypted entry without a
    // password, or with one whose check byte does not match, does not open.
    bool OpenEntry(const char* name, const char* password);
    // As OpenEntry, for the entry at a position that GetEntryPos gave for this archive.
    bool OpenEntryAt(const ZipEntryPos& pos, const char* password);
    bool GetEntryPos(ZipEntryPos* pos);
    // Makes `name` (found as OpenEntry finds it) the current entry without opening it.
    bool LocateEntry(const char* name);
    // Of the current entry: where its data start in the archive file and its method (0 stored,
    // 8 deflated); the entry is left closed.
    bool GetEntryData(uint64_t* offset, int* method);
    bool NewEntry(const char* name);
    bool FirstEntry();
    bool NextEntry();
    bool GetEntryInfo(ZipEntryInfo* info);
    // Bytes read (0 at the end of the entry, negative on error).
    int ReadSome(void* buffer, int count);

private:
    void CloseEntry();
    bool OpenCurrent(const char* password);

    void* unz_ = nullptr;
    void* zip_ = nullptr;
    bool entryOpen_ = false;
    bool writingEntry_ = false;
    std::unique_ptr<ZipCryptEntry> crypt_;
};
