// One unencrypted entry of a zip archive read straight from the archive file and inflated here,
// with no CRC over what comes out: for data that carry their own checks (a header, an exact size),
// read in large pieces, where minizip's CRC and its copy through its own buffer would cost as much
// as the inflating. Damaged deflate data, or data that end before the directory's size, still fail
// the read. The file, zlib's state and the read buffer are held only while the stream is open.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "common/native/zlib.h"

struct ZipEntryInfo;

// Where an entry's data lie in its archive file.
struct ZipEntryData {
    std::string path;  // the archive, as the program names files
    uint64_t offset = 0;
    uint32_t compressedSize = 0;
    uint32_t size = 0;
    int method = 0;  // 0 stored, 8 deflated
};

class ZipEntryStream {
public:
    ZipEntryStream() = default;
    ~ZipEntryStream();
    ZipEntryStream(const ZipEntryStream&) = delete;
    ZipEntryStream& operator=(const ZipEntryStream&) = delete;

    // Finds `name` in the archive at path as ArchiveZip::OpenEntry does; false for a missing or
    // encrypted entry, or one neither stored nor deflated. `info` may be null.
    static bool Locate(const std::string& path, const char* name, ZipEntryData* data, ZipEntryInfo* info);

    // Opens at the entry's first byte.
    bool Open(const ZipEntryData& data);
    // Exactly `count` more bytes of the entry; false (then and for every later read) past the
    // directory's size, on damaged data or a failing file.
    bool Read(void* buffer, uint64_t count);
    // Bytes of the entry read so far.
    uint64_t Produced() const { return produced_; }
    void Close();

private:
    bool Fill();

    std::FILE* file_ = nullptr;
    int method_ = 0;
    uint64_t size_ = 0;
    uint64_t remaining_ = 0;  // data bytes not yet taken from the file
    uint64_t produced_ = 0;
    bool inflating_ = false;
    bool failed_ = false;
    z_stream stream_{};
    std::unique_ptr<unsigned char[]> input_;
};
