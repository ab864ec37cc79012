// The frame cache of one 3D scene: a zip archive holding exactly one deflated entry, named like the
// file without its folder ("12345.dat" holds "12345.dat"), whose bytes are a 20-byte header of
// five little-endian u32 (content CRC, width, height, frame count, frames per second) followed by
// the frames, each width × height × 4 bytes of bottom-up BGRA pixels, in order.
//
// A file is valid for a scene when the header's CRC is the expected one (0 expects any) and the
// entry holds exactly the header and all its frames; anything else (missing, cut short by a
// stopped render, damaged, made for other content) is refused and the scene renders it again.
//
// Frames are inflated straight from the archive file, without a CRC over them (the header and the
// exact size are the file's checks; damaged deflate data still fail the read). For random access
// the frames read so far are spilled into a temporary file, so going back costs one file read. The
// spill holds the one entry stream that adds frames to it, shared by every reader of the same file
// (GfxFrameSpills), so that a scene played again, or by several rows at once, inflates each frame
// once; the stream, with zlib's state, goes as soon as every frame is in the spill, and an open
// cache holds none while it is not read. Windows-free.
#pragma once

#include <cstdint>
#include <cstdio>
#include <list>
#include <memory>
#include <string>
#include <utility>

#include "foundation/data/ArchiveZip.h"
#include "foundation/data/ZipEntryStream.h"

struct GfxBufferHeader {
    uint32_t crc = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t frames = 0;
    uint32_t fps = 0;
};

// The frames decoded so far from one cache file, in order, in a temporary file that is deleted
// when its last holder lets it go.
class GfxFrameSpill {
public:
    // Creates (replacing) the file at path for frames of frameSize bytes; null when it cannot.
    static std::shared_ptr<GfxFrameSpill> Create(const std::string& path, uint64_t frameSize);
    ~GfxFrameSpill();
    GfxFrameSpill(const GfxFrameSpill&) = delete;
    GfxFrameSpill& operator=(const GfxFrameSpill&) = delete;

    uint32_t Count() const { return count_; }
    uint64_t FrameSize() const { return frameSize_; }
    const std::string& Path() const { return path_; }
    // Frame index (below Count()).
    bool Read(uint32_t index, void* pixels);
    // Adds frame Count().
    bool Append(const void* pixels);
    // Adds the frames after Count() up to frame index from the entry (which must start with
    // `header`, `headerSize` bytes, and hold `frames` frames), leaving frame index in pixels. The
    // entry is read on from where the last call stopped and let go once every frame is in; once
    // it fails, every later call fails.
    bool AddFromEntry(const ZipEntryData& entry, const unsigned char* header, size_t headerSize, uint32_t frames,
                      uint32_t index, void* pixels);
    // While frames are still to come from the entry.
    bool HoldsEntry() const { return source_ != nullptr; }
    // Lets the entry stream go; a later AddFromEntry opens it again and passes over the frames
    // spilled already.
    void LetEntryGo() { source_.reset(); }

private:
    GfxFrameSpill(std::FILE* file, const std::string& path, uint64_t frameSize)
        : file_(file), path_(path), frameSize_(frameSize)
    {
    }

    std::FILE* file_;
    std::string path_;
    uint64_t frameSize_;
    uint32_t count_ = 0;
    std::unique_ptr<ZipEntryStream> source_;
    bool sourceFailed_ = false;
};

// The spill files of the cache files read last, by GfxBuffer::SpillKey: the most recent kKept stay
// after their readers closed. Of those no reader holds, only the most recent keeps its entry stream
// (zlib's state and buffers) for frames still to come. Used on one thread.
class GfxFrameSpills {
public:
    static constexpr size_t kKept = 6;

    // The spill of that key, or null; it becomes the most recent.
    std::shared_ptr<GfxFrameSpill> Find(const std::string& key);
    void Keep(const std::string& key, std::shared_ptr<GfxFrameSpill> spill);
    // Lets every kept spill go (its file goes with its last reader).
    void Clear() { spills_.clear(); }
    size_t Size() const { return spills_.size(); }

private:
    void LetUnreadEntriesGo();

    std::list<std::pair<std::string, std::shared_ptr<GfxFrameSpill>>> spills_;  // most recent first
};

class GfxBuffer {
public:
    static constexpr uint32_t kHeaderSize = 20;
    // Largest width or height a cache holds; a frame then still fits one 32-bit read.
    static constexpr uint32_t kMaxSide = 4096;

    GfxBuffer() = default;
    ~GfxBuffer();
    GfxBuffer(const GfxBuffer&) = delete;
    GfxBuffer& operator=(const GfxBuffer&) = delete;

    // Reading: the file must be valid (expectedCrc 0 skips the CRC test); the entry is then open at
    // the first frame. Writing: replaces any file, starts the entry and writes the header given to
    // SetHeader; refused for a header whose frames the format cannot hold (a side of 0 or above
    // kMaxSide, an entry past 4 GB).
    bool Open(const std::string& path, bool forReading, uint32_t expectedCrc);
    void SetHeader(const GfxBufferHeader& header) { header_ = header; }
    const GfxBufferHeader& Header() const { return header_; }
    bool IsValid() const { return valid_; }
    // width × height × 4 of the header.
    uint64_t FrameSize() const;

    // Appends one frame; false (nothing written) unless size is the frame size and the file is
    // open for writing.
    bool WriteFrame(const void* pixels, uint64_t size);
    // The next frame of the entry, from a stream of this reader's own (opened at the first call, let
    // go after the last frame); false at the end, on a damaged entry or a wrong size.
    bool ReadNextFrame(void* pixels, uint64_t size);
    // Creates (replacing) the temporary file at path for random access and owns it: it is deleted
    // when the cache closes (or, once shared, when its last reader lets it go).
    bool CreateSpillFile(const std::string& path);
    // Reading: uses the spill of another reader of the same file (the same SpillKey) instead;
    // false for a spill of other frames' size.
    bool ShareSpill(std::shared_ptr<GfxFrameSpill> spill);
    const std::shared_ptr<GfxFrameSpill>& Spill() const { return spill_; }
    // Reading: what tells this file's frames from any other's (its path, content CRC, and the
    // entry's CRC and size); empty when not open for reading.
    std::string SpillKey() const;
    // Frame index: from the spill file when it was read before, else from the spill's entry stream,
    // spilling every frame passed (GfxFrameSpill::AddFromEntry). False for a null buffer, a wrong
    // size, an index past the last frame, or without a spill file.
    bool ReadFrame(uint32_t index, void* pixels, uint64_t size);
    // Ends reading or writing (writing: the archive is finished; false when that failed) and
    // deletes the spill file.
    bool Close();

    // The file name without its folder ('\' or '/').
    static std::string EntryName(const std::string& path);
    // The size of the entry that holds `header` completely.
    static uint64_t EntrySize(const GfxBufferHeader& header);

private:
    bool OpenForReading(const std::string& path, uint32_t expectedCrc);
    bool OpenForWriting(const std::string& path);
    void CloseSpill();

    ArchiveZip zip_;
    bool open_ = false;
    bool writing_ = false;
    bool writeFailed_ = false;
    GfxBufferHeader header_;
    bool valid_ = false;
    uint32_t framesRead_ = 0;  // frames ReadNextFrame gave so far
    ZipEntryData entry_;
    unsigned char headerBytes_[kHeaderSize] = {};
    std::unique_ptr<ZipEntryStream> next_;
    uint32_t framesWritten_ = 0;
    uint32_t entryCrc_ = 0;
    uint32_t entrySize_ = 0;
    std::string path_;
    std::shared_ptr<GfxFrameSpill> spill_;
};
